// What a belt pack keeps in its location's record: the events still waiting for their delay, the
// last animation or group event of each item, and the sub-group changes of its item nodes.

#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackWidget.h"

#include <algorithm>

namespace Tesk {

void BeltPackWidget::SetLocation(const std::string& locationName)
{
    mLocationName = locationName;
    const LocationRecord& record = GetBeltPackLocationRecord(locationName);
    for (const GameEvent_BeltPack& event : record.GE_BeltPackItems) {
        if (event.bp_number == mPackNumber)
            mDelayedEvents.push_back(event);
    }
    for (const GameEvent_BeltPack& event : record.BeltPackAnimas) {
        if (event.bp_number == mPackNumber)
            mAnimationEvents.push_back(event);
    }
}

void BeltPackWidget::SaveState()
{
    LocationRecord& record = GetBeltPackLocationRecord(mLocationName);
    record.GE_BeltPackItems.insert(
        record.GE_BeltPackItems.end(), mDelayedEvents.begin(), mDelayedEvents.end());
    record.BeltPackAnimas.insert(
        record.BeltPackAnimas.end(), mAnimationEvents.begin(), mAnimationEvents.end());
    for (BeltPackNodeChange change : mNodeChanges) {
        change.BPNumber = mPackNumber;
        record.BPINodeChanges.push_back(change);
    }
}

void BeltPackWidget::RecordNodeChange(int item, const std::string& subGroup, bool show)
{
    const auto same = std::find_if(mNodeChanges.begin(), mNodeChanges.end(),
        [&](const BeltPackNodeChange& c) { return c.BPItemID == item && c.SubGroupID == subGroup; });
    if (same == mNodeChanges.end()) {
        mNodeChanges.push_back({ mPackNumber, item, subGroup, show ? 1 : 0 });
        return;
    }
    if ((same->Show != 0) != show)
        mNodeChanges.erase(same);
}

} // namespace Tesk
