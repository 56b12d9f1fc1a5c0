// The event side of a belt pack: hint reveals, delayed events, births, deaths, animations and
// sub-group changes of its items.

#include "game/App/GameErrors.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Inventory/GUICommon.h"

#include <algorithm>

namespace Tesk {

namespace {

constexpr float kBornDepth = -500.0f;
constexpr float kRevealMargin = 0.2f;

} // namespace

// A reveal request is not queued: it sets the time until which the pack is held open and hands the
// current elapsed time back to the sender in event.delay. Other events are applied at once when
// their delay is zero or less, and are otherwise copied into the waiting list.
void BeltPackWidget::ReceiveEvent(GameEvent_BeltPack& event)
{
    if (event.action == BeltPackWidget::kRevealAction) {
        event.delay = GetElapsed();
        mHoldOpen = event.delay + kRevealMargin + mHidingDelay;
        return;
    }
    if (event.delay <= 0)
        ApplyEvent(event);
    else
        mDelayedEvents.push_back(event);
}

// Gives the first slot that holds the item, or -1. The index range is checked before the lookup,
// so a slot with a negative or too large item is skipped.
int BeltPackWidget::FindSlot(const std::string& id) const
{
    const std::vector<ItemSlot>& slots = mImpl->slots;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const int item = slots[s].item;
        if (item >= 0 && item < static_cast<int>(GetBeltPackItems().size()) && GetBeltPackItem(item).id == id)
            return static_cast<int>(s);
    }
    return -1;
}

// An unknown id is dropped silently; an item of another location is reported and changes nothing
// here.
void BeltPackWidget::ApplyEvent(const GameEvent_BeltPack& event)
{
    const int item = FindBeltPackItemIndex(event.id);
    if (item == -1)
        return;
    const BeltPackItemInfo& info = GetBeltPackItem(item);
    if (info.location != mLocationName) {
        GameErrors::ReportError(
            "BeltPackItem '" + event.id + "' is only for location '" + info.location + "'", false);
        return;
    }
    switch (event.action) {
    case GameEvent_BeltPack::born:
        AddBeltPackItem(GetBeltPackLocationRecord(mLocationName), event.bp_number, item);
        if (info.node)
            info.node->position = Vector3(event.x, event.y, kBornDepth);
        PlayItemSound("SOUND_BELTPACK_APPLY_BORN", info.sound_born);
        break;
    case GameEvent_BeltPack::die: {
        PlayItemSound("", info.sound_appled);
        // The sound has already played by now: only the steps below need a slot.
        const int slot = FindSlot(event.id);
        if (slot == -1)
            break;
        // If the dying item would have become the pending merge target, the target is cleared, so
        // the merge has nothing left to produce.
        if (mImpl->mergeTarget != -1 && mImpl->mergeTarget == info.child_index)
            mImpl->mergeTarget = -1;
        if (const BeltPackItemNodePtr node = mImpl->slots[static_cast<std::size_t>(slot)].itemNode)
            node->Die();
        break;
    }
    case GameEvent_BeltPack::group_show:
    case GameEvent_BeltPack::group_hide: {
        const int slot = FindSlot(event.id);
        const bool show = event.action == GameEvent_BeltPack::group_show;
        if (slot != -1) {
            const BeltPackItemNodePtr node = mImpl->slots[static_cast<std::size_t>(slot)].itemNode;
            // RecordNodeChange must hear of real changes only: it erases the entry when a group
            // returns to its former state, so a show followed by a hide leaves nothing to save.
            if (node && GUICommon::ShowSGxGroup(node.get(), event.string_value, show))
                RecordNodeChange(item, event.string_value, show);
        }
        // The same event also drives an animation, with string_value as its path and float_value
        // as its rate.
        AnimateItem(event);
        break;
    }
    case GameEvent_BeltPack::animation:
        AnimateItem(event);
        break;
    default:
        break;
    }
}

void BeltPackWidget::AnimateItem(const GameEvent_BeltPack& event)
{
    const int slot = FindSlot(event.id);
    if (slot == -1)
        return;
    const BeltPackItemNodePtr node = mImpl->slots[static_cast<std::size_t>(slot)].itemNode;
    if (!node)
        return;
    // One event is kept per item, the latest, and SaveState writes it out. A stop (rate 0)
    // replaces an earlier start in the same way.
    const auto same = std::find_if(mAnimationEvents.begin(), mAnimationEvents.end(),
        [&](const GameEvent_BeltPack& kept) { return kept.id == event.id; });
    if (same != mAnimationEvents.end())
        *same = event;
    else
        mAnimationEvents.push_back(event);
    PlayNodeAnima(node.get(), event.string_value, event.float_value);
}

} // namespace Tesk
