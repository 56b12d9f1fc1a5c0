/*
 * Moves belt pack units through their life on screen: they pop up, fly along a curve into their
 * slot, and later may spiral into a common centre to merge. Each animation advances in update and
 * does its bookkeeping in done, where the appearance also starts the first flight. The slot's
 * counters tie the stages together: total grows on appearance, present on landing, and queued on
 * arrival at the merge centre. When queued reaches total, the slot's item leaves the live list,
 * and the last slot to finish also adds the merge target.
 */
#include "game/Inventory/ItemAnimations.h"

#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Profile/LocationRecord.h"
#include "velk/_tesk/scene/EngineRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// In pixels per second: with the time limits below, flights under 150 pixels last the shortest
// time and those over 1050 the longest.
constexpr float kFirstFlightSpeed = 1500.0f;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

constexpr float kAppearGrowTime = 0.5f;
constexpr float kAppearSettleTime = 0.3f;

// The curve swings out sideways by this share of the flight's length and comes down onto the
// target from this share above it.
constexpr float kSideSwing = 0.3f;
constexpr float kDrop = 0.4f;
constexpr float kShortestFlight = 0.1f;
constexpr float kLongestFlight = 0.7f;
constexpr float kShortestSpinningFlight = 0.15f;

// A merging unit ends this many pixels from the centre, at this scale, from a start at 1.2.
constexpr float kMergeEndRadius = 5.0f;
constexpr float kMergeStartScale = 1.2f;
constexpr float kMergeEndScale = 0.15f;
// Each unit already on its way makes the next one of its slot faster by this share.
constexpr float kMergeSpeedUp = 0.8f;
constexpr float kChainDone = 3.0f; // above any share of the time: the chain has gone on

void Place(Tesk::BeltPackItemNode& node, TVector2<float> at, float z)
{
    node.position = Vector3(at.x, at.y, z);
}

void Turn(Tesk::BeltPackItemNode& node, float angle)
{
    node.oriNode->c = std::cos(angle);
    node.oriNode->s = std::sin(angle);
}

void Scale(Tesk::BeltPackItemNode& node, float x, float y)
{
    node.scaleNode->scale = { x, y };
}

TVector2<float> RestingPoint(const Tesk::ItemsSlots& slots, const Tesk::ItemSlot& slot)
{
    const Vector3 home = slots.GetRestingPlace(slot);
    return { home.x, home.y };
}

} // namespace

// The unit counts towards the total from here on, even without a node, because a merge is complete
// only when every counted unit has arrived.
ItemAppear::ItemAppear(Tesk::ItemSlot& slot)
    : Anima(slot, nullptr)
    , startAngle(kTwoPi)
{
    ++slot.total;
    if (itemNode) {
        Turn(*itemNode, startAngle);
        Scale(*itemNode, startScale, startScale);
    }
}

// Turns and grows for 0.5 s, then shrinks from the peak to normal size for 0.3 s. At 0.65 s the
// scale is midway between peak and 1. The last step still sets the end angle and scale 1 before it
// returns false.
bool ItemAppear::update(Tesk::ItemsSlots&, Tesk::ItemSlot&, float dt)
{
    elapsed += dt;
    const float t = elapsed;
    float angle = endAngle;
    float scale = 1.0f;
    bool goesOn = true;
    if (t < kAppearGrowTime) {
        const float u = t / kAppearGrowTime;
        angle = (1 - u) * startAngle + u * endAngle;
        scale = startScale * (1 - u) + peakScale * u;
    } else if (t < kAppearGrowTime + kAppearSettleTime) {
        const float v = (t - kAppearGrowTime) / kAppearSettleTime;
        scale = peakScale * (1 - v) + 1.0f * v;
    } else {
        goesOn = false;
    }
    if (itemNode) {
        Turn(*itemNode, angle);
        Scale(*itemNode, scale, scale);
    }
    return goesOn;
}

void ItemAppear::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    new ItemFlyToSlot1stTime(slots, slot, itemNode);
}

ItemFlyToSlot::ItemFlyToSlot(
    Tesk::ItemSlot& slot, TVector2<float> target, float speed, Tesk::BeltPackItemNodePtr node)
    : Anima(slot, std::move(node))
{
    Aim(target, speed);
}

// Plans a cubic curve from the node's present position to the target and restarts the clock.
// Without a node the start is the target itself, so the length is 0 and the shortest duration
// applies.
void ItemFlyToSlot::Aim(TVector2<float> target, float speed)
{
    p0 = itemNode ? TVector2<float>(itemNode->position.x, itemNode->position.y) : target;
    p3 = target;
    const float length = std::hypot(p3.x - p0.x, p3.y - p0.y);

    // The side swing keeps P1 on the screen's width.
    const float swing = p3.x < p0.x ? -kSideSwing * length : kSideSwing * length;
    // For a flight straight down from (1000, 100) to (1000, 600) the swing of 150 is cut to 24,
    // which puts P1 on the right edge at 1024.
    p1 = { p0.x + std::clamp(swing, -p0.x, kScreenWidth - p0.x), p0.y };

    // The drop is limited between -P3.y and P3.y - 768, whichever is lower: a target in the lower
    // half of the screen is always approached from at least 768 - P3.y above, even on a flight of
    // length 0, and one in the upper half from the top edge or above.
    const float a = -p3.y;
    const float b = p3.y - kScreenHeight;
    // The limits are sorted because clamp needs the lower one first. With P3.y at 600 they are
    // -600 and -168: a flight of 500 drops from 200 above, one of length 0 still from 168.
    p2 = { p3.x, p3.y + std::clamp(-kDrop * length, std::min(a, b), std::max(a, b)) };

    // At 1500 pixels per second a flight of 500 lasts 0.33 s, makes one full turn and swells to
    // about 2.25 times its size halfway. Under 0.15 s there is no turn.
    duration = std::clamp(length / speed, kShortestFlight, kLongestFlight);
    if (duration < kShortestSpinningFlight)
        spin = 0.0f;
    else
        spin = p3.x - p0.x < 0 ? -kTwoPi : kTwoPi;
    bumpX = bumpY = 3.0f * duration + 0.25f;
    elapsed = 0.0f;
}

bool ItemFlyToSlot::update(Tesk::ItemsSlots& slots, Tesk::ItemSlot&, float dt)
{
    elapsed += dt;
    // Eased along the curve; the last step may run a little past the duration and is computed as
    // it falls.
    const float u = elapsed / duration;
    // This equals 3u² - 2u³: 0.5 at half time, with no speed at either end.
    const float s = u * 2 * u * (1.5f - u);
    if (itemNode) {
        const float r = 1 - s;
        const float w0 = r * r * r;
        const float w1 = 3 * s * r * r;
        const float w2 = 3 * s * s * r;
        const float w3 = s * s * s;
        const TVector2<float> at { w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
            w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y };
        Place(*itemNode, at, slots.geometry.slotZOrder);
        Turn(*itemNode, s * spin);
        const float swell = 4 * s * (1 - s);
        Scale(*itemNode, 1 + bumpX * swell, 1 + bumpY * swell);
    }
    return duration > elapsed;
}

void ItemFlyToSlot::done(Tesk::ItemsSlots&, Tesk::ItemSlot& slot)
{
    // Only a landed unit counts as present, and only present units can be sent to merge.
    ++slot.present;
}

ItemFlyToSlot1stTime::ItemFlyToSlot1stTime(
    Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, Tesk::BeltPackItemNodePtr node)
    : ItemFlyToSlot(slot, RestingPoint(slots, slot), kFirstFlightSpeed, std::move(node))
{
}

void ItemFlyToSlot1stTime::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    // The base step has to stay, or the landed unit would never count as present.
    ItemFlyToSlot::done(slots, slot);
    const Vector3 home = slots.GetRestingPlace(slot);
    slots.AddParticles(slots.finishParticles, { home.x, home.y, home.z - 1 });
}

// Takes one landed unit out of the slot, so the caller must make sure that present is above 0.
ItemFlyToMerge::ItemFlyToMerge(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
    : Anima(slot, nullptr)
    , start(RestingPoint(slots, slot))
    , centre(slots.mergeCentre)
{
    slot.flags |= Tesk::ItemSlot::Merging;
    ++slot.mergeFlights;
    --slot.present;
    // The running count already holds this flight.
    const float earlier = static_cast<float>(slot.queued + slot.running - 1);
    // The first unit takes 0.8 to 1 s; with two earlier ones the time is divided by 2.6, giving
    // about 0.31 to 0.38 s.
    duration = RandomFloat(0.8f, 1.0f) / (kMergeSpeedUp * earlier + 1);
    const float dx = start.x - centre.x;
    const float dy = start.y - centre.y;
    radius = std::hypot(dx, dy);
    // A slot lying exactly on the centre has no direction, and the check avoids dividing by zero.
    if (radius > 0)
        direction = { dx / radius, dy / radius };
    spin = RandomFloat(2.5f, 3.5f) * kTwoPi;
    chainThreshold = RandomFloat(0.08f, 0.1f);
}

bool ItemFlyToMerge::update(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot, float dt)
{
    elapsed += dt;
    const float u = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Squaring makes the spiral start slowly. At half time c is 0.25, so a radius of 205 has
    // shrunk to 155 and the scale to about 0.94.
    const float c = u * u;
    const float angle = c * spin;
    const float r = radius * (1 - c) + kMergeEndRadius * c;
    const float scale = kMergeStartScale * (1 - c) + kMergeEndScale * c;
    if (itemNode) {
        const float ca = std::cos(angle);
        const float sa = std::sin(angle);
        const float dx = direction.x * r;
        const float dy = direction.y * r;
        Place(*itemNode, { centre.x + dx * ca - dy * sa, centre.y + dx * sa + dy * ca },
            slots.geometry.slotZOrder);
        Turn(*itemNode, angle);
        Scale(*itemNode, scale, scale);
    }
    // Once 8 to 10 percent of the flight is over, the next present unit is sent after it. The
    // threshold then moves out of reach, so each flight starts at most one other.
    if (u >= chainThreshold) {
        chainThreshold = kChainDone;
        if (slot.present > 0)
            new ItemFlyToMerge(slots, slot);
    }
    return u < 1;
}

void ItemFlyToMerge::done(Tesk::ItemsSlots& slots, Tesk::ItemSlot& slot)
{
    // Only the first unit to arrive sets off the particles.
    if (slots.mergedUnits == 0)
        slots.AddParticles(slots.mergedParticles,
            { slots.mergeCentre.x, slots.mergeCentre.y, slots.geometry.slotZOrder - 2 });
    if (--slot.mergeFlights == 0)
        slot.flags &= ~Tesk::ItemSlot::Merging;
    ++slot.queued;
    ++slots.mergedUnits;
    // The slot is finished only when every unit that ever appeared in it has arrived: with a total
    // of 3, the first two arrivals stop here.
    if (slot.queued != slot.total)
        return;
    --slots.mergeMembers;
    LocationRecord& record = GetBeltPackLocationRecord(GetBeltPackItem(slot.item).location);
    std::vector<BeltPackItemEntry>& list = record.LiveBeltPackItems;
    const int item = slot.item;
    // The last slot to finish adds the target to the pack its own item was in. This must come
    // before the erase below, which removes the entry that names the pack. With no target, the
    // items just disappear.
    if (slots.mergeMembers == 0 && slots.mergeTarget != -1) {
        const auto entry = std::find_if(
            list.begin(), list.end(), [item](const BeltPackItemEntry& e) { return e.item == item; });
        if (entry != list.end()) {
            const int target = slots.mergeTarget;
            AddBeltPackItem(record, entry->pack, target);
            if (const Tesk::BeltPackItemNodePtr& node = GetBeltPackItem(target).node)
                Place(*node, slots.mergeCentre, slots.geometry.slotZOrder);
        }
        slots.mergeTarget = -1;
    }
    std::erase_if(list, [item](const BeltPackItemEntry& e) { return e.item == item; });
}
