#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GameObjects/ObjectSoundInfo.h"
#include "velk/core/GCRefable.h"

#include <string>
#include <vector>

namespace Fw {
struct XMLElement;
}

// One reaction of a level file: the actions of one element (a level reaction, a container's Open
// or Close, a game object's state or mouse reaction...), sorted into one list per kind of action
// in file order. Most lists hold the ready event records that running the reaction sends; the
// executors (ReactionExecution.h, the game objects) send them in a fixed order of the lists, not
// in file order.
//
// Built while the level file is read (on the location-loading thread); afterwards only the
// executors touch it, on the main thread, and they write only the level names of the SetState
// and SetDone records.
class GameObjectProperties : public Tesk::GCRefable {
public:
    // Reads one action element into the list of its kind. ownerName is the scope of the reaction:
    // it starts every error message and is the object of SetState and SetDone without obj_name.
    // levelName qualifies object names (QualifyName) and is the level of SkipPoint and
    // SetPuzzleMode without level_name; levelDir is the level's folder, ending in a separator,
    // before the "Dialogs/" of Dialog paths. An element that names no action (names compare case
    // sensitive) and anything but a start tag are ignored. Errors are content errors
    // (GameApp::ReportError, the game goes on) and never stop the record from being appended with
    // what was read; Sound's range checks are debug reports instead.
    void ReadAction(const Fw::XMLElement& element, const std::string& ownerName, const std::string& levelName,
        const std::string& levelDir);

    // Qualifies with levelName the object names of the SetState, SetDone, SetDecapture and SetSelect
    // records, the container names of SetContainer and the SetPhoto names; the other lists' names
    // stay as written.
    void QualifyObjectNames(const std::string& levelName);

    std::vector<std::string> mHintStates; // SetHintState
    std::vector<GameEvent_TaskList> mTaskLists;
    std::vector<GameEvent_Dialog> mDialogs;
    std::vector<GameEvent_ChangeState> mSetStates;
    std::vector<GameEvent_setDone> mSetDones;
    std::vector<GameEvent_Container> mContainers; // SetContainer
    std::vector<GameEvent_JumpLevel> mJumps; // Jump and JumpPopup
    std::vector<GameEvent_BeltPack> mBeltPackItems;
    std::vector<AnimationAction> mAnimations;
    bool mPSysPlay = false; // PSys: play (true) or stop the object's particle systems
    bool mPSysGiven = false;
    std::vector<std::string> mParallaxes; // cut-scene names
    std::vector<GameEvent_VisualMode> mVisualModes; // SetVisualMode and SetOrbMode
    std::vector<GameEvent_Decapture> mDecaptures;
    std::vector<GameEvent_SetDeselect> mDeselects;
    std::vector<GameEvent_SetSelected> mSelects;
    std::vector<GameEvent_SkipPoint> mSkipPoints;
    std::vector<GameEvent_Destroy> mDestroys;
    std::vector<GameEvent_SetPuzzleMode> mPuzzleModes;
    std::vector<std::string> mPhotos; // SetPhoto names
    std::vector<GameEvent_setDiaryState> mDiaryStates;
    bool mLocationExitPresent = false;
    GameEvent_LocationExit mLocationExit;
    std::vector<ObjectSoundInfo> mSounds;
    std::string mAwardMusicPath; // PlayAwardMusic: "music/" + path, or empty
    // Set only on a level's wrong-item reaction: its executor plays one entry picked at random.
    bool mRandomPick = false;

private:
    struct Reading;
    using Reader = void (GameObjectProperties::*)(const Reading& in);

    static Reader FindReader(const std::string& elementName);

    void ReadHintState(const Reading& in);
    void ReadTaskList(const Reading& in);
    void ReadSetState(const Reading& in);
    void ReadSetDone(const Reading& in);
    void ReadSetContainer(const Reading& in);
    void ReadJump(const Reading& in);
    void ReadJumpPopup(const Reading& in);
    void ReadBeltPackItem(const Reading& in);
    void ReadAnimation(const Reading& in);
    void ReadPSys(const Reading& in);
    void ReadParallax(const Reading& in);
    void ReadDialog(const Reading& in);
    void ReadDecapture(const Reading& in);
    void ReadDeselect(const Reading& in);
    void ReadSelect(const Reading& in);
    void ReadSkipPoint(const Reading& in);
    void ReadDestroy(const Reading& in);
    void ReadPuzzleMode(const Reading& in);
    void ReadPhoto(const Reading& in);
    void ReadDiaryState(const Reading& in);
    void ReadVisualMode(const Reading& in);
    void ReadOrbMode(const Reading& in);
    void ReadSound(const Reading& in);
    void ReadLocationExit(const Reading& in);
    void ReadAwardMusic(const Reading& in);

    // The Jump part shared by Jump and JumpPopup.
    static void ReadJumpAttributes(const Reading& in, GameEvent_JumpLevel& jump);
    static void ReadVisualModeAttributes(const Reading& in, GameEvent_VisualMode& mode);
};

using GameObjectPropertiesPtr = boost::intrusive_ptr<GameObjectProperties>;
