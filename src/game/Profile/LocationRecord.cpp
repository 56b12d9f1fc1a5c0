/*
 * Saves and loads the state of one location and keeps its belt-pack entries unique by item.
 * LocationRecord::Serialize moves the keys first and then the belt-pack list, whose success
 * decides whether node changes, levels, tasks and dialogs move at all. That list is packed by hand
 * into one value; loading passes it through ReadCountedNumbers, so the announced count is checked
 * against the numbers present. Failures travel up as false, and a bad count is also logged.
 */
#include "game/Profile/LocationRecord.h"

#include "game/Profile/CountedNumbers.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <algorithm>

namespace {

// Stands for pack, item and count, in that order. Both branches of SerializeBeltPackItems depend
// on it, and so do the values already saved.
constexpr int kIntsPerEntry = 3;

void LogBadCount(const VFS::IOArchive& archive, const std::string& location, const std::string& what)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Saved state " << ShownPath(archive.GetName()) << ": the location \""
                            << location << "\": its BeltPackItems " << what << "\n";
}

// "BeltPackItems": the number of entries, then (when not 0) a blank and the three ints of each
// entry separated by blanks; a dump holds the raw count and ints. Loading reads no more entries
// than the text holds numbers for; a count past them fails, and is logged naming the location (the
// profile is then refused whole, ProfileRecord.h). A count that is no number of 0 or more fails and
// leaves the list alone.
bool SerializeBeltPackItems(
    VFS::IOArchive& archive, const std::string& location, std::vector<BeltPackItemEntry>& items)
{
    if (!archive.Tag("BeltPackItems")) {
        return false;
    }
    VFS::ValueIOStream& stream = archive.GetValueStream();
    if (stream.IsSaving()) {
        std::vector<std::int32_t> flat;
        flat.reserve(items.size() * kIntsPerEntry);
        // One entry with pack 0, item 4 and count 2 becomes 0 4 2 here, and the finished value
        // reads "1 0 4 2".
        for (const BeltPackItemEntry& entry : items) {
            flat.insert(flat.end(), { entry.pack, entry.item, entry.count });
        }
        std::int32_t count = static_cast<std::int32_t>(items.size());
        // Int answers how many numbers it moved, so anything but the amount asked for counts as a
        // failure.
        if (stream.Int(&count, 1) != 1) {
            return false;
        }
        // An empty list ends after its 0; going on would add a separator with nothing behind it.
        if (count == 0) {
            return true;
        }
        stream.Separator(VFS::Separator { " " });
        return stream.Int(flat.data(), static_cast<int>(flat.size())) == static_cast<int>(flat.size());
    }
    // Loading takes the whole value as text, so that items is sized from the numbers found and not
    // from the announced count.
    std::string text;
    VFS::SerializeValue(stream, text);
    std::vector<std::int32_t> numbers;
    long long count = 0;
    const CountedNumbers read = ReadCountedNumbers(text, kIntsPerEntry, numbers, &count);
    if (read == CountedNumbers::NoCount) {
        LogBadCount(archive, location, "hold no count of entries");
        return false;
    }
    // Rounds up, so that a last entry cut short still gets a slot: 4 numbers give (4 + 2) / 3 = 2
    // entries, the second with only its pack set and its item and count left at -1 and 0.
    items.assign((numbers.size() + kIntsPerEntry - 1) / kIntsPerEntry, BeltPackItemEntry());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The quotient picks the entry and the remainder the member: i = 5 gives entry 1 and
        // remainder 2, its count.
        BeltPackItemEntry& entry = items[i / kIntsPerEntry];
        (i % kIntsPerEntry == 0          ? entry.pack
                : i % kIntsPerEntry == 1 ? entry.item
                                         : entry.count)
            = numbers[i];
    }
    // What was read stays in items although the call fails. The message counts whole entries only:
    // 4 numbers under a count of 3 are logged as announcing 3 and holding 1.
    if (read == CountedNumbers::CountPastNumbers) {
        LogBadCount(archive, location,
            "announce " + std::to_string(count) + " entries and hold "
                + std::to_string(numbers.size() / kIntsPerEntry));
        return false;
    }
    return true;
}

} // namespace

void AddBeltPackItem(std::vector<BeltPackItemEntry>& items, std::int32_t pack, std::int32_t item)
{
    // The search goes by item alone. If the item already has an entry in another pack, that
    // entry's count rises and its pack stays as it was, which keeps items unique across packs.
    const auto found = std::find_if(
        items.begin(), items.end(), [item](const BeltPackItemEntry& e) { return e.item == item; });
    if (found == items.end()) {
        items.push_back({ pack, item, 1 });
    } else if (found->count < BeltPackItemEntry::kMaxCount) {
        // A count of 24 becomes 25; at 25 the call changes nothing and gives the caller no sign of
        // it.
        ++found->count;
    }
}

// The fields move as tags, without the default values that the key-based records pass.
bool BeltPackNodeChange::Serialize(VFS::IOArchive& archive)
{
    VFS::SerializeTag(archive, "BPNumber", BPNumber);
    VFS::SerializeTag(archive, "BPItemID", BPItemID);
    VFS::SerializeTag(archive, "SubGroupID", SubGroupID);
    VFS::SerializeTag(archive, "Show", Show);
    return true;
}

bool TaskRecord::Serialize(VFS::IOArchive& archive)
{
    VFS::SerializeTag(archive, "ID", ID);
    VFS::SerializeTag(archive, "Done", Done);
    return true;
}

LevelRecord& LocationRecord::GetLevelRecord(const std::string& levelName)
{
    return FindOrAddRecord(Levels, levelName);
}

// LiveBeltPackItems and the three Held lists take no part in this field list. Whatever should
// reach the archive has to be in BeltPackItems, BeltPackItemIds and BPINodeChanges before saving.
bool LocationRecord::Serialize(VFS::IOArchive& archive)
{
    const bool named = archive.SerializeKey("name", Name, "");
    // The defaults passed for these keys equal the members' initial values, including -1 for
    // OpenedPopupLevel and true for LE_MC. Change one only together with the other.
    archive.SerializeKey("LevelToGo", LevelToGo, "");
    archive.SerializeKey("HintState", HintState, "");
    VFS::SerializeKeyBool(archive, "HasBeenSaved", HasBeenSaved, false);
    VFS::SerializeKeyBool(archive, "PreCompleted", PreCompleted, false);
    VFS::SerializeKeyBool(archive, "OrbIsActive", OrbIsActive, false);
    archive.SerializeKey("OpenedPopupLevel", OpenedPopupLevel, -1);
    archive.SerializeKey("CurrentLevel", CurrentLevel, 0);
    VFS::SerializeKeyBool(archive, "LE_MC", LE_MC, true);
    VFS::SerializeKeyBool(archive, "LE_ShT", LE_ShT, false);
    // The belt-pack list is not even tried for a nameless record, so complete stands for both
    // conditions.
    const bool complete = named && SerializeBeltPackItems(archive, Name, BeltPackItems);
    if (complete) {
        VFS::SerializeRecordList(archive, BPINodeChanges, "Change", "BPINodeChanges");
        VFS::SerializeNamedRecordList(archive, Levels, "Level", "Levels");
        VFS::SerializeRecordList(archive, Tasks, "Task", "Tasks");
        VFS::SerializeStringList(archive, Dialogs, "Dialog", "Dialogs");
    }
    // Stands outside the check on complete: the delay and the queued events are transferred even
    // when the name or the belt-pack list failed, and the failure is reported only at the end.
    if (VFS::TransfersTransient(archive)) {
        archive.SerializeKey("LE_Delay", LE_Delay, 0.0f);
        VFS::SerializeRecordList(archive, GE_Dialogs, "Dialog", "GE_Dialogs");
        VFS::SerializeRecordList(archive, GE_JumpLevels, "JumpLevel", "GE_JumpLevels");
        VFS::SerializeRecordList(archive, GE_TaskLists, "Task", "GE_TaskLists");
        VFS::SerializeRecordList(archive, GE_BeltPackItems, "BeltPackItem", "GE_BeltPackItems");
        VFS::SerializeRecordList(archive, BeltPackAnimas, "Anima", "BeltPackAnimas");
        // Written only when there are ids, so that records without belt-pack items stay as before.
        if (archive.IsLoading() || !BeltPackItemIds.empty())
            VFS::SerializeStringList(archive, BeltPackItemIds, "Id", "BeltPackItemIds");
        VFS::SerializeRecordList(archive, GE_SetSelecteds, "SetSelected", "GE_SetSelecteds");
    }
    return complete;
}
