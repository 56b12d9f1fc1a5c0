/*
 * Checks how objects on a board are hit, hovered, clicked, carried, dropped and dragged with the
 * pointer. The manager picks a target among its registered probes, while the hand holds the one
 * object being carried and can be shared by several managers. Probes write the calls they receive
 * into one journal, so a test can compare the exact order of calls across objects. Hover has to be
 * updated after a probe or the pointer changes, since releases act on what was hovered last.
 */
#include "game/GAME/GameObj_SelectionManager.h"

#include "game/GAME/Selected_Obj.h"
#include "game/GameObjects/Selectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A selectable that writes every call it gets into a shared journal ("<name>.<call>").
class Probe : public Selectable {
public:
    Probe(std::string name, float z, std::vector<std::string>& journal)
        : name(std::move(name))
        , z(z)
        , journal(journal)
    {
    }

    const std::string& GetName() const override { return name; }
    bool OnClick(GameObj_SelectionManager&, int button) override
    {
        journal.push_back(name + ".click" + std::to_string(button));
        // The manager reads this as whether the click was taken; while something is carried, it
        // also decides if the drop gets a target.
        return takesClick;
    }
    bool CanSelect(const SelectionPointerState& state) override
    {
        // Any point with non-negative coordinates will do, so tests move the pointer off a probe
        // by clearing under instead of working with shapes. The pointer position after a Reset is
        // negative and therefore misses every probe.
        return state.x >= 0 && state.y >= 0 && under;
    }
    float GetZ() override { return z; }
    Position GetPos() override { return { 0, 0, z }; }
    bool TryApplyItem(const std::string& item, const SelectionPointerState&) override
    {
        // accepts is empty unless a test sets it, so by default no named item can be applied.
        return item == accepts;
    }
    Tesk::SGxNodePtr GetNode() override { return node; }
    void MouseEnter(GameObj_SelectionManager&) override { journal.push_back(name + ".enter"); }
    void MouseLeave(GameObj_SelectionManager&, bool) override { journal.push_back(name + ".leave"); }
    void OnSelect() override { journal.push_back(name + ".select"); }
    void OnDeselect() override { journal.push_back(name + ".deselect"); }
    void DropOn(GameObj_SelectionManager&, Selectable* target) override
    {
        journal.push_back(name + ".drop:" + (target != nullptr ? target->GetName() : "null"));
    }
    std::string GetCapturedName() override { return captured; }
    void MoveBy(float dx, float dy) override
    {
        // The casts cut off fractions, so steps have to be whole numbers to show up exactly in the
        // journal.
        journal.push_back(name + ".move:" + std::to_string(int(dx)) + "," + std::to_string(int(dy)));
    }

    std::string name;
    float z;
    bool under = true;
    bool takesClick = true;
    std::string accepts;
    std::string captured;
    // Each probe has a node of its own, which lets a test tell whose node the hand draws.
    Tesk::SGxNodePtr node { new Tesk::SGxVecGroup };
    std::vector<std::string>& journal;
};

class GameObj_SelectionManagerTest : public ::testing::Test {
protected:
    GameObj_SelectionManagerTest()
    {
        // Every test starts with an empty hand, an enabled manager and a pointer at a point where
        // probes can be hit.
        manager.AttachToHand(&hand);
        manager.SetEnabled(true);
        manager.MouseMove(100, 100);
    }

    Probe& Add(const std::string& name, float z)
    {
        // The manager is given raw pointers. Holding the probes through unique_ptr keeps their
        // addresses fixed when the vector grows.
        probes.push_back(std::make_unique<Probe>(name, z, journal));
        manager.AddSelectable(probes.back().get());
        return *probes.back();
    }
    // The hover step of a board, then the journal from here on.
    void Hover()
    {
        manager.UpdateHover();
        journal.clear();
    }

    // The order of these members matters on destruction: the manager goes first, then the hand,
    // then the probes they point to, and last the journal the probes refer to.
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Probe>> probes;
    Selected_Obj hand;
    GameObj_SelectionManager manager;
};

TEST_F(GameObj_SelectionManagerTest, TheSmallestZUnderThePointerWinsAndEqualZGoesToTheFirstRegistered)
{
    struct Case {
        std::vector<float> zs; // registered in this order
        int expected; // index of the hit
    };
    // In { 7, 1, 1, 4 } the two ones tie for the smallest z and the earlier of them, index 1, is
    // the hit; in { 3, 3, 3 } it is index 0.
    for (const Case& c :
        { Case { { 5, 2 }, 1 }, Case { { 2, 5 }, 0 }, Case { { 3, 3, 3 }, 0 }, Case { { 7, 1, 1, 4 }, 1 } }) {
        GameObj_SelectionManager board;
        std::vector<std::unique_ptr<Probe>> list;
        for (std::size_t i = 0; i < c.zs.size(); ++i) {
            list.push_back(std::make_unique<Probe>("p" + std::to_string(i), c.zs[i], journal));
            board.AddSelectable(list.back().get());
        }
        board.MouseMove(1, 1);
        EXPECT_EQ(board.HitTest(), list[static_cast<std::size_t>(c.expected)].get());
    }
    Probe& front = Add("front", 1);
    front.under = false;
    Add("back", 9);
    EXPECT_EQ(manager.HitTest()->GetName(), "back"); // what the pointer misses is never hit
}

TEST_F(GameObj_SelectionManagerTest, ReleasesGiveClicksOnlyWhereThePressBegan)
{
    Probe& a = Add("a", 1);
    Probe& b = Add("b", 2);
    Hover();

    // Press and release on a: a click.
    manager.MouseDown();
    EXPECT_TRUE(manager.MouseUp(100, 100, 0));
    EXPECT_EQ(journal, (std::vector<std::string> { "a.click0" }));

    // Press on a, move to b, release: nothing.
    journal.clear();
    manager.MouseDown();
    // Taking a away leaves b as the hit. The release then finds b hovered but a pressed, so
    // neither is clicked and only the hover calls are logged.
    a.under = false;
    manager.UpdateHover();
    EXPECT_FALSE(manager.MouseUp(100, 100, 0));
    EXPECT_EQ(journal, (std::vector<std::string> { "a.leave", "b.enter" }));

    // A release without a press clicks what is hovered; nothing hovered, nothing clicked.
    journal.clear();
    // The release before this one used up the press, although it gave no click.
    EXPECT_TRUE(manager.MouseUp(100, 100, 0));
    b.under = false;
    manager.UpdateHover();
    EXPECT_FALSE(manager.MouseUp(100, 100, 0));
    EXPECT_EQ(journal, (std::vector<std::string> { "b.click0", "b.leave" }));
}

TEST_F(GameObj_SelectionManagerTest, CarriedThingsAreDroppedOnTargetsThatTakeThemAndNeverHitThemselves)
{
    Probe& key = Add("key", 1);
    Probe& lock = Add("lock", 5);
    lock.accepts = "key";
    manager.SelectObject(&key);
    EXPECT_EQ(hand.GetSelected(), &key);
    EXPECT_EQ(manager.HitTest(), &lock); // the carried key lies in front, yet is not hit

    manager.UpdateHover();
    // Set by the hover step, because the lock under the pointer accepts the name of the carried
    // key.
    EXPECT_TRUE(hand.mApply);
    journal.clear();
    // The lock is clicked first, and as it takes the click the key is dropped on it. No press is
    // needed while carrying.
    EXPECT_TRUE(manager.MouseUp(100, 100, 0));
    EXPECT_EQ(journal, (std::vector<std::string> { "lock.click0", "key.drop:lock" }));

    // A target that refuses the click gets a drop on nothing; over nothing likewise.
    journal.clear();
    // The probe's DropOn only writes to the journal, so the key is still carried and can be
    // dropped again by the next two releases.
    lock.takesClick = false;
    EXPECT_TRUE(manager.MouseUp(100, 100, 0));
    lock.under = false;
    EXPECT_TRUE(manager.MouseUp(100, 100, 0));
    EXPECT_EQ(journal, (std::vector<std::string> { "lock.click0", "key.drop:null", "key.drop:null" }));
}

TEST_F(GameObj_SelectionManagerTest, ARightReleaseWhileCarryingDropsFirstAndActsAsAPlainClick)
{
    Probe& item = Add("item", 3);
    Add("shelf", 4);
    manager.SelectObject(&item);
    // Once let go, the item could be hit again, and its z of 3 would put it in front of the shelf
    // at 4.
    item.under = false;
    Hover();
    EXPECT_TRUE(manager.MouseUp(100, 100, 1));
    EXPECT_EQ(journal, (std::vector<std::string> { "item.deselect", "shelf.click1" }));
    EXPECT_EQ(hand.GetSelected(), nullptr);
}

TEST_F(GameObj_SelectionManagerTest, SetDeselectDropsByNameAndAnEmptyNameDropsAnything)
{
    Probe& key = Add("key", 1);
    struct Case {
        const char* name;
        bool dropped;
    };
    for (const Case& c : { Case { "other", false }, Case { "key", true }, Case { "", true } }) {
        // Empties the hand so that each case starts from picking up the key, whatever the case
        // before left behind.
        hand.Deselect();
        manager.SelectObject(&key);
        Send(GameEvent_SetDeselect { 0, c.name });
        EXPECT_EQ(hand.GetSelected() == nullptr, c.dropped) << c.name;
    }
}

TEST_F(GameObj_SelectionManagerTest, AResetMovesThePointerOffTheBoardUntilTheNextMove)
{
    Add("a", 1);
    Hover();
    // The leave call comes from the reset itself, with no further hover step.
    manager.Reset();
    EXPECT_EQ(journal, (std::vector<std::string> { "a.leave" }));
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_EQ(manager.GetState().x, -10);
    EXPECT_EQ(manager.GetState().y, -10);
    EXPECT_EQ(manager.HitTest(), nullptr);
    manager.MouseMove(5, 5);
    EXPECT_NE(manager.HitTest(), nullptr);
}

TEST_F(GameObj_SelectionManagerTest, SelectByNameGoesThroughEnabledControllersOnly)
{
    Add("key", 1);
    // A second manager on the same hand, as the hand looks names up through the managers attached
    // to it.
    GameObj_SelectionManager belt;
    belt.AttachToHand(&hand);
    Probe coin("coin", 1, journal);
    belt.AddSelectable(&coin);

    EXPECT_FALSE(hand.SelectByName("coin")); // the belt's controller is not enabled
    EXPECT_TRUE(hand.SelectByName("key"));
    belt.SetEnabled(true);
    // Select refuses when the hand is full, whereas SelectByName swaps the carried object for the
    // new one.
    EXPECT_FALSE(hand.Select(&coin)); // something is carried already
    EXPECT_TRUE(hand.SelectByName("coin")); // drops the key first
    EXPECT_EQ(hand.GetSelected(), &coin);
    // The name is looked up before anything is let go, so a failed search leaves the coin in the
    // hand.
    EXPECT_FALSE(hand.SelectByName("nobody"));
    EXPECT_EQ(hand.GetSelected(), &coin);
    EXPECT_EQ(journal, (std::vector<std::string> { "key.select", "key.deselect", "coin.select" }));
    EXPECT_EQ(hand.MakeDrawNode()->child, coin.node);
    hand.mVisible = false;
    EXPECT_EQ(hand.MakeDrawNode()->visibility, 0.0f);
}

TEST_F(GameObj_SelectionManagerTest, RemovingForgetsHoverAndPressAndTheHandLetsGoOfItsControllers)
{
    Add("a", 1);
    Hover();
    manager.MouseDown();
    // The probe is hovered and pressed at this point. Removal sends it a leave and clears both, so
    // the release below has nothing to click.
    EXPECT_TRUE(manager.RemoveSelectable("a"));
    EXPECT_FALSE(manager.RemoveSelectable("a"));
    EXPECT_EQ(journal, (std::vector<std::string> { "a.leave" }));
    EXPECT_FALSE(manager.MouseUp(100, 100, 0));

    GameObj_SelectionManager popup;
    {
        // The hand dies before the manager it is attached to, which must not be left with a
        // pointer to it.
        Selected_Obj shortLived;
        popup.AttachToHand(&shortLived);
    }
    EXPECT_EQ(popup.GetHand(), nullptr);
}

TEST_F(GameObj_SelectionManagerTest, RestoreCapturesDropsEachCapturerOnWhatItHeld)
{
    Probe& net = Add("net", 2);
    Add("fish", 4);
    net.captured = "fish";
    // Its captured name matches no registered object, so it is passed over without even a select
    // call.
    Probe& stray = Add("stray", 6);
    stray.captured = "nobody";
    manager.RestoreCaptures();
    EXPECT_EQ(journal, (std::vector<std::string> { "net.select", "net.drop:fish" }));
}

TEST_F(GameObj_SelectionManagerTest, DragsMoveThePressedByEachStepAndCarryThePointerAlong)
{
    Add("piece", 2);
    manager.SetOffset(10, 0);
    // The offset is added to the pointer: 90 + 10 = 100.
    manager.MouseMove(90, 100); // board point (100, 100)
    Hover();
    manager.MouseDown();
    // Each step is measured from the previous pointer position, not from the press: 95 - 90 = 5
    // and 97 - 100 = -3, then 0 and 90 - 97 = -7. The state ends at 95 + 10 = 105.
    manager.MouseDrag(95, 97);
    manager.MouseDrag(95, 90);
    EXPECT_EQ(journal, (std::vector<std::string> { "piece.move:5,-3", "piece.move:0,-7" }));
    EXPECT_EQ(manager.GetState().x, 105.0f);
    EXPECT_EQ(manager.GetState().y, 90.0f);
}

TEST_F(GameObj_SelectionManagerTest, NamesFindTheFirstRegisteredOfThatNameUntilItIsRemoved)
{
    Probe& back = Add("twin", 2);
    Probe& front = Add("twin", 8); // larger z: first in the registration order
    Probe& single = Add("single", 4);
    // Lookup and removal by name both take the twin with z 8 first, so removing it uncovers the
    // one with z 2, and a second removal leaves none.
    EXPECT_EQ(manager.FindByName("twin"), &front);
    EXPECT_EQ(manager.FindByName("single"), &single);
    EXPECT_EQ(manager.FindByName("none"), nullptr);
    EXPECT_TRUE(manager.RemoveSelectable("twin"));
    EXPECT_EQ(manager.FindByName("twin"), &back);
    EXPECT_TRUE(manager.RemoveSelectable("twin"));
    EXPECT_EQ(manager.FindByName("twin"), nullptr);
    Add("twin", 1);
    EXPECT_NE(manager.FindByName("twin"), nullptr);
}

} // namespace
