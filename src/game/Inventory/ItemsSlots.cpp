/*
 * Keeps the slots of a belt pack in step with the pointer, the hand, the running animations and
 * the merging of finished sets. Slot places are relative to the strip while item nodes use screen
 * places, and stripOrigin links the two. SetGeometry has to run before AppendSlot, which fixes a
 * slot's place. The start functions hang an animation on a slot's chain; AdvanceSlots steps the
 * chain and unlinks what has finished. UpdateHover, SetTakenSlot and CheckMerge judge from flags,
 * present and running what a slot may do.
 */
#include "game/Inventory/ItemsSlots.h"

#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/ItemAnimations.h"
#include "velk/_tesk/particles/SGxPSys.h"

#include <algorithm>

namespace Tesk {

namespace {

constexpr float kHoverScale = 1.15f;
constexpr float kHoverGrowthPerSecond = 2.0f;
constexpr float kArrivedDistanceSquared = 0.1f;
constexpr float kFlyBackSpeed = 2000.0f;
constexpr float kMergeCentreRise = 100.0f;

} // namespace

ItemSlot::Anima::Anima(ItemSlot& slot, BeltPackItemNodePtr node)
    : next(slot.animations)
    , itemNode(std::move(node))
{
    // The chain's reference keeps the animation alive, which is why callers can drop the result of
    // new.
    slot.animations = this;
    // The copy shares the picture through child but has a position of its own. itemNode stays null
    // when the slot has no node either.
    if (!itemNode && slot.itemNode)
        itemNode
            = new BeltPackItemNode(slot.itemNode->itemIndex, slot.itemNode->position, slot.itemNode->child);
    ++slot.running;
}

ItemSlot::Anima::~Anima() = default;

ItemSlot::ItemSlot()
    : positionNode(new SGxPosition(nullptr, Vector3()))
{
}

ItemsSlots::ItemsSlots(const BeltPackGeometry& blockGeometry)
    : particleGroup(new SGxVecGroup())
    , geometry(blockGeometry)
{
}

ItemsSlots::~ItemsSlots() = default;

void ItemsSlots::SetGeometry(int x, int y, int w, int h)
{
    stripOrigin = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
    firstSlotCentre = Vector3(static_cast<float>(geometry.slotWidth / 2 + geometry.offsetX),
        static_cast<float>(geometry.slotWidth / 2 + geometry.offsetY), geometry.slotZOrder);
    stripWidth = static_cast<float>(w);
    stripHeight = static_cast<float>(h);
}

Vector3 ItemsSlots::PositionOfIndex(int i) const
{
    const float w = static_cast<float>(geometry.slotWidth);
    const Vector3& c = firstSlotCentre;
    switch (geometry.orientation) {
    // Counts back from the far edge: with slots 60 wide, no offset and a strip of 480, slot 0 lies
    // at 30 + 480 - 60 = 450 and slot 7 at 30.
    case BeltPackGeometry::RToL:
        return { c.x + stripWidth - static_cast<float>(i + 1) * w, c.y, c.z };
    case BeltPackGeometry::TToB:
        return { c.x, c.y + static_cast<float>(i) * w, c.z };
    case BeltPackGeometry::BToT:
        return { c.x, c.y + stripHeight - static_cast<float>(i + 1) * w, c.z };
    default:
        return { c.x + static_cast<float>(i) * w, c.y, c.z };
    }
}

Vector3 ItemsSlots::GetSlotPosition(int i) const
{
    return IsSlot(i) ? slots[static_cast<std::size_t>(i)].positionNode->position : Vector3();
}

Vector3 ItemsSlots::GetRestingPlace(const ItemSlot& slot) const
{
    const Vector3& p = slot.positionNode->position;
    return { p.x + stripOrigin.x, p.y + stripOrigin.y, p.z + stripOrigin.z };
}

void ItemsSlots::UpdateHover()
{
    int found = -1;
    if (takenSlot == -1 && mouseInside) {
        const float radius = static_cast<float>(geometry.slotWidth / 2);
        float nearest = radius * radius;
        for (int s = static_cast<int>(slots.size()) - 1; s >= 0; --s) {
            const ItemSlot& slot = slots[static_cast<std::size_t>(s)];
            if (slot.present <= 0)
                continue;
            const float dx = pointer.x - slot.positionNode->position.x;
            const float dy = pointer.y - slot.positionNode->position.y;
            const float distance = dx * dx + dy * dy;
            if (distance < nearest) {
                nearest = distance;
                found = s;
            }
        }
    }
    if (found != -1) {
        // The busy test is made on the nearest slot after the search, so a busy slot gives no
        // hover at all instead of passing it to a neighbour.
        const ItemSlot& slot = slots[static_cast<std::size_t>(found)];
        if (slot.running > 0 || (slot.flags & (ItemSlot::Taken | ItemSlot::Merging)) != 0)
            found = -1;
    }
    if (found == hoveredSlot)
        return;
    if (IsSlot(hoveredSlot))
        slots[static_cast<std::size_t>(hoveredSlot)].flags &= ~ItemSlot::Hovered;
    if (found != -1)
        slots[static_cast<std::size_t>(found)].flags |= ItemSlot::Hovered;
    hoveredSlot = found;
}

void ItemsSlots::SetTakenSlot(int i)
{
    // A merging slot is refused before anything changes, so a unit already in the hand stays
    // there.
    if (i == takenSlot || (IsSlot(i) && (slots[static_cast<std::size_t>(i)].flags & ItemSlot::Merging) != 0))
        return;
    if (IsSlot(takenSlot)) {
        ItemSlot& slot = slots[static_cast<std::size_t>(takenSlot)];
        // Taken has to be cleared first: while it is set HasArrived answers true at once, and the
        // unit would never fly back.
        slot.flags &= ~ItemSlot::Taken;
        if (HasArrived(slot))
            ++slot.present;
        else
            StartFlyBack(slot);
    }
    takenSlot = -1;
    if (IsSlot(i)) {
        ItemSlot& slot = slots[static_cast<std::size_t>(i)];
        takenSlot = i;
        slot.flags |= ItemSlot::Taken;
        --slot.present;
    }
}

bool ItemsSlots::HasArrived(const ItemSlot& slot) const
{
    if ((slot.flags & ItemSlot::Taken) != 0)
        return true;
    if (!slot.itemNode)
        return false;
    const Vector3 home = GetRestingPlace(slot);
    const float dx = slot.itemNode->position.x - home.x;
    const float dy = slot.itemNode->position.y - home.y;
    return dx * dx + dy * dy < kArrivedDistanceSquared;
}

void ItemsSlots::StartAppear(ItemSlot& slot)
{
    // The animation is made first so that its copy starts where the unit was born; only then does
    // the slot's own node move to the resting place.
    new ItemAppear(slot);
    if (slot.itemNode) {
        const Vector3 born = slot.itemNode->position;
        AddParticles(appearParticles, { born.x, born.y, geometry.slotZOrder - 3 });
        slot.itemNode->position = GetRestingPlace(slot);
    }
}

void ItemsSlots::StartFlyBack(ItemSlot& slot)
{
    const Vector3 home = GetRestingPlace(slot);
    // The flight gets the slot's own node and not a copy, so HasArrived can follow the unit on its
    // way home.
    new ItemFlyToSlot(slot, { home.x, home.y }, kFlyBackSpeed, slot.itemNode);
}

void ItemsSlots::StartMerge(ItemSlot& slot)
{
    new ItemFlyToMerge(*this, slot);
}

bool ItemsSlots::CheckMerge()
{
    if (mergeTarget != -1)
        return false;
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    const auto childOf = [&](const ItemSlot& slot) {
        if (slot.item < 0 || slot.item >= static_cast<int>(items.size()))
            return -1;
        const BeltPackItemInfo& info = items[static_cast<std::size_t>(slot.item)];
        // present equals total only when no unit is appearing, flying or in the hand. With a count
        // of 3, a slot of total 4 is complete at present 4 but not at present 3.
        const bool complete = slot.total > 0 && slot.present == slot.total && slot.total >= info.count;
        return complete ? info.child_index : -1;
    };
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int child = childOf(slots[i]);
        if (child == -1)
            continue;
        std::vector<std::size_t> group { i };
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            if (childOf(slots[j]) == child)
                group.push_back(j);
        }
        if (static_cast<int>(group.size()) != items[static_cast<std::size_t>(child)].parent_count)
            continue;
        // Target, counters and centre are set before the flights are made, since each flight is
        // handed this list.
        mergeTarget = child;
        mergeMembers = static_cast<int>(group.size());
        mergedUnits = 0;
        mergeCentre = {};
        for (const std::size_t member : group) {
            const Vector3 place = GetRestingPlace(slots[member]);
            mergeCentre.x += place.x;
            mergeCentre.y += place.y;
        }
        mergeCentre.x /= static_cast<float>(group.size());
        // Members at (130, 500) and (190, 500) meet at (160, 400): y grows downwards, so the
        // subtraction lifts the centre above them.
        mergeCentre.y = mergeCentre.y / static_cast<float>(group.size()) - kMergeCentreRise;
        for (const std::size_t member : group)
            StartMerge(slots[member]);
        return true;
    }
    return false;
}

void ItemsSlots::AdvanceSlots(float t)
{
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].total == 0)
            continue;
        {
            ItemSlot& slot = slots[s];
            slot.positionNode->position.z = geometry.slotZOrder;
            if (slot.scaleLink) {
                float scale = slot.scaleLink->scale.x;
                if (static_cast<int>(s) == hoveredSlot) {
                    scale = std::min(kHoverScale, scale + kHoverGrowthPerSecond * t);
                    slot.positionNode->position.z = geometry.slotZOrder - 1;
                } else {
                    scale = std::max(1.0f, scale - kHoverGrowthPerSecond * t);
                }
                slot.scaleLink->scale = { scale, scale };
            }
        }
        // The animations of this pass; those started during it run from the next pass on.
        std::vector<boost::intrusive_ptr<ItemSlot::Anima>> pass;
        for (ItemSlot::Anima* a = slots[s].animations.get(); a != nullptr; a = a->next.get())
            pass.push_back(a);
        for (const boost::intrusive_ptr<ItemSlot::Anima>& anima : pass) {
            if (anima->update(*this, slots[s], t))
                continue;
            anima->done(*this, slots[s]);
            // The end action gets the whole list and could append a slot, which may move the
            // elements, so the slot is looked up again.
            ItemSlot& slot = slots[s];
            boost::intrusive_ptr<ItemSlot::Anima>* link = &slot.animations;
            // The search starts at the head because an animation started during the pass sits in
            // front of this one and must stay in the chain.
            while (*link && *link != anima)
                link = &(*link)->next;
            if (*link) {
                *link = anima->next;
                --slot.running;
            }
        }
    }
}

ItemSlot& ItemsSlots::AppendSlot(int item, BeltPackItemNodePtr node)
{
    const int index = static_cast<int>(slots.size());
    ItemSlot& slot = slots.emplace_back();
    slot.item = item;
    slot.itemNode = std::move(node);
    if (slot.itemNode)
        slot.scaleLink = slot.itemNode->scaleNode;
    slot.positionNode->position = PositionOfIndex(index);
    slot.positionNode->child = slot.scaleLink;
    return slot;
}

void ItemsSlots::RemoveSlot(int s)
{
    if (!IsSlot(s))
        return;
    // Removing slot 1 of 4 moves the contents of 2 and 3 into 1 and 2 and drops the last slot.
    // positionNode is left out of the move because it holds the place; only its child is linked to
    // the new contents.
    for (std::size_t k = static_cast<std::size_t>(s); k + 1 < slots.size(); ++k) {
        ItemSlot& to = slots[k];
        ItemSlot& from = slots[k + 1];
        to.animations = std::move(from.animations);
        to.itemNode = std::move(from.itemNode);
        to.scaleLink = std::move(from.scaleLink);
        to.positionNode->child = to.scaleLink;
        to.flags = from.flags;
        to.item = from.item;
        to.present = from.present;
        to.running = from.running;
        to.total = from.total;
        to.queued = from.queued;
        to.mergeFlights = from.mergeFlights;
    }
    slots.pop_back();
}

void ItemsSlots::AddParticles(const particle_system_definition* definition, const Vector3& at)
{
    if (definition == nullptr)
        return;
    particleGroup->AddChild(new SGxPSys(*definition, { at.x, at.y }, at.z, { 0, 0 }));
}

} // namespace Tesk
