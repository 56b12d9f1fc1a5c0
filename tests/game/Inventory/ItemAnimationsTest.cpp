/*
 * Tests the movements that bring items into belt-pack slots and out of them: the pop-up of a new
 * unit, flights along a curve, and the spiral of pieces that merge into one item. Each test puts
 * nodes into slots, starts a movement, then steps time with AdvanceSlots and reads scale, angle
 * and position from the moving node, or parameters from the animation at the head of the slot's
 * list. Merging ties the slots together through mergeCentre, mergeMembers and mergedUnits.
 * Durations and spins of merging units come from the shared random engine, so its seed has to be
 * set before such a run for the results to repeat.
 */
#include "InventoryFixture.h"

#include "game/Inventory/ItemAnimations.h"
#include "velk/_tesk/scene/EngineRandom.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Tesk;

constexpr float kPi = std::numbers::pi_v<float>;

class ItemAnimationsTest : public InventoryFixture {
protected:
    ItemAnimationsTest()
        : InventoryFixture("ItemAnimationsTest")
    {
        // 0 the lens, made of 1 and 2, its halves of two units each.
        AddLighthouseItem("lens", 1);
        AddLighthouseItem("lens_left", 2);
        AddLighthouseItem("lens_right", 2);
        std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
        // The indices follow the order of the three calls above: both halves point to item 0 as
        // the thing they make, and item 0 counts two kinds of piece. Another item added before
        // them would shift these numbers.
        items[1].child_index = items[2].child_index = 0;
        items[0].parent_count = 2;
        EngineRandom().seed = 1;
    }
    // The random engine outlives the fixture, so the seed is put back for whichever test runs
    // next.
    ~ItemAnimationsTest() override { EngineRandom().seed = 1; }

    // The result of atan2 lies between -π and π: a whole turn reads as 0, and half a turn may come
    // out with either sign, which is why the half-turn checks compare the absolute value.
    static float Angle(const BeltPackItemNode& node) { return std::atan2(node.oriNode->s, node.oriNode->c); }
    static float Scale(const BeltPackItemNode& node) { return node.scaleNode->scale.x; }
    // Looks only at the head of the slot's list. The result is null when the list is empty or its
    // head is of another type, and the slot still owns what is returned.
    template <class A> static A* Head(const ItemSlot& slot)
    {
        return dynamic_cast<A*>(slot.animations.get());
    }
};

TEST_F(ItemAnimationsTest, ANewUnitPopsUpWhereItWasBornThenFliesIntoItsSlot)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(520, 670, 300, 60); // slot 0 rests at (550, 700)
    BeltPackItemNodePtr node = GetBeltPackItem(0).node;
    node->position = { 100, 100, -500 }; // 750 pixels from the slot
    ItemSlot& slot = slots.AppendSlot(0, node);
    slots.StartAppear(slot);
    ItemAppear* appear = Head<ItemAppear>(slot);
    ASSERT_NE(appear, nullptr);
    // A counted reference keeps the copy alive when the pop-up gives way to the flight; the raw
    // appear pointer must not be used after that change.
    BeltPackItemNodePtr copy = appear->itemNode;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, node);
    EXPECT_EQ(copy->position, (Vector3(100, 100, -500)));
    EXPECT_EQ(node->position, (Vector3(550, 700, -10))); // the slot's own node waits at home
    EXPECT_FLOAT_EQ(Scale(*copy), 0.1f);
    EXPECT_EQ(slot.total, 1);

    // Samples of the pop-up: one turn backwards while it grows to 1.5, then it settles to 1.
    struct Sample {
        // Each dt is a step, not a time since the start: the samples fall at 0.25 s and 0.65 s.
        // The first scale, 0.8, is half way from 0.1 to 1.5, and the second, 1.25, is half way
        // from 1.5 down to 1.
        float dt, scale, angle;
    } samples[] = { { 0.25f, 0.8f, kPi }, { 0.4f, 1.25f, 0 } };
    for (const Sample& s : samples) {
        slots.AdvanceSlots(s.dt);
        EXPECT_NEAR(Scale(*copy), s.scale, 1e-5f);
        EXPECT_NEAR(std::abs(Angle(*copy)), s.angle, 1e-5f);
        EXPECT_EQ(copy->position, (Vector3(100, 100, -500)));
    }
    // The steps now add up to 0.85 s, and the flight that follows begins at zero: two steps of
    // 0.125 s bring it exactly to the middle of its 0.5 s.
    slots.AdvanceSlots(0.2f);
    EXPECT_FLOAT_EQ(Scale(*copy), 1.0f);
    EXPECT_FLOAT_EQ(Angle(*copy), 0.0f);

    // The first flight carries the same copy: 750 pixels at 1500 per second, one turn to the right.
    auto* flight = Head<ItemFlyToSlot1stTime>(slot);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->itemNode, copy);
    EXPECT_FLOAT_EQ(flight->duration, 0.5f);
    EXPECT_FLOAT_EQ(flight->spin, 2 * kPi);
    EXPECT_EQ(slot.running, 1);
    // Eighths of a second are exact in binary, so four of them reach 0.5 without rounding and the
    // landing falls on the fourth step.
    slots.AdvanceSlots(0.125f);
    slots.AdvanceSlots(0.125f); // half way: half a turn, swollen by 3 × 0.5 + 0.25
    EXPECT_NEAR(std::abs(Angle(*copy)), kPi, 1e-4f);
    EXPECT_FLOAT_EQ(Scale(*copy), 2.75f);
    slots.AdvanceSlots(0.125f);
    // The unit counts as present only on landing, not at 0.375 s of 0.5 s.
    EXPECT_EQ(slot.present, 0);
    slots.AdvanceSlots(0.125f);
    EXPECT_EQ(slot.present, 1);
    EXPECT_EQ(slot.running, 0);
    EXPECT_EQ(copy->position, (Vector3(550, 700, -10)));
    EXPECT_FLOAT_EQ(Scale(*copy), 1.0f);
}

TEST_F(ItemAnimationsTest, FlightsTakeTheirLengthOverTheSpeedWithinATenthAndSevenTenthsOfASecond)
{
    struct Case {
        TVector2<float> from, to;
        float speed;
        // p1.x lies 0.3 of the length beside the start, towards the target: 12 + 300 = 312, or 600
        // - 120 = 480 to the left. In the sixth row 900 + 212 would pass the right edge, so it
        // stops at 1024. In the rows of 600 px and more, p2.y lies 0.4 of the length above the
        // target: 700 - 240 = 460.
        float duration, spin, p1x, p2y;
    } cases[] = {
        { { 12, 400 }, { 1012, 400 }, 2000, 0.5f, 2 * kPi, 312, 0 }, // 1000 px
        { { 600, 400 }, { 500, 400 }, 2000, 0.1f, 0, 570, 32 }, // 100 px: not 0.05 s, no spin
        { { 600, 400 }, { 200, 400 }, 2000, 0.2f, -2 * kPi, 480, 32 }, // to the left
        { { 500, 100 }, { 500, 700 }, 2000, 0.3f, 2 * kPi, 680, 460 }, // straight down
        { { 0, 0 }, { 1024, 768 }, 1000, 0.7f, 2 * kPi, 384, 256 }, // 1280 px: at most 0.7 s
        { { 900, 0 }, { 1000, 700 }, 2000, 0.35355f, 2 * kPi, 1024, 417.157f }, // swing kept on screen
        { { 550, 700 }, { 550, 700 }, 2000, 0.1f, 0, 550, 632 }, // length 0: 68 above the target
        { { 550, 100 }, { 550, 100 }, 2000, 0.1f, 0, 550, 0 }, // upper half: from the top edge
    };
    for (const Case& c : cases) {
        ItemSlot slot;
        BeltPackItemNodePtr node = new BeltPackItemNode(0, { c.from.x, c.from.y, 0 }, nullptr);
        const auto* flight = new ItemFlyToSlot(slot, c.to, c.speed, node); // owned by the slot
        const std::string label = std::to_string(c.from.x) + "," + std::to_string(c.from.y);
        EXPECT_NEAR(flight->duration, c.duration, 1e-4f) << label;
        EXPECT_FLOAT_EQ(flight->spin, c.spin) << label;
        EXPECT_NEAR(flight->p1.x, c.p1x, 1e-3f) << label;
        EXPECT_FLOAT_EQ(flight->p1.y, c.from.y) << label;
        EXPECT_NEAR(flight->p2.y, c.p2y, 1e-3f) << label;
        // The bump is added to the resting scale of 1 at the middle of the flight: 0.5 s gives
        // 1.75, hence the 2.75 of the first test, and 0.1 s gives 0.55.
        EXPECT_FLOAT_EQ(flight->bumpX, 3 * flight->duration + 0.25f) << label;
    }
}

TEST_F(ItemAnimationsTest, AFlightOfLengthZeroSwellsTo155AtItsMiddleAndLandsAfterATenth)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(520, 670, 300, 60);
    ItemSlot& slot = slots.AppendSlot(0, GetBeltPackItem(0).node);
    // Starting from the resting place makes the length zero, so the duration comes from the lower
    // limit of 0.1 s and not from the speed.
    slot.itemNode->position = slots.GetRestingPlace(slot);
    slot.total = 1;
    slots.StartFlyBack(slot);
    ASSERT_EQ(Head<ItemFlyToSlot>(slot)->itemNode, slot.itemNode); // a fly-back moves the slot's own node
    slots.AdvanceSlots(0.05f);
    EXPECT_FLOAT_EQ(Scale(*slot.itemNode), 1.55f);
    EXPECT_EQ(slot.present, 0);
    slots.AdvanceSlots(0.05f);
    EXPECT_EQ(slot.present, 1);
    EXPECT_FLOAT_EQ(Angle(*slot.itemNode), 0.0f);
}

TEST_F(ItemAnimationsTest, TheCopyOfAnAppearDrawsThroughTheSlotNodeButDoesNotFollowIt)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(0, 0, 300, 60);
    BeltPackItemNodePtr node = GetBeltPackItem(0).node;
    node->position = { 300, 300, 0 };
    ItemSlot& slot = slots.AppendSlot(0, node);
    slots.StartAppear(slot);
    const BeltPackItemNodePtr copy = Head<ItemAppear>(slot)->itemNode;
    EXPECT_EQ(copy->scaleNode->child, node->oriNode); // tint, sub-groups and animations show on it
    // The copy shares what hangs below the scale node but has a position of its own, so moving the
    // slot's node in mid-animation must leave it where it was.
    node->position = { 1, 2, 3 };
    slots.AdvanceSlots(0.1f);
    EXPECT_EQ(copy->position, (Vector3(300, 300, 0)));
}

// Two slots of two half-lens units each: the units spiral in one after the other, the lens is born
// once, at the centre, after the fourth arrives; the same seed gives the same flights.
TEST_F(ItemAnimationsTest, MergingTwoSlotsOfTwoUnitsBearsTheChildOnceAtTheCentre)
{
    const auto run = [&](std::vector<float>& durations) -> std::vector<int> {
        // Both runs have to start from the same seed, as the first one uses up draws.
        EngineRandom().seed = 1;
        // The second number is the item and the third its units; they agree with the slots filled
        // below, two units of each half.
        Record("lighthouse").LiveBeltPackItems = { { 0, 1, 2 }, { 0, 2, 2 } };
        ItemsSlots slots { BeltPackGeometry() };
        slots.SetGeometry(100, 600, 300, 60);
        for (int item : { 1, 2 }) {
            ItemSlot& slot = slots.AppendSlot(item, GetBeltPackItem(item).node);
            slot.present = slot.total = 2;
            slot.itemNode->position = slots.GetRestingPlace(slot);
        }
        // Mirror of the engine's draws for the two first flights: duration, turns, threshold.
        RandomGenerator twin(1);
        std::vector<float> expected;
        for (int i = 0; i < 2; ++i) {
            expected.push_back(RandomFloatInRange(twin, 0.8f, 1.0f));
            // The values of this draw and the next are dropped, but the draws must stay: they move
            // the generator on, and without them the second slot's expected duration would be
            // wrong.
            RandomFloatInRange(twin, 2.5f, 3.5f);
            RandomFloatInRange(twin, 0.08f, 0.1f);
        }
        EXPECT_TRUE(slots.CheckMerge());
        // The slots rest at x 130 and 190, y 630: the centre is their mean, 160, and 100 pixels
        // higher, 530.
        EXPECT_EQ(slots.mergeCentre, (TVector2<float>(160, 530)));
        for (int s = 0; s < 2; ++s) {
            const ItemSlot& slot = slots.slots[static_cast<std::size_t>(s)];
            const auto* first = Head<ItemFlyToMerge>(slot);
            if (first == nullptr) {
                ADD_FAILURE() << "slot " << s << " does not merge";
                continue;
            }
            EXPECT_FLOAT_EQ(first->duration, expected[static_cast<std::size_t>(s)]);
            EXPECT_GE(first->chainThreshold, 0.08f);
            EXPECT_LE(first->chainThreshold, 0.1f);
            EXPECT_EQ(slot.present, 1);
            EXPECT_EQ(slot.flags & ItemSlot::Merging, ItemSlot::Merging);
        }
        std::vector<int> lensBorn;
        const float dt = 0.01f;
        // The limit of 300 steps, 3 s of play, ends the loop even if the merge never finishes; the
        // checks after it then fail.
        for (int step = 0; step < 300 && slots.mergeMembers > 0; ++step) {
            slots.AdvanceSlots(dt);
            for (const ItemSlot& slot : slots.slots) {
                for (ItemSlot::Anima* a = slot.animations.get(); a != nullptr; a = a->next.get()) {
                    auto* flight = dynamic_cast<ItemFlyToMerge*>(a);
                    // New flights go to the head of the list, with the older one behind them. An
                    // elapsed time of 0 with two running picks out the second unit in the step it
                    // sets off, so each is recorded once.
                    if (flight != nullptr && flight->elapsed == 0 && slot.running == 2) {
                        // The second unit set off once the first passed its threshold, faster.
                        const auto* older = dynamic_cast<ItemFlyToMerge*>(flight->next.get());
                        if (older == nullptr) {
                            ADD_FAILURE() << "a second flight without a first";
                            continue;
                        }
                        // Once it has launched its follower, the older flight's threshold is
                        // raised to 3, beyond the whole of its duration, so it cannot launch
                        // another.
                        EXPECT_EQ(older->chainThreshold, 3.0f);
                        // The threshold is at most a tenth of the duration, and it is looked at
                        // once per step, so the launch may come up to one dt late.
                        EXPECT_LE(older->elapsed, older->duration * 0.1f + dt);
                        durations.push_back(flight->duration);
                    }
                }
            }
            lensBorn.push_back(static_cast<int>(Held("lighthouse").size()));
        }
        EXPECT_EQ(slots.mergeMembers, 0);
        EXPECT_EQ(slots.mergedUnits, 4);
        EXPECT_EQ(slots.mergeTarget, -1);
        EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:lensx1" }));
        EXPECT_EQ(GetBeltPackItem(0).node->position, (Vector3(160, 530, -10)));
        for (const ItemSlot& slot : slots.slots) {
            EXPECT_EQ(slot.queued, 2);
            EXPECT_EQ(slot.flags & ItemSlot::Merging, 0);
            EXPECT_EQ(slot.running, 0);
        }
        return lensBorn;
    };
    std::vector<float> first;
    std::vector<float> second;
    const std::vector<int> born = run(first);
    // Comparing the lists compares every step's count and the number of steps, so the two runs
    // must also finish on the same step.
    EXPECT_EQ(run(second), born);
    // One chained flight per slot is expected; with none recorded, the range checks below would
    // pass without testing anything.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
    for (float d : first) {
        // The second unit flies 1.8 times as fast as a first one drawn from 0.8 to 1 s, so it
        // takes about 0.44 to 0.56 s.
        EXPECT_GE(d, 0.8f / 1.8f);
        EXPECT_LE(d, 1.0f / 1.8f);
    }
}

TEST_F(ItemAnimationsTest, AMergingUnitSpiralsInAndEndsFivePixelsFromTheCentreAtScale015)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(100, 600, 300, 60);
    // StartMerge is called here without CheckMerge, so the centre has to be set by hand, and
    // beforehand: the flight takes its radius and direction from it.
    slots.mergeCentre = { 130, 530 }; // 100 above the slot
    ItemSlot& slot = slots.AppendSlot(1, GetBeltPackItem(1).node);
    slot.present = slot.total = 1;
    slot.itemNode->position = slots.GetRestingPlace(slot);
    slots.mergeMembers = 2; // the other half has not arrived: nothing is born yet
    slots.StartMerge(slot);
    auto* flight = Head<ItemFlyToMerge>(slot);
    ASSERT_NE(flight, nullptr);
    const BeltPackItemNodePtr copy = flight->itemNode;
    EXPECT_FLOAT_EQ(flight->radius, 100);
    EXPECT_EQ(flight->direction, (TVector2<float>(0, 1)));
    EXPECT_GE(flight->spin, 2.5f * 2 * kPi);
    EXPECT_LE(flight->spin, 3.5f * 2 * kPi);
    // The duration is random, so the steps below are measured by the flight's own value.
    const float duration = flight->duration;
    slots.AdvanceSlots(duration / 2);
    // A quarter of the way in (u² of 0.25): radius 76.25, scale 0.9375, turned by a quarter of the spin.
    const float dx = copy->position.x - 130;
    const float dy = copy->position.y - 530;
    EXPECT_NEAR(std::hypot(dx, dy), 76.25f, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(*copy), 0.9375f);
    EXPECT_EQ(slot.running, 1); // nothing left to chain
    // This step overshoots the end by half a duration; the copy must still stop at the final
    // radius and scale.
    slots.AdvanceSlots(duration);
    EXPECT_NEAR(std::hypot(copy->position.x - 130, copy->position.y - 530), 5, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(*copy), 0.15f);
    EXPECT_EQ(slot.queued, 1);
    EXPECT_EQ(slots.mergeMembers, 1);
    EXPECT_TRUE(Held("lighthouse").empty());
}

} // namespace
