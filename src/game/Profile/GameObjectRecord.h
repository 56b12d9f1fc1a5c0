#pragma once

#include "game/Profile/ObjectSubRecords.h"
#include "game/Profile/PendingEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VFS {
class IOArchive;
} // namespace VFS

// The saved state of one game object of a level. A level record holds one per object, in the order
// in which the level creates its objects (see GameObjectPairing.h).
class GameObjectRecord {
public:
    // state values besides the index of a state
    static constexpr std::int32_t kDone = -1;
    static constexpr std::int32_t kWaitingForLinks = -2;

    GameObjectRecord() = default;
    GameObjectRecord(std::string name, bool deleted);

    // The field list. False when the record has no name: then only the first keys moved.
    bool Serialize(VFS::IOArchive& archive);

    std::string Name;
    // 0 or more: index of the current state; kDone; kWaitingForLinks (Links and LinkDelay apply).
    // Saved with the default kDone, so a new record saves state="0".
    std::int32_t State = 0;
    std::vector<AnimaStateRecord> Animas; // transient
    std::vector<std::string> AppliedObjs; // apply reactions already used
    std::vector<std::string> ME_AppliedObjs; // mouse-enter reactions already used
    std::vector<std::string> JigsawPuzzleObjs; // pieces connected to this jigsaw piece
    std::vector<NeighbourRecord> Neighboors;
    // A colour, position and scale snapshot; the CP members are saved only while CP_Save is set.
    // All transient.
    bool CP_Save = false;
    std::int32_t CP_r = 0;
    std::int32_t CP_g = 0;
    std::int32_t CP_b = 0;
    std::int32_t CP_a = 255;
    float CP_x = 0;
    float CP_y = 0;
    float CP_z = 0;
    float CP_scale_x = 1.0f;
    float CP_scale_y = 1.0f;
    float LinkDelay = 0; // transient; seconds left after the links were satisfied
    float DoneDelay = 0; // transient; seconds left of a pending set-done event
    std::vector<LinkRecord> Links; // transient
    std::vector<GameEvent_ChangeState> GE_ChangeStates; // transient
    std::vector<AnimationAction> GE_Animas; // transient
    std::vector<ObjectEventInfo> GE_Decaptures; // transient
    std::vector<SoundRecord> DelayedSounds; // transient
    std::vector<SoundRecord> LoopedSounds; // transient
    std::string CapturedObjName;
    bool KeyIsOpened = false;
    std::vector<std::int32_t> KeyCircles; // filled key slots
    bool Deleted = false;
};
