/*
 * Builds small widget trees under a manager and checks their sorting, ticking, drawing, hit
 * testing, invalidation and removal. The probes write what happens to them into one log shared
 * through the fixture, so comparing the log checks the order of the calls as well as their number.
 * Tests clear the log after the setup and before the step they look at. The tree links widgets by
 * plain pointers, while the fixture or the test body owns nearly all of them; the tests of removal
 * and destruction check that these links are cut in time.
 */
#include "velk/framework/widgets/WidgetContainer.h"

#include "WidgetProbe.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTests::Probe;

class WidgetContainerTest : public ::testing::Test {
protected:
    // Window and logical picture have the same size, so mouse points map one to one.
    WidgetContainerTest() { manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 }); }

    // The order is set before the widget joins a parent, because AddChild picks the place from it.
    Probe& Make(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10, int order = 0)
    {
        // Each probe is allocated on its own, so the returned references and the tree's pointers
        // stay valid when the vector grows.
        widgets.push_back(std::make_unique<Probe>(log, name, x, y, w, h));
        widgets.back()->mOrder = order;
        return *widgets.back();
    }

    // The ids of node's children, bottom first.
    static std::vector<int> Ids(const Fw::WidgetContainer& node)
    {
        std::vector<int> ids;
        for (Fw::Widget* w = node.FirstChild(); w; w = node.NextChild(w))
            ids.push_back(w->mId);
        return ids;
    }

    // Clears the log first, so that afterwards it holds the events of this one tick only.
    void Tick()
    {
        log.clear();
        manager.TickWidgets();
    }

    // Declared first and so destroyed last: the probes are handed this log and must not outlive
    // it.
    std::vector<std::string> log;
    Fw::WidgetManager manager { nullptr };
    std::vector<std::unique_ptr<Probe>> widgets; // destroyed before the manager
};

TEST_F(WidgetContainerTest, ChildrenStaySortedByOrderAndMovesKeepTheOrderValues)
{
    Probe& a = Make("a", 0, 0, 10, 10, 0);
    Probe& b = Make("b", 0, 0, 10, 10, 5);
    Probe& c = Make("c", 0, 0, 10, 10, 0);
    a.mId = 1;
    b.mId = 2;
    c.mId = 3;
    manager.AddChild(&a);
    manager.AddChild(&b);
    manager.AddChild(&c);
    // a and c share order 0 and keep the order they were added in; b has order 5 and stays above
    // them although it was added before c.
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 }));

    log.clear();
    manager.MoveChildToBack(&c);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 3, 1, 2 }));
    // Only the child that moved is told, not the sibling it passed.
    EXPECT_EQ(log, (std::vector<std::string> { "c zorder" }));
    manager.MoveChildToFront(&c);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 })) << "the front of its order, below order 5";
    manager.MoveChildToFront(&b);
    // b is alone in order 5, so it is at the front already.
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 }));
    manager.MoveChildBehind(&c, &a);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 3, 1, 2 }));
    manager.MoveChildInFrontOf(&c, &a);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 }));
    manager.MoveChildInFrontOf(&c, &b);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 })) << "order 0 never goes above order 5";
    manager.MoveChildBehind(&b, &a);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 })) << "order 5 never goes below order 0";

    EXPECT_TRUE(manager.IsDrawnBefore(&a, &b));
    EXPECT_FALSE(manager.IsDrawnBefore(&b, &a));
    Probe& stranger = Make("x");
    // A widget outside the tree is drawn before nothing, even though a is in the tree.
    EXPECT_FALSE(manager.IsDrawnBefore(&stranger, &a));
    manager.MoveChildToFront(&stranger);
    EXPECT_EQ(Ids(manager), (std::vector<int> { 1, 3, 2 })) << "not a child: nothing moves";
}

TEST_F(WidgetContainerTest, FindChildByIdSearchesDepthFirstAndIsDrawnBeforeFollowsIt)
{
    Probe& a = Make("a");
    Probe& inner = Make("inner");
    Probe& b = Make("b");
    a.mId = 1;
    inner.mId = 7;
    b.mId = 7;
    manager.AddChild(&a);
    a.AddChild(&inner);
    manager.AddChild(&b);
    // inner and b both have id 7. The search goes through a's subtree before it reaches b, so
    // inner wins.
    EXPECT_EQ(manager.FindChildById(7), &inner);
    EXPECT_EQ(manager.FindChildById(99), nullptr);
    EXPECT_TRUE(manager.IsDrawnBefore(&inner, &b));
    // A parent is drawn before its own children, so it counts as the earlier one.
    EXPECT_TRUE(manager.IsDrawnBefore(&a, &inner));
}

TEST_F(WidgetContainerTest, ChildRemovedOrMovedDuringItsOwnTickDoesNotMakeASiblingMissItsTick)
{
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& c = Make("c");
    Probe& d = Make("d");
    for (Probe* p : { &a, &b, &c, &d })
        manager.AddChild(p);
    // b takes itself out of the list while the walk stands on it; the walk must still find c.
    b.onTick = [&] { manager.RemoveChild(&b); };
    // c jumps to a place the walk has already passed, and d must still get its tick.
    c.onTick = [&] { manager.MoveChildToBack(&c); };
    Tick();
    EXPECT_EQ(
        log, (std::vector<std::string> { "a tick", "b tick", "b detached", "c tick", "c zorder", "d tick" }));

    // A child moved to the front during its tick is met again, but ticks once per manager tick.
    b.onTick = nullptr;
    // The list is now c, a, d. The move makes it a, d, c, so the walk reaches c a second time at
    // the end.
    c.onTick = [&] { manager.MoveChildToFront(&c); };
    Tick();
    EXPECT_EQ(log, (std::vector<std::string> { "c tick", "c zorder", "a tick", "d tick" }));
    // One tick from each of the two manager ticks; meeting c again added none.
    EXPECT_EQ(c.mTickCount, 2);
}

TEST_F(WidgetContainerTest, ModeFlagsOfANodeApplyToItsSubtree)
{
    Probe& parent = Make("parent");
    Probe& child = Make("child");
    manager.AddChild(&parent);
    parent.AddChild(&child);
    TestSupport::RecordingRender render({ 0, 0, 1024, 768 });

    // Taken from the parent alone, yet the child neither ticks nor advances either.
    parent.mFlagsRemove = Fw::WidgetFlagTick;
    Tick();
    manager.AdvanceWidgets(1);
    EXPECT_TRUE(log.empty());

    // This assignment replaces the earlier removal, so ticking is back and only drawing is taken
    // away. The child adds the draw flag again for itself and is therefore drawn under a parent
    // that is not.
    parent.mFlagsRemove = Fw::WidgetFlagDraw;
    child.mFlagsAdd = Fw::WidgetFlagDraw | Fw::WidgetFlagDirty;
    Tick();
    EXPECT_EQ(log, (std::vector<std::string> { "parent tick", "child tick" }));
    EXPECT_TRUE(child.mDirty);
    log.clear();
    {
        Graphics g(&render);
        manager.DrawWidgets(g);
    }
    EXPECT_EQ(log, (std::vector<std::string> { "child draw" }));
    EXPECT_FALSE(child.mDirty) << "drawing clears it";

    // Outside the walk of a manager nothing ticks.
    Probe& loose = Make("loose");
    Fw::ModeFlagsRecord record { Fw::WidgetManager::kDefaultModeFlags, 0, true };
    log.clear();
    loose.TickTree(record);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetContainerTest, DrawWalkTranslatesClipsAndSkipsHiddenChildren)
{
    // Fills a small square at its own origin, so each widget drawn leaves one render call that
    // shows its translation and its clip.
    class Filler : public Probe {
    public:
        using Probe::Probe;
        void Draw(Graphics& g) override { g.FillRect(0, 0, 4, 4); }
    };
    auto outer = std::make_unique<Filler>(log, "outer", 100, 50, 40, 30);
    auto inner = std::make_unique<Filler>(log, "inner", 5, 6, 10, 10);
    auto hidden = std::make_unique<Filler>(log, "hidden", 0, 0, 10, 10);
    hidden->mVisible = false;
    manager.AddChild(outer.get());
    outer->AddChild(inner.get());
    outer->AddChild(hidden.get());
    TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
    {
        Graphics g(&render);
        manager.DrawWidgets(g);
    }
    // The hidden child left no call. The outer widget comes first, since parents are drawn before
    // their children.
    ASSERT_EQ(render.calls.size(), 2u);
    EXPECT_FLOAT_EQ(render.calls[0].Target(0).x, 100);
    EXPECT_FLOAT_EQ(render.calls[0].Target(0).y, 50);
    // The clip lists left, right, top, bottom: 100 to 100 + 40 and 50 to 50 + 30.
    EXPECT_EQ(render.calls[0].clip, (TestSupport::RecordingRender::Clip { 100, 140, 50, 80 }));
    // The places add up: 100 + 5 across and 50 + 6 down.
    EXPECT_FLOAT_EQ(render.calls[1].Target(0).x, 105);
    EXPECT_FLOAT_EQ(render.calls[1].Target(0).y, 56);
    EXPECT_EQ(render.calls[1].clip, (TestSupport::RecordingRender::Clip { 105, 115, 56, 66 }));

    // Without the clip bit (or with mClipToBounds cleared) only the screen clips.
    manager.mModeFlags &= ~Fw::WidgetFlagClip;
    render.calls.clear();
    {
        Graphics g(&render);
        manager.DrawWidgets(g);
    }
    ASSERT_EQ(render.calls.size(), 2u);
    EXPECT_EQ(render.calls[1].clip, (TestSupport::RecordingRender::Clip { 0, 1024, 0, 768 }));
}

TEST_F(WidgetContainerTest, HitTestFindsTheTopmostVisibleOpaqueHitTestableWidget)
{
    Probe& back = Make("back", 0, 0, 100, 100);
    Probe& panel = Make("panel", 10, 10, 50, 50);
    Probe& button = Make("button", 5, 5, 10, 10);
    Probe& glass = Make("glass", 0, 0, 100, 100);
    back.mId = 1;
    panel.mId = 2;
    button.mId = 3;
    manager.AddChild(&back);
    manager.AddChild(&panel);
    panel.AddChild(&button);
    manager.AddChild(&glass);
    // The glass is the topmost widget and covers all the others, so without this it would take
    // every hit inside its bounds.
    glass.opaque = false;

    struct Case {
        int x, y;
        int id;
        int localX, localY;
    };
    const Case cases[] = {
        { 16, 17, 3, 1, 2 }, // the button inside the panel, through the see-through glass
        { 30, 30, 2, 20, 20 },
        { 80, 80, 1, 80, 80 },
        { 200, 200, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        int lx = 0;
        int ly = 0;
        Fw::Widget* w = manager.GetWidgetAt(c.x, c.y, lx, ly);
        // Id 0 stands for no widget. The assertion ends the test on a mismatch, before local
        // points of the wrong widget are compared.
        ASSERT_EQ(w ? w->mId : 0, c.id) << c.x << "," << c.y;
        if (w) {
            EXPECT_EQ(lx, c.localX);
            EXPECT_EQ(ly, c.localY);
        }
    }

    int lx = 0;
    int ly = 0;
    panel.mHitTestable = false;
    EXPECT_EQ(manager.GetWidgetAt(30, 30, lx, ly), &back) << "the panel itself lets the hit through";
    EXPECT_EQ(manager.GetWidgetAt(16, 17, lx, ly), &button) << "its children still count";
    button.mVisible = false;
    EXPECT_EQ(manager.GetWidgetAt(16, 17, lx, ly), &back);
    button.mVisible = true;
    panel.mFlagsRemove = Fw::WidgetFlagMouse;
    EXPECT_EQ(manager.GetWidgetAt(16, 17, lx, ly), &back) << "no mouse flag: the subtree is not searched";
    panel.mFlagsRemove = 0;
    button.SetDisabled(true);
    // The result is null and not the panel or back, so a click on a disabled button does not fall
    // through to what lies behind it.
    EXPECT_EQ(manager.GetWidgetAt(16, 17, lx, ly), nullptr)
        << "a disabled widget takes the hit and ignores it";
    // This search reports disabled widgets as well, which tells a disabled widget from an empty
    // place.
    EXPECT_EQ(manager.FindAnyWidgetAt(16, 17, lx, ly), &button);
    button.SetDisabled(false);

    // Insets shrink the hit rectangle.
    back.mInsets.left = 90;
    // The hit area of back now starts at x 90, so 80 misses it; the panel ends at 60 and the glass
    // lets the point through.
    EXPECT_EQ(manager.GetWidgetAt(80, 80, lx, ly), nullptr);
}

TEST_F(WidgetContainerTest, WidgetsBelowTheModalBaseTakeTheBelowModalFlags)
{
    Probe& screen = Make("screen", 0, 0, 100, 100);
    Probe& dialog = Make("dialog", 20, 20, 20, 20);
    manager.AddChild(&screen);
    manager.AddChild(&dialog);
    manager.mModalBase = &dialog;
    manager.mBelowModalRemove = Fw::WidgetFlagMouse | Fw::WidgetFlagKeyboard | Fw::WidgetFlagTick;
    int lx = 0;
    int ly = 0;
    EXPECT_EQ(manager.GetWidgetAt(25, 25, lx, ly), &dialog);
    // The point lies on the screen widget only, and that one is below the modal base and has lost
    // its mouse flag.
    EXPECT_EQ(manager.GetWidgetAt(5, 5, lx, ly), nullptr);
    Tick();
    EXPECT_EQ(log, (std::vector<std::string> { "dialog tick" }));

    manager.RemoveChild(&dialog);
    EXPECT_EQ(manager.mModalBase, nullptr) << "a modal base that leaves the tree is forgotten";
    // mBelowModalRemove is still set, but without a modal base it applies to nothing.
    EXPECT_EQ(manager.GetWidgetAt(5, 5, lx, ly), &screen);
}

TEST_F(WidgetContainerTest, InvalidationReachesTheSiblingsItOverlaps)
{
    Probe& floor = Make("floor", 0, 0, 100, 100);
    Probe& item = Make("item", 10, 10, 20, 20);
    Probe& above = Make("above", 25, 25, 20, 20);
    Probe& apart = Make("apart", 60, 60, 10, 10);
    for (Probe* p : { &floor, &item, &above, &apart })
        manager.AddChild(p);
    // Resets these four only; the solid widget added later has to be reset by hand.
    const auto clean = [&] {
        for (Probe* p : { &floor, &item, &above, &apart })
            p->mDirty = false;
    };
    // One digit per widget in the order floor, item, above, apart.
    const auto dirty = [&] {
        std::string names;
        for (Probe* p : { &floor, &item, &above, &apart })
            names += p->mDirty ? "1" : "0";
        return names;
    };

    clean();
    item.Invalidate();
    // The item covers 10 to 29 and above starts at 25, so they overlap. The opaque item hides the
    // floor behind it, which stays clean.
    EXPECT_EQ(dirty(), "0110") << "the widget and the one drawn over it";

    clean();
    item.mTranslucent = true;
    item.Invalidate();
    // apart does not touch the item. It is dirty because it lies on the floor, which is redrawn.
    EXPECT_EQ(dirty(), "1111") << "translucent: the floor below is redrawn, and so is all that lies on it";

    clean();
    floor.mSeeThrough = true;
    Probe& solid = Make("solid", 5, 5, 40, 40);
    // Set before AddChild, so the solid widget goes in below the widgets of order 0, the floor
    // among them.
    solid.mOrder = -1;
    manager.AddChild(&solid);
    floor.mOrder = -2;
    // Changing mOrder does not move a widget that is already in the list; this call puts the floor
    // below the solid widget.
    manager.MoveChildToBack(&floor);
    clean();
    solid.mDirty = false;
    item.InvalidateFull();
    // The item is still translucent, but the solid widget spans 5 to 44 and covers its 10 to 29
    // completely, so the redraw stops there.
    EXPECT_EQ(dirty(), "0110") << "the solid widget below covers the item: nothing under it is redrawn";
    EXPECT_TRUE(solid.mDirty);

    // Same bounds: nothing is invalidated.
    clean();
    solid.mDirty = false;
    apart.SetBounds(60, 60, 10, 10);
    EXPECT_EQ(dirty(), "0000");

    // Touching edges do not intersect.
    Probe& touching = Make("touching", 30, 10, 5, 5);
    // The item's last column is 29 and this widget starts at 30.
    EXPECT_FALSE(item.Intersects(touching));
    EXPECT_TRUE(item.Intersects(above));
}

TEST_F(WidgetContainerTest, RemovalDetachesTheSubtreeAndTellsEachWidgetOnce)
{
    Probe& outer = Make("outer", 0, 0, 50, 50);
    Probe& middle = Make("middle", 0, 0, 50, 50);
    Probe& leaf = Make("leaf", 0, 0, 50, 50);
    outer.AddChild(&middle);
    middle.AddChild(&leaf);
    log.clear();
    manager.AddChild(&outer);
    // The subtree was built before it joined the manager, and attaching runs from the parent down.
    EXPECT_EQ(log, (std::vector<std::string> { "outer attached", "middle attached", "leaf attached" }));
    EXPECT_EQ(leaf.mManager, &manager);

    log.clear();
    manager.RemoveChild(&outer);
    // Detaching runs the other way, children before their parent.
    EXPECT_EQ(log, (std::vector<std::string> { "leaf detached", "middle detached", "outer detached" }));
    EXPECT_EQ(leaf.mManager, nullptr);
    EXPECT_EQ(outer.mParent, nullptr);
    // Only the link to the manager's list is cut; the removed subtree stays together and can be
    // added again as a whole.
    EXPECT_EQ(middle.mParent, &outer);

    // RemoveAllChildren with delete destroys them, recursively.
    auto* a = new Probe(log, "a");
    // Made with plain new because the removal deletes both; the fixture's vector must not own them
    // too.
    auto* b = new Probe(log, "b");
    manager.AddChild(a);
    a->AddChild(b);
    manager.RemoveAllChildren(true, true);
    EXPECT_EQ(manager.FirstChild(), nullptr);
}

TEST_F(WidgetContainerTest, ChildrenOutliveTheirContainerWithoutReachingBack)
{
    auto parent = std::make_unique<Probe>(log, "parent");
    Probe& child = Make("child");
    parent->AddChild(&child);
    parent.reset();
    EXPECT_EQ(child.mParent, nullptr);

    // A manager of its own, so that it can be destroyed while its widgets live on.
    auto owner = std::make_unique<Fw::WidgetManager>(nullptr);
    Probe& screen = Make("screen");
    Probe& part = Make("part");
    owner->AddChild(&screen);
    screen.AddChild(&part);
    owner.reset();
    EXPECT_EQ(screen.mParent, nullptr);
    // The manager pointer is cleared at every depth, here on a grandchild.
    EXPECT_EQ(part.mManager, nullptr);
    // Destroying them now (the fixture's vector) must not touch the freed manager.
}

TEST_F(WidgetContainerTest, ScreenPositionAddsTheAncestorsPlaces)
{
    Probe& a = Make("a", 100, 50);
    Probe& b = Make("b", 10, 20);
    manager.AddChild(&a);
    a.AddChild(&b);
    // 100 + 10 and 50 + 20.
    EXPECT_EQ(b.GetScreenPos(), (Fw::TPoint<int>(110, 70)));
    manager.RemoveChild(&a);
    // Without a parent the widget's own place is the whole sum.
    EXPECT_EQ(a.GetScreenPos(), (Fw::TPoint<int>(100, 50)));
}

} // namespace
