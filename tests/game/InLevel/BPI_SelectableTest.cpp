/*
 * Checks how the item taken from a belt pack travels through the player's hand. Each frame, Update
 * compares the pack's taken item with what the selectable holds and with what the hand carries,
 * then picks up, lets go or sends back. Two small fakes play the pack and the hand. Effects are
 * spread over frames, so the number of Frame() calls between the checks matters.
 */
#include "game/InLevel/BPI_Selectable.h"

#include "game/Inventory/BeltPackItemInfo.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The belt packs' side: the carried item and the put-back.
struct FakePacks {
    Tesk::BeltPackItemNodePtr GetTakenItem() const { return taken; }
    void DropCarriedItems()
    {
        ++dropped;
        taken = nullptr;
    }
    Tesk::BeltPackItemNodePtr taken;
    int dropped = 0;
};

// The hand: takes a selectable only while it carries nothing.
struct FakeHand {
    Selectable* GetSelected() const { return carried; }
    bool Select(Selectable* selectable)
    {
        if (carried != nullptr) {
            return false;
        }
        carried = selectable;
        // OnSelect comes before GetNode, so the selectable knows it is selected when it is asked
        // for its picture.
        selectable->OnSelect();
        node = selectable->GetNode();
        return true;
    }
    void Deselect()
    {
        if (carried != nullptr) {
            carried->OnDeselect();
        }
        carried = nullptr;
        node = nullptr;
    }
    Selectable* carried = nullptr;
    Tesk::SGxNodePtr node;
};

class Other : public Selectable {
public:
    const std::string& GetName() const override { return name; }
    bool CanSelect(const SelectionPointerState&) override { return true; }
    float GetZ() override { return 1.0f; }
    std::string name = "study.gear";
};

// An item node of a new item-table entry with that id.
Tesk::BeltPackItemNodePtr MakeItem(const std::string& id)
{
    std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    // The table serves the whole process and keeps growing; the node refers to its entry by index,
    // here the last one.
    items.emplace_back().id = id;
    return new Tesk::BeltPackItemNode(static_cast<int>(items.size()) - 1, {}, new Tesk::SGxNode);
}

class BPI_SelectableTest : public ::testing::Test {
protected:
    void Frame() { selectable.Update(0.01f, packs, hand); }

    FakePacks packs;
    FakeHand hand;
    BPI_Selectable selectable;
};

TEST_F(BPI_SelectableTest, ATakenItemGoesIntoTheHandAndLeavesWithThePack)
{
    EXPECT_EQ(selectable.GetName(), "");
    packs.taken = MakeItem("bpi_key");
    Frame();
    EXPECT_EQ(hand.carried, &selectable);
    EXPECT_TRUE(selectable.IsSelected());
    EXPECT_EQ(selectable.GetName(), "BeltPack.bpi_key");
    EXPECT_EQ(hand.node, packs.taken->child) << "the hand shows the picture chain below the position";
    Frame();
    EXPECT_EQ(packs.dropped, 0);

    packs.taken = nullptr;
    // The pack has lost the item, so the selectable empties the hand and forgets the item in one
    // frame.
    Frame();
    EXPECT_EQ(hand.carried, nullptr);
    EXPECT_FALSE(selectable.IsSelected());
    EXPECT_EQ(selectable.GetItem(), nullptr);

    packs.taken = MakeItem("bpi_rope");
    Frame();
    EXPECT_EQ(selectable.GetName(), "BeltPack.bpi_rope") << "the name follows the new item";
}

TEST_F(BPI_SelectableTest, AHandAlreadyCarryingSendsTheItemBack)
{
    Other object;
    hand.carried = &object;
    packs.taken = MakeItem("bpi_coin");
    // The first frame takes the item on and is refused by the hand. The put-back follows in the
    // second, and the third sees that the pack has nothing taken.
    Frame();
    EXPECT_EQ(hand.carried, &object);
    EXPECT_EQ(packs.dropped, 0);
    Frame();
    EXPECT_EQ(packs.dropped, 1);
    Frame();
    EXPECT_EQ(selectable.GetItem(), nullptr);
    EXPECT_EQ(hand.carried, &object) << "the object the player carries stays in the hand";
}

TEST_F(BPI_SelectableTest, ADropOnNothingReturnsTheItemOnTheNextFrame)
{
    packs.taken = MakeItem("bpi_oil");
    Frame();
    // The selectable never looks at the manager; none is built here.
    alignas(std::max_align_t) unsigned char storage[64] = {};
    auto& manager = *reinterpret_cast<GameObj_SelectionManager*>(storage);
    Other target;
    selectable.DropOn(manager, &target);
    EXPECT_TRUE(selectable.IsSelected()) << "a target that took it decides";
    // This deselects the selectable, but the fake hand is not told and still points at it. The
    // next frame sends the item back, and the one after it clears the hand.
    selectable.DropOn(manager, nullptr);
    EXPECT_FALSE(selectable.IsSelected());
    Frame();
    EXPECT_EQ(packs.dropped, 1);
    Frame();
    EXPECT_EQ(hand.carried, nullptr) << "the hand that let it drop still held it";
    EXPECT_EQ(selectable.GetItem(), nullptr);
    EXPECT_EQ(selectable.GetExtraName(), "");
}

} // namespace
