/*
 * Turns events into lines of text in a Log that the test owns: Hear<E> subscribes to the generator
 * of E and appends what the matching Describe overload returns. HearAll joins one Hear per event
 * type on the same Log, and MusicLocation writes award music there too, so the lines stand in the
 * order the calls arrive. The Log is held by reference and must outlive the listeners.
 * FullReaction builds a filled reaction for such tests.
 */
#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObjectProperties.h"
#include "game/GAME/LocationBoard.h"

#include <string>
#include <vector>

// Records the game events that reactions send, one line per record, in the order heard.
namespace TestSupport {

using Log = std::vector<std::string>;

// One line per record heard: its kind and the field that tells it apart.
inline std::string Describe(const GameEvent_ChangeState& e)
{
    return "ChangeState " + e.obj_name + " from " + e.generator_name;
}
inline std::string Describe(const GameEvent_setDone& e)
{
    return "setDone " + e.obj_name + " from " + e.generator_name;
}
inline std::string Describe(const GameEvent_Decapture& e)
{
    return "Decapture " + e.obj_name + " from " + e.generator_name;
}
inline std::string Describe(const GameEvent_Container& e)
{
    return "Container " + e.name;
}
inline std::string Describe(const GameEvent_BeltPack& e)
{
    return "BeltPack " + e.id;
}
inline std::string Describe(const GameEvent_Dialog& e)
{
    return "Dialog " + e.path;
}
inline std::string Describe(const GameEvent_setPhoto& e)
{
    return "setPhoto " + e.name;
}
inline std::string Describe(const GameEvent_setDiaryState& e)
{
    return "setDiaryState " + e.page_name;
}
inline std::string Describe(const GameEvent_TaskList& e)
{
    return "TaskList " + e.task;
}
// Everything leaves this event type out, so a test that wants button lines adds a
// Hear<GameEvent_Button> on the same log.
inline std::string Describe(const GameEvent_Button& e)
{
    return "Button " + e.name + " " + e.command;
}
inline std::string Describe(const GameEvent_HintState& e)
{
    return "HintState " + e.name;
}
inline std::string Describe(const GameEvent_SkipPoint& e)
{
    return "SkipPoint " + e.level_name;
}
inline std::string Describe(const GameEvent_Destroy& e)
{
    return "Destroy " + e.name;
}
inline std::string Describe(const GameEvent_JumpLevel& e)
{
    return "JumpLevel " + e.level_name;
}
inline std::string Describe(const GameEvent_VisualMode& e)
{
    return "VisualMode " + e.name;
}
inline std::string Describe(const GameEvent_LocationExit&)
{
    // The kind alone makes the line, so two exits in a row log as two equal lines.
    return "LocationExit";
}
inline std::string Describe(const GameEvent_MM& e)
{
    return "MM " + e.name;
}
inline std::string Describe(const GameEvent_SetPuzzleMode& e)
{
    return "SetPuzzleMode " + e.level_name;
}
inline std::string Describe(const GameEvent_SetDeselect&)
{
    return "SetDeselect";
}
inline std::string Describe(const GameEvent_SetSelected& e)
{
    return "SetSelected " + e.obj_name;
}

// Listens for one event type from construction on. A type without a Describe overload fails to
// compile here. Declare new overloads above this template: at instantiation the compiler adds only
// those it finds through the namespaces of the argument.
template <class E> class Hear : public Tesk::Subscriber<E> {
public:
    explicit Hear(Log& log)
        : mLog(log)
    {
        Tesk::Generator<E>::Instance().Subscribe(this, 0);
    }
    // The event comes as a non-const reference but is only read, so this listener changes nothing
    // for those that hear it afterwards.
    void OnEvent(E& event) override { mLog.push_back(Describe(event)); }

private:
    Log& mLog;
};

// The pack expands to one Hear base per type, and the bases subscribe in the order the types are
// listed. A type may be listed once only, since a class cannot have the same direct base twice.
template <class... E> struct HearAll : Hear<E>... {
    explicit HearAll(Log& log)
        : Hear<E>(log)...
    {
    }
};

using Everything = HearAll<GameEvent_ChangeState, GameEvent_setDone, GameEvent_Decapture, GameEvent_Container,
    GameEvent_BeltPack, GameEvent_Dialog, GameEvent_setPhoto, GameEvent_setDiaryState, GameEvent_TaskList,
    GameEvent_HintState, GameEvent_SkipPoint, GameEvent_Destroy, GameEvent_JumpLevel, GameEvent_VisualMode,
    GameEvent_LocationExit, GameEvent_MM, GameEvent_SetPuzzleMode, GameEvent_SetDeselect,
    GameEvent_SetSelected>;

// Overriding PlayAwardMusic puts the music among the event lines: a call with "music/award" logs
// "award music/award", so a test can check its place in the sequence.
class MusicLocation : public LocationBoard {
public:
    explicit MusicLocation(Log& log)
        : mLog(log)
    {
    }
    void PlayAwardMusic(const std::string& path) override { mLog.push_back("award " + path); }

private:
    Log& mLog;
};

// A reaction with one record in every list, filled in the reverse of the order the executors send.
inline GameObjectProperties FullReaction()
{
    GameObjectProperties r;
    r.mAwardMusicPath = "music/award";
    r.mLocationExitPresent = true;
    r.mVisualModes.push_back({ "vm", 1, 2, "" });
    r.mJumps.push_back(GameEvent_JumpLevel("hall", false, 0, -1, 0));
    r.mDestroys.push_back({ "crate", false });
    r.mSkipPoints.push_back({ "cellar", 0 });
    r.mHintStates.push_back("h1");
    r.mTaskLists.push_back({ 0, "t1" });
    r.mDiaryStates.push_back({ "page2", "" });
    r.mPhotos.push_back("cellar.p1");
    r.mDialogs.push_back(GameEvent_Dialog("d.xml", 0, false, false));
    r.mBeltPackItems.push_back({});
    // Describe prints nothing but the id of a belt-pack event, so the other fields can keep their
    // defaults; an event with this id logs as "BeltPack key".
    r.mBeltPackItems.back().id = "key";
    r.mContainers.push_back({ "cellar.chest", true, 0 });
    r.mDecaptures.push_back({});
    r.mDecaptures.back().obj_name = "cellar.net";
    r.mSetDones.push_back(GameEvent_setDone("cellar.door", 0));
    r.mSetStates.push_back({ "cellar.box", "", "open", 0, 0 });
    r.mParallaxes.push_back("PX_end");
    r.mPuzzleModes.push_back({ "cellar", true });
    r.mDeselects.push_back({});
    r.mSelects.push_back({ "cellar.lamp", 0 });
    // A default record is enough to make the list non-empty.
    r.mAnimations.push_back({});
    r.mPSysGiven = true;
    return r;
}

} // namespace TestSupport
