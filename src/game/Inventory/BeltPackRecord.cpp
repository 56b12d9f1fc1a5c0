/*
 * Reaches a location's saved record through the current profile, for writing or for reading, and
 * adds single units to its working list. The add checks the stack limit here and leaves the actual
 * insertion to the overload that takes the list.
 */
#include "game/Inventory/BeltPackRecord.h"

#include "game/App/GameErrors.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Profile/LocationRecord.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"

#include <algorithm>

LocationRecord& GetBeltPackLocationRecord(const std::string& location)
{
    return GetCurrentProfileForWrite().Progress.GetLocationRecord(location);
}

const LocationRecord& ReadBeltPackLocationRecord(const std::string& location)
{
    return GetCurrentProfile().Progress.GetLocationRecord(location);
}

void AddBeltPackItem(LocationRecord& record, int pack, int item)
{
    std::vector<BeltPackItemEntry>& list = record.LiveBeltPackItems;
    // The search goes by item alone, so a stack that lies in another pack counts against the limit
    // too.
    const auto entry = std::find_if(
        list.begin(), list.end(), [item](const BeltPackItemEntry& e) { return e.item == item; });
    if (entry != list.end() && entry->count >= BeltPackItemEntry::kMaxCount) {
        // The index is checked before the table is read; an index outside it is reported with an
        // empty id.
        const std::string& id = item >= 0 && item < static_cast<int>(GetBeltPackItems().size())
            ? GetBeltPackItem(item).id
            : std::string();
        const std::string text = "BeltPackItem '" + id + "': the stack holds "
            + std::to_string(BeltPackItemEntry::kMaxCount) + " units already; one more is not added";
        if (Velk::gDeveloperMode.load()) {
            GameErrors::ReportError(text, false);
        } else {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << text << '\n';
        }
        return;
    }
    AddBeltPackItem(list, pack, item);
}
