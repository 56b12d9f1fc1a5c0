/*
 * Matches saved records to a level's objects: by creation index when deciding whether to create an
 * object, and by a forward cursor when restoring the created ones. Both rely on records and
 * objects sharing one order.
 */
#include "game/Profile/GameObjectPairing.h"

#include "game/Misc/GameHelpers.h"

bool IsGameObjectDeleted(
    const std::vector<GameObjectRecord>& records, int creationIndex, const std::string& name)
{
    if (creationIndex < 0 || static_cast<std::size_t>(creationIndex) >= records.size()) {
        return false;
    }
    const GameObjectRecord& record = records[static_cast<std::size_t>(creationIndex)];
    // The name has to agree as well, so that a deleted record does not suppress a different object
    // at the same index.
    return record.Deleted && StripScopePrefix(record.Name) == name;
}

std::vector<GameObjectRestore> PairGameObjectRecords(const std::vector<GameObjectRecord>& records,
    const std::vector<std::string>& objectNames, int* badIndexCount)
{
    std::vector<GameObjectRestore> pairs;
    int bad = 0;
    std::size_t cursor = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const GameObjectRecord& record = records[r];
        if (record.Deleted) {
            continue;
        }
        if (cursor >= objectNames.size()) {
            ++bad;
            continue;
        }
        // With records A, B (done), C and objects A, C, record 1 is passed over while the cursor
        // is at 1, giving the pairs {0, 0} and {2, 1}.
        if (record.State == GameObjectRecord::kDone && record.Name != objectNames[cursor]) {
            continue;
        }
        pairs.push_back({ static_cast<int>(r), static_cast<int>(cursor) });
        ++cursor;
    }
    if (badIndexCount != nullptr) {
        *badIndexCount = bad;
    }
    return pairs;
}
