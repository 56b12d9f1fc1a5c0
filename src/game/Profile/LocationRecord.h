#pragma once

#include "game/Profile/LevelRecord.h"
#include "game/Profile/PendingEvents.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace VFS {
class IOArchive;
} // namespace VFS

// The record of that name in records (exact, case-sensitive), appended when there is none. Appending
// to a deque keeps references to the other records valid.
template <class Record> Record& FindOrAddRecord(std::deque<Record>& records, const std::string& name)
{
    for (Record& record : records) {
        if (record.Name == name) {
            return record;
        }
    }
    records.emplace_back().Name = name;
    return records.back();
}

// One item of a belt pack's contents.
struct BeltPackItemEntry {
    static constexpr std::int32_t kMaxCount = 25;

    std::int32_t pack = 0; // which belt pack of the location
    std::int32_t item = -1; // index in the belt-pack item database
    std::int32_t count = 0; // copies held, 1..kMaxCount
};

// Adds one copy of item to pack: raises the count of the item's entry (never above kMaxCount) or
// appends a new entry with count 1. No two entries have the same item.
void AddBeltPackItem(std::vector<BeltPackItemEntry>& items, std::int32_t pack, std::int32_t item);

// A sub-group visibility change a belt pack applied to one of its item nodes.
struct BeltPackNodeChange {
    std::int32_t BPNumber = 0;
    std::int32_t BPItemID = 0;
    std::string SubGroupID;
    std::int32_t Show = 0; // 1 shows the sub-group, 0 hides it

    bool Serialize(VFS::IOArchive& archive);
};

// A task entry {ID, Done}.
struct TaskRecord {
    std::string ID = std::string(1, '\xFF');
    std::int32_t Done = 0;

    bool Serialize(VFS::IOArchive& archive);
};

// The saved state of one location inside a player's profile: its own state, its levels, the
// contents of its belt packs and, as transient members, the events its components had queued.
class LocationRecord {
public:
    // The field list. False when the record has no name, or when "BeltPackItems" could not be read
    // (then the levels, node changes, tasks and dialogs were not transferred).
    bool Serialize(VFS::IOArchive& archive);

    // The record of that level (exact, case-sensitive name), appended when there is none. The
    // reference stays valid while records are added; removing records invalidates it.
    LevelRecord& GetLevelRecord(const std::string& levelName);

    bool HasBeenSaved = false; // the location has saved into this record at least once
    bool OrbIsActive = false; // its flash light was on
    std::int32_t CurrentLevel = 0; // index among the normal (non-popup) levels
    std::string Name; // the key by which the record is found
    std::string LevelToGo; // target of the back-to-level panel; empty when not shown
    std::string HintState; // the location hint's state
    std::deque<LevelRecord> Levels;
    std::vector<TaskRecord> Tasks;
    std::vector<std::string> Dialogs; // dialog files started (and then removed) when it starts
    bool PreCompleted = false; // the location-completed message is pending
    float LE_Delay = 0; // transient; seconds of that message's delay
    bool LE_MC = true; // the pending completion waits for a click
    bool LE_ShT = false; // the pending completion shows no text
    std::int32_t OpenedPopupLevel = -1; // the popup level that was open
    std::vector<GameEvent_Dialog> GE_Dialogs; // transient
    std::vector<GameEvent_JumpLevel> GE_JumpLevels; // transient
    std::deque<GameEvent_SetSelected> GE_SetSelecteds; // transient
    std::vector<GameEvent_TaskList> GE_TaskLists; // transient
    std::deque<GameEvent_BeltPack> GE_BeltPackItems; // transient
    std::deque<GameEvent_BeltPack> BeltPackAnimas; // transient
    std::vector<BeltPackItemEntry> LiveBeltPackItems; // not saved; kept current while it runs
    std::vector<BeltPackItemEntry> BeltPackItems; // as last saved
    // Transient; the item id of each entry of BeltPackItems, so that a reordered item file still
    // restores the right items. Older saves have none and are read by index.
    std::vector<std::string> BeltPackItemIds;
    std::vector<BeltPackNodeChange> BPINodeChanges;
    // Transient; the saved entries (with their ids) and node changes of items that the item file
    // does not hold now (it is damaged or lost them): every save writes them back unchanged, so that
    // the items return once the file holds them again.
    std::vector<BeltPackItemEntry> HeldBeltPackItems;
    std::vector<std::string> HeldBeltPackItemIds;
    std::vector<BeltPackNodeChange> HeldBPINodeChanges;
};
