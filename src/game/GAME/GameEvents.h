#pragma once

#include "game/Profile/PendingEvents.h"
#include "velk/core/Events.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's event records: plain values sent through the typed events (velk/core/Events.h).
// Reactions, levels, the location, the HUD and the other game parts talk to each other through
// them instead of calling each other. Delays are seconds; 0 or less means "now", and a receiver
// that honours delays queues a record with a positive delay (DelayedEvents.h).
//
// The records that a saved game keeps (dialogs, jumps, task lists, belt-pack items, selections,
// visual modes, skip points, containers, state changes) are declared with their save format in
// Profile/PendingEvents.h; the rest are here.
//
// Threads: levels are built, and subscribe, on the location-loading thread; the records are sent
// and handled on the main thread. The generators' lists are guarded by the events' own lock.

// A game object of a level becomes done.
struct GameEvent_setDone : ObjectEventInfo {
    GameEvent_setDone() = default;
    // The level name stays empty: the reaction executor writes it.
    GameEvent_setDone(std::string objName, float delaySeconds);
};

// A capture object lets go of what it captured.
struct GameEvent_Decapture : ObjectEventInfo { };

// The location hint moves to the named hint state.
struct GameEvent_HintState {
    std::string name;
};

// A level asks for the photo of this name.
struct GameEvent_setPhoto {
    std::string name;
};

// A diary page is shown (in place of the page named by instead, when that is not empty).
struct GameEvent_setDiaryState {
    std::string page_name;
    std::string instead;
};

// A level deletes the named object (is_object: a qualified object name) or the named level.
struct GameEvent_Destroy {
    std::string name;
    bool is_object = false;
};

// The location is complete: the completion widget appears after delay.
struct GameEvent_LocationExit {
    float delay = 0;
    bool wait_mouse_click = true;
    bool hide_text = false;
};

// The application plays the cut-scene of this name.
struct GameEvent_MM {
    std::string name;
};

// A level shows or hides its skip-puzzle button.
struct GameEvent_SetPuzzleMode {
    std::string level_name;
    bool skip_puzzle_button = false;
};

// The hand drops what it carries: everything when obj_name is empty, else only that object.
struct GameEvent_SetDeselect {
    float delay = 0;
    std::string obj_name;
};

// A command for a HUD button, such as ("hint", "spent").
struct GameEvent_Button {
    GameEvent_Button() = default;
    GameEvent_Button(std::string buttonName, std::string buttonCommand);

    std::string name;
    std::string command;
};

// The targets of a hint, one line each (developer mode only).
struct GameEvent_Success_Hint {
    std::vector<std::string> lines;
};

// An object of the named level changed its enabled flag through a state.
struct GameEvent_stateHaseBeenChanged {
    std::string level_name;
};

// A dialog text node with this text id has finished.
struct GameEvent_OnDlgTxtFinish {
    std::string text_id;
};

struct GameEvent_SwitchTutorial {
    bool on = false;
};

struct GameEvent_ChangeDifficulty {
    std::int32_t difficulty = 0; // 0 to 2
};

// The photo camera: after is false just before it captures, true just after.
struct GameEvent_OnPhoto {
    bool after = false;
};

// A virtual pointer event of a belt pack for a game object.
struct GameEvent_GenVirtEvent {
    enum Kind : std::int32_t { click = 0, enter = 1, leave = 2 };

    std::string source_name;
    std::string obj_name;
    std::int32_t kind = click;
};

struct GameEvent_isSelected {
    std::string obj_name;
    bool selected = false;
};

// A hidden-object item was found.
struct GameEvent_CISpyObj_isDone {
    std::string obj_name;
};

// The dialog manager suspends or resumes the hint button.
struct GameEvent_Hint {
    bool suspend = false;
};

// The in-game menu pauses or resumes the dialogs.
struct GameEvent_OnPause {
    std::int32_t flag = 0;
    bool pause = false;
};

namespace GameDialog {

// A query of the dialog manager: the receiver writes the answer.
struct GameEvent_IsMustShowDialog {
    bool answer = false;
};

} // namespace GameDialog

// One variable update of the in-level screen: the framework's step (units of 10 ms) × 0.01.
// Each level re-sends it on its own generator to what belongs to it.
struct Game_Update {
    float dt = 0; // seconds
};

// Sent on a level's own generator: the level became active or stopped being active.
struct GameEvent_InActiveLevel {
    bool active = false;
};

// Sent on a container popup's own generator: a mouse button went up over it.
struct GameEvent_OnMouseUp {
    std::int32_t x = 0; // level coordinates
    std::int32_t y = 0;
    std::int32_t button = 0; // 0 left, 1 right, 2 middle
    bool handled = false; // the container's pointer controller took the click
};

// Sent on a game object's own generator: the object is right (or no longer right).
struct GameEvent_setRight {
    std::string obj_name;
    bool right = false;
};

// The send operation of every game event sent program-wide: emits the record on the generator of
// its type and returns it as the handlers left it. Handlers have all run when it returns.
template <class E> E Send(const E& event)
{
    return Tesk::EmitGlobal<E>(event);
}
