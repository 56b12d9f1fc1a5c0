#include "InventoryFixture.h"

#include "game/Inventory/ItemsSlots.h"

#include <cmath>

namespace {

using namespace Tesk;

class ItemsSlotsTest : public InventoryFixture {
protected:
    ItemsSlotsTest()
        : InventoryFixture("ItemsSlotsTest")
    {
        // 0 the lens (two pieces make it), 1 and 2 its halves, 3 the gear of 3 units, 4 a third
        // piece kind of a trio.
        AddItem("lens", "", 1);
        AddItem("lens_left", "lens", 1);
        AddItem("lens_right", "lens", 1);
        AddItem("gear", "", 3);
        std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
        items[1].child_index = items[2].child_index = 0;
        items[0].parent_count = 2;
    }

    static void AddItem(const std::string& id, const std::string& child, int count)
    {
        BeltPackItemInfo& info = GetBeltPackItems().emplace_back();
        info.id = id;
        info.child = child;
        info.count = count;
        info.location = "lighthouse";
        info.node = new BeltPackItemNode(static_cast<int>(GetBeltPackItems().size()) - 1, {}, nullptr);
    }

    // A slot of item whose units all rest in it.
    static ItemSlot& Resting(ItemsSlots& slots, int item, int units)
    {
        ItemSlot& slot = slots.AppendSlot(item, GetBeltPackItem(item).node);
        slot.present = slot.total = units;
        slot.itemNode->position = slots.GetRestingPlace(slot);
        return slot;
    }
};

TEST_F(ItemsSlotsTest, SlotsLieAlongTheFourOrientations)
{
    struct Case {
        int orientation;
        Vector3 first;
        Vector3 second;
    } cases[] = {
        { BeltPackGeometry::LToR, { 30, 30, -10 }, { 90, 30, -10 } },
        { BeltPackGeometry::RToL, { 270, 30, -10 }, { 210, 30, -10 } },
        { BeltPackGeometry::TToB, { 30, 30, -10 }, { 30, 90, -10 } },
        { BeltPackGeometry::BToT, { 30, 150, -10 }, { 30, 90, -10 } },
    };
    for (const Case& c : cases) {
        BeltPackGeometry geometry;
        geometry.orientation = c.orientation;
        ItemsSlots slots(geometry);
        slots.SetGeometry(100, 600, 300, 180);
        EXPECT_EQ(slots.PositionOfIndex(0), c.first) << c.orientation;
        EXPECT_EQ(slots.PositionOfIndex(1), c.second) << c.orientation;
        Resting(slots, 3, 1);
        EXPECT_EQ(
            slots.GetRestingPlace(slots.slots[0]), (Vector3(c.first.x + 100, c.first.y + 600, c.first.z)))
            << c.orientation;
    }
    // SlotsOffset moves the first centre; slot numbers beyond the slots give the zero vector.
    BeltPackGeometry geometry;
    geometry.slotWidth = 50;
    geometry.offsetX = 4;
    geometry.offsetY = -2;
    ItemsSlots slots(geometry);
    slots.SetGeometry(0, 0, 300, 60);
    EXPECT_EQ(slots.PositionOfIndex(2), (Vector3(129, 23, -10)));
    EXPECT_EQ(slots.GetSlotPosition(0), Vector3());
}

TEST_F(ItemsSlotsTest, HoverNeedsAPointerStrictlyWithinHalfASlot)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(0, 0, 300, 60);
    Resting(slots, 3, 1);
    Resting(slots, 0, 1);
    slots.mouseInside = true;
    struct Case {
        TVector2<float> pointer;
        int hovered;
    } cases[] = {
        { { 30, 30 }, 0 },
        { { 90, 40 }, 1 },
        { { 60, 30 }, -1 }, // exactly half a slot from both centres
        { { 120, 30 }, -1 }, // exactly half a slot from the second
        { { 119.5f, 30 }, 1 },
        { { 30, 59.9f }, 0 },
    };
    for (const Case& c : cases) {
        slots.pointer = c.pointer;
        slots.UpdateHover();
        EXPECT_EQ(slots.hoveredSlot, c.hovered) << c.pointer.x << ", " << c.pointer.y;
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ((slots.slots[s].flags & ItemSlot::Hovered) != 0, s == c.hovered);
    }
    // Animating, taken or empty slots are not hovered; nothing is while a unit is in the hand.
    slots.pointer = { 30, 30 };
    slots.slots[0].present = 0;
    slots.UpdateHover();
    EXPECT_EQ(slots.hoveredSlot, -1);
    slots.slots[0].present = 1;
    slots.SetTakenSlot(1);
    slots.UpdateHover();
    EXPECT_EQ(slots.hoveredSlot, -1);
    slots.SetTakenSlot(-1);
    slots.mouseInside = false;
    slots.UpdateHover();
    EXPECT_EQ(slots.hoveredSlot, -1);
}

TEST_F(ItemsSlotsTest, TakingAndPuttingBackMoveOneUnit)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(0, 0, 300, 60);
    ItemSlot& gears = Resting(slots, 3, 3);
    slots.SetTakenSlot(0);
    EXPECT_EQ(slots.takenSlot, 0);
    EXPECT_EQ(gears.present, 2);
    EXPECT_EQ(gears.total, 3);
    EXPECT_TRUE(slots.HasArrived(gears)); // in the hand
    slots.SetTakenSlot(0); // already taken: nothing
    EXPECT_EQ(gears.present, 2);

    // Put back where it rests: at once.
    slots.SetTakenSlot(-1);
    EXPECT_EQ(gears.present, 3);
    EXPECT_EQ(gears.flags & ItemSlot::Taken, 0);

    // Put back from elsewhere: it flies home and counts when it lands.
    slots.SetTakenSlot(0);
    gears.itemNode->position = { 500, 400, 0 };
    slots.SetTakenSlot(-1);
    EXPECT_EQ(gears.present, 2);
    EXPECT_EQ(gears.running, 1);
    slots.AdvanceSlots(0.1f); // 598 pixels at 2000 per second: 0.3 s
    EXPECT_EQ(gears.present, 2);
    slots.AdvanceSlots(0.1f);
    slots.AdvanceSlots(0.1f);
    EXPECT_EQ(gears.present, 3);
    EXPECT_EQ(gears.running, 0);
    EXPECT_TRUE(slots.HasArrived(gears));

    // A merging slot cannot be taken.
    gears.flags |= ItemSlot::Merging;
    slots.SetTakenSlot(0);
    EXPECT_EQ(slots.takenSlot, -1);
}

TEST_F(ItemsSlotsTest, PiecesMergeOnlyWhenEveryPieceRests)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(100, 600, 300, 60);
    Resting(slots, 1, 1);
    Resting(slots, 3, 2); // the gear, below its count of 3, is no piece anyway
    // The right half still flies in.
    ItemSlot& right = slots.AppendSlot(2, GetBeltPackItem(2).node);
    right.total = 1;
    EXPECT_FALSE(slots.CheckMerge());
    EXPECT_EQ(slots.mergeTarget, -1);

    right.present = 1;
    ASSERT_TRUE(slots.CheckMerge());
    EXPECT_EQ(slots.mergeTarget, 0);
    EXPECT_EQ(slots.mergeMembers, 2);
    // The centre lies between the two halves (slots 0 and 2), 100 pixels above them.
    EXPECT_EQ(slots.mergeCentre, (TVector2<float>(190, 530)));
    const ItemSlot& left = slots.slots[0];
    EXPECT_EQ(left.flags & ItemSlot::Merging, ItemSlot::Merging);
    EXPECT_EQ(left.present, 0);
    EXPECT_EQ(slots.slots[1].flags & ItemSlot::Merging, 0);
    EXPECT_FALSE(slots.CheckMerge()); // one merge at a time

    // The halves arrive: the lens is born once, in the pack of the halves, and the halves go.
    Record("lighthouse").LiveBeltPackItems = { { 0, 1, 1 }, { 0, 3, 2 }, { 0, 2, 1 } };
    for (int step = 0; step < 100; ++step) // each flight takes at most a second
        slots.AdvanceSlots(0.0101f);
    EXPECT_EQ(slots.mergeTarget, -1);
    EXPECT_EQ(Held("lighthouse"), (std::vector<std::string> { "0:gearx2", "0:lensx1" }));
    EXPECT_EQ(GetBeltPackItem(0).node->position, (Vector3(190, 530, -10)));
}

TEST_F(ItemsSlotsTest, APieceStackBelowItsCountOrPiecesInTwoPacksDoNotMerge)
{
    GetBeltPackItems()[1].count = 3;
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(0, 0, 300, 60);
    Resting(slots, 1, 2);
    Resting(slots, 2, 1);
    EXPECT_FALSE(slots.CheckMerge());

    // Two complete halves in two different packs: neither pack holds a whole set.
    GetBeltPackItems()[1].count = 1;
    ItemsSlots first { BeltPackGeometry() };
    ItemsSlots second { BeltPackGeometry() };
    Resting(first, 1, 1);
    Resting(second, 2, 1);
    EXPECT_FALSE(first.CheckMerge());
    EXPECT_FALSE(second.CheckMerge());
}

TEST_F(ItemsSlotsTest, TheHoveredItemGrowsTo115PercentIn75Milliseconds)
{
    ItemsSlots slots { BeltPackGeometry() };
    slots.SetGeometry(0, 0, 300, 60);
    ItemSlot& gear = Resting(slots, 3, 1);
    gear.scaleLink = new SGx2dScreenScale();
    slots.mouseInside = true;
    slots.pointer = { 30, 30 };
    slots.UpdateHover();
    const auto scale = [&] { return gear.scaleLink->scale.x; };
    slots.AdvanceSlots(0.05f);
    EXPECT_NEAR(scale(), 1.10f, 1e-5f);
    EXPECT_EQ(gear.positionNode->position.z, -11.0f); // in front of its neighbours
    slots.AdvanceSlots(0.025f);
    EXPECT_NEAR(scale(), 1.15f, 1e-5f);
    slots.AdvanceSlots(0.5f);
    EXPECT_EQ(scale(), 1.15f);

    slots.pointer = { 200, 30 };
    slots.UpdateHover();
    slots.AdvanceSlots(0.0375f);
    EXPECT_NEAR(scale(), 1.075f, 1e-5f);
    EXPECT_EQ(gear.positionNode->position.z, -10.0f);
    slots.AdvanceSlots(0.0375f);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
    slots.AdvanceSlots(1.0f);
    EXPECT_EQ(scale(), 1.0f);
}

} // namespace
