// What a belt pack keeps in its location's record: the events still waiting for their delay, the
// last animation or group event of each item, and the sub-group changes of its item nodes.

#include "game/App/GameErrors.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackWidget.h"

#include <algorithm>
#include <cmath>

namespace Tesk {

namespace {

// A saved waiting event whose delay or birth place is not a number would never fire, or would fly
// its item from nowhere: it waits no longer and is born where an event without a place is.
GameEvent_BeltPack MendSavedEvent(GameEvent_BeltPack event, const std::string& locationName)
{
    if (std::isfinite(event.delay) && std::isfinite(event.x) && std::isfinite(event.y))
        return event;
    const GameEvent_BeltPack defaults;
    if (!std::isfinite(event.delay))
        event.delay = 0;
    if (!std::isfinite(event.x) || !std::isfinite(event.y)) {
        event.x = defaults.x;
        event.y = defaults.y;
    }
    GameErrors::ReportError("Belt pack of location '" + locationName + "': the saved event of item '"
            + event.id + "' had a delay or place that is not a number; it was mended",
        false);
    return event;
}

} // namespace

void BeltPackWidget::SetLocation(const std::string& locationName)
{
    mLocationName = locationName;
    const LocationRecord& record = ReadBeltPackLocationRecord(locationName);
    for (const GameEvent_BeltPack& event : record.GE_BeltPackItems) {
        if (event.bp_number == mPackNumber)
            mDelayedEvents.push_back(MendSavedEvent(event, locationName));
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
