#pragma once

#include "game/GAME/BoardSettings.h"
#include "game/GameObjects/GameObject.h"
#include "game/Profile/PendingEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CISpyObjList;
class CPuzzleLogic;
class GameObjectProperties;
class LevelRecord;
class LocationBoard;
class OrbMode;
class VisualMode;
struct GameEvent_SetPuzzleMode;

// A level of a location: its settings and objects, and the state that its saved record brings back
// before it starts. The running level (drawing, input, events) comes with the level issues.
class Level_Board {
public:
    // location is not owned and may be null (a level outside any location).
    Level_Board(std::string name, LocationBoard* location);
    ~Level_Board();

    const std::string& GetName() const { return mName; }
    // The location that holds the level; null for a level outside any location.
    LocationBoard* GetLocation() const { return mLocation; }
    BoardSettings& GetSettings() { return mSettings; }
    GameObjectList& GetObjects() { return mObjects; }

    // Runs one of the level's reactions (RunLevelReaction with this level's name and location).
    void RunReaction(GameObjectProperties& reaction);

    // Creates the level's swap puzzle when its folder has a Puzzle.xml; nothing when it has one.
    void CreatePuzzleLogic();
    // Brings the level back to the state of its saved record before it is shown: modes, flags,
    // puzzle, object states and pending events.
    void PreStartCheckLinks(const LevelRecord& record);
    // The first object of that name, or the end of the object list.
    GameObjectList::iterator FindGameObject(const std::string& name);

    // Ends the level's puzzle as skipped: clicks off, no skip button; with runReaction the level's
    // SkipPoint reaction runs.
    void CompleteSkip(bool runReaction);
    // A SetPuzzleMode for this level: puzzle mode on, the skip button as the record says.
    void OnSetPuzzleMode(const GameEvent_SetPuzzleMode& record);

    std::unique_ptr<VisualMode> mVisualMode;
    std::unique_ptr<OrbMode> mOrbMode;
    std::unique_ptr<CPuzzleLogic> mPuzzle;
    std::unique_ptr<CISpyObjList> mISpyList;
    bool mBeginDialogPending = true;
    bool mSkipped = false;
    bool mPuzzleMode = false;
    bool mSkipButtonWanted = false;
    bool mSkipButtonShown = false;
    bool mCanClick = true;
    std::string mWantedPhoto;
    std::vector<std::int32_t> mFinishedPSys;
    std::vector<GameEvent_SkipPoint> mPendingSkips;
    std::vector<GameEvent_Container> mPendingContainers;

private:
    std::string mName;
    LocationBoard* mLocation;
    BoardSettings mSettings;
    GameObjectList mObjects;
};
