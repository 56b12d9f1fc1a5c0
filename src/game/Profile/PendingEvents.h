#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace VFS {
class IOArchive;
} // namespace VFS

// The records of game events and actions that a component had queued with a delay and not yet
// handled when its state was saved. Saved records are these very records, so restoring a queue is
// copying them back. Each Serialize is the record's field list: keys (attributes written only when
// they differ from their defaults) in a fixed order; it always answers true.

// A dialog request of a location.
struct GameEvent_Dialog {
    GameEvent_Dialog() = default;
    // A dialog request: the manager reports the file when it cannot be found.
    GameEvent_Dialog(std::string dialogPath, float delaySeconds, bool hideIt, bool dontSkip);

    float delay = 0; // seconds left
    std::string path; // the dialog file
    bool hide = false; // end the dialog of this path instead of starting it
    bool dont_skip = false;
    // Not saved: asks the dialog manager to report a dialog file it cannot find.
    bool mGetTheMessage = true;

    bool Serialize(VFS::IOArchive& archive);
};

// A level jump of a location.
struct GameEvent_JumpLevel {
    GameEvent_JumpLevel() = default;
    // A jump within the current location, with the jump sound and the effect at (0, 0).
    GameEvent_JumpLevel(
        std::string levelName, bool openIt, std::int32_t effectType, float effectTime, float delaySeconds);

    std::string level_name;
    std::string location_name; // empty for the current location
    std::int32_t side = 0;
    bool open = false; // opens a popup level
    bool play_jump_sound = true;
    float delay = 0; // seconds left
    std::int32_t jump_effect_type = 0;
    float jump_effect_time = -1.0f; // seconds; -1 when the action gave none
    std::int32_t jump_effect_pos_x = 0;
    std::int32_t jump_effect_pos_y = 0;
    std::int32_t jump_effect_subtype = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// A delayed event of a location's task list.
struct GameEvent_TaskList {
    float delay = 0; // seconds left
    std::string task; // the task id

    bool Serialize(VFS::IOArchive& archive);
};

// An item or animation event of a belt pack.
struct GameEvent_BeltPack {
    enum Action : std::int32_t { born = 1, die = 2, animation = 3, group_show = 4, group_hide = 5 };

    std::int32_t action = born;
    // The pack the event is for. Saved under "bp_number" (default 0) so that a record read back
    // from a file still reaches its own pack.
    std::int32_t bp_number = 0;
    std::string id; // item id in the belt-pack item database
    std::string string_value; // group name or animation name
    float float_value = 0; // play rate of an animation
    float delay = 0; // seconds left
    float x = 512; // screen position where an item is born
    float y = 384;

    bool Serialize(VFS::IOArchive& archive);
};

// A delayed request of the in-level cursor to take an object into the hand.
struct GameEvent_SetSelected {
    std::string obj_name;
    float delay = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// A command that brings a visual mode (or an orb mode) back to a saved state.
struct GameEvent_VisualMode {
    // 1: the mode's flags from bits 0..2 of int_param (bit 1 is the flash-light flag);
    // 4: the current animation str_param at the time int_param (milliseconds).
    enum Command : std::int32_t { set_flags = 1, set_animation = 4 };

    std::string name; // the visual mode; an orb mode's name ends in ".Orb"
    std::int32_t command = 0;
    std::int32_t int_param = 0;
    std::string str_param;

    bool Serialize(VFS::IOArchive& archive);
};

// A delayed SkipPoint event of a level.
struct GameEvent_SkipPoint {
    std::string level_name;
    float delay = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// A delayed open or close of a container popup of a level.
struct GameEvent_Container {
    std::string name; // saved as "container_name"
    bool open = true; // false closes it
    float delay = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// A delayed state change of a game object.
struct GameEvent_ChangeState {
    std::string obj_name;
    std::string generator_name; // the level whose object is meant
    std::string state_name;
    std::int32_t offset = 0; // a relative change when state_name is empty
    float delay = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// An animation command of a game object (and of the main-menu buttons).
struct AnimationAction {
    std::string id; // the animation
    float delay = 0;
    bool play_rate_changed = false;
    float play_rate = 1.0f; // saved with the default 0, so a new action's 1.0 is written
    bool time_given = false; // not saved
    float time = -1.0f; // -1 keeps the current time
    std::string state = "stop"; // "play" or "stop"

    bool Serialize(VFS::IOArchive& archive);
    // Fills the action from an "Animation" element's attributes: "id" (required), "delay",
    // "state" ("play" or "stop"), and "play_rate" and "time" when they are numbers. A missing id
    // or state is reported as a content error; false without an id.
    bool ReadAttributes(const std::map<std::string, std::string>& attributes);
};

// A delayed event naming an object of a level: the decapture events of a capture object.
struct ObjectEventInfo {
    std::string obj_name;
    std::string generator_name; // the level
    float delay = 0;

    bool Serialize(VFS::IOArchive& archive);
};
