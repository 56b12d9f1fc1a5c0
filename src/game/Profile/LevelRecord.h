#pragma once

#include "game/Profile/GameObjectRecord.h"
#include "game/Profile/PendingEvents.h"
#include "velk/_tesk/archive/FieldList.h"

#include <string>
#include <vector>

// The saved state of one level of a location: its flags, the commands that restore its visual and
// orb modes, its destroyed containers, its hidden-object list, its finished particle systems, the
// positions of its swap puzzle, its game objects and its queued events.
class LevelRecord {
public:
    // The field list. False when the record has no name: then only the first keys moved.
    bool Serialize(VFS::IOArchive& archive);

    std::string Name;
    // Commands that bring the visual mode back: set_flags, then set_animation.
    std::vector<GameEvent_VisualMode> GEs_VisualMode;
    GameEvent_VisualMode OrbMode; // its set_flags command; bit 1 of int_param is the flash light
    // Grid position of each cell of the swap puzzle, in cell order; X holds the cell's y, Y its x.
    std::vector<VFS::GridPoint> PuzzleLogic;
    std::vector<GameEvent_SkipPoint> GE_SkipPoints; // transient
    std::vector<GameEvent_Container> GE_Containers; // transient
    std::string CurrentPhotoName; // the photo a SetPhoto event asked for
    bool started = false; // has had its first update (played its begin dialog)
    bool completed = false; // finished and removed from its location
    bool PuzzleSkiped = false;
    bool PuzzleMode = false;
    bool PuzzleButtonAdded = false;
    std::vector<std::int32_t> PSys; // transient; indices of the finished particle systems
    std::vector<GameObjectRecord> GameObjects; // by creation index
    std::vector<std::string> DestroyConts; // destroyed containers
    std::vector<std::string> SpyList; // hidden-object groups on the list, in list order
};
