#include "game/Inventory/ItemAnimations.h"

#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Profile/LocationRecord.h"

#include <algorithm>

namespace {

constexpr float kFirstFlightSpeed = 1500.0f;

void Place(const Tesk::BeltPackItemNodePtr& node, float x, float y, float z)
{
    if (node)
        node->position = Vector3(x, y, z);
}

} // namespace

ItemAppear::ItemAppear(Tesk::ItemSlot& slot)
    : Anima(slot, nullptr)
{
    ++slot.total;
}

bool ItemAppear::update(Tesk::ItemsSlots&, Tesk::ItemSlot&, float)
{
    return false;
}

void ItemAppear::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    new ItemFlyToSlot1stTime(slots, slot, itemNode);
}

ItemFlyToSlot::ItemFlyToSlot(
    Tesk::ItemSlot& slot, TVector2<float> targetPoint, float flightSpeed, Tesk::BeltPackItemNodePtr node)
    : Anima(slot, std::move(node))
    , target(targetPoint)
    , speed(flightSpeed)
{
}

bool ItemFlyToSlot::update(Tesk::ItemsSlots& slots, Tesk::ItemSlot&, float)
{
    Place(itemNode, target.x, target.y, slots.geometry.slotZOrder);
    return false;
}

void ItemFlyToSlot::done(Tesk::ItemsSlots&, Tesk::ItemSlot& slot)
{
    ++slot.present;
}

ItemFlyToSlot1stTime::ItemFlyToSlot1stTime(
    Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, Tesk::BeltPackItemNodePtr node)
    : ItemFlyToSlot(slot, {}, kFirstFlightSpeed, std::move(node))
{
    const Vector3 home = slots.GetRestingPlace(slot);
    target = { home.x, home.y };
}

void ItemFlyToSlot1stTime::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    ItemFlyToSlot::done(slots, slot);
    const Vector3 home = slots.GetRestingPlace(slot);
    slots.AddParticles(slots.finishParticles, { home.x, home.y, home.z - 1 });
}

ItemFlyToMerge::ItemFlyToMerge(Tesk::ItemsSlots&, Tesk::ItemSlot& slot)
    : Anima(slot, nullptr)
{
    slot.flags |= Tesk::ItemSlot::Merging;
    ++slot.mergeFlights;
    --slot.present;
}

bool ItemFlyToMerge::update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float)
{
    Place(itemNode, slots.mergeCentre.x, slots.mergeCentre.y, slots.geometry.slotZOrder);
    if (!chained && slot.present > 0) {
        chained = true;
        new ItemFlyToMerge(slots, slot);
    }
    return false;
}

void ItemFlyToMerge::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    if (slots.mergedUnits == 0)
        slots.AddParticles(slots.mergedParticles,
            { slots.mergeCentre.x, slots.mergeCentre.y, slots.geometry.slotZOrder - 2 });
    if (--slot.mergeFlights == 0)
        slot.flags &= ~Tesk::ItemSlot::Merging;
    ++slot.queued;
    ++slots.mergedUnits;
    if (slot.queued != slot.total)
        return;
    --slots.mergeMembers;
    LocationRecord& record = GetBeltPackLocationRecord(GetBeltPackItem(slot.item).location);
    std::vector<BeltPackItemEntry>& list = record.LiveBeltPackItems;
    const int item = slot.item;
    if (slots.mergeMembers == 0 && slots.mergeTarget != -1) {
        const auto entry = std::find_if(
            list.begin(), list.end(), [item](const BeltPackItemEntry& e) { return e.item == item; });
        if (entry != list.end()) {
            const int target = slots.mergeTarget;
            AddBeltPackItem(record, entry->pack, target);
            Place(GetBeltPackItem(target).node, slots.mergeCentre.x, slots.mergeCentre.y,
                slots.geometry.slotZOrder);
        }
        slots.mergeTarget = -1;
    }
    std::erase_if(list, [item](const BeltPackItemEntry& e) { return e.item == item; });
}
