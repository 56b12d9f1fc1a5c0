/*
 * Checks which widget a screen point reaches when a dialog lies over another widget. The fixture
 * stacks both in a manager, and At() asks that manager for the topmost taker of a point. The tests
 * compare its answer with the dialog's own IsOpaqueAt, which takes dialog coordinates.
 */
#include "game/InLevel/PSOwnerWidget.h"

#include "ButtonWorld.h"

#include <gtest/gtest.h>

namespace {

// A dialog with one child button at (20, 20, 40, 20), over a widget that takes every point.
class PSOwnerWidgetTest : public ::testing::Test {
protected:
    PSOwnerWidgetTest()
    {
        below.SetBounds(0, 0, 1024, 768);
        dialog.SetBounds(100, 100, 200, 100);
        child.SetBounds(20, 20, 40, 20);
        manager.AddChild(&below);
        manager.AddChild(&dialog);
        dialog.AddChild(&child);
    }
    ~PSOwnerWidgetTest() override
    {
        // The manager and the widgets are all members, so the links between them are undone here,
        // before any of them is destroyed.
        dialog.RemoveChild(&child);
        manager.RemoveChild(&dialog);
        manager.RemoveChild(&below);
    }

    Fw::Widget* At(int x, int y)
    {
        int localX = 0;
        int localY = 0;
        return manager.GetWidgetAt(x, y, localX, localY);
    }

    InLevelTest::ScreenManager manager;
    Fw::Widget below;
    PSOwnerWidget dialog;
    Fw::Widget child;
};

TEST_F(PSOwnerWidgetTest, ANonModalDialogLetsPointsBetweenItsChildrenFallThrough)
{
    // The child covers 120..160 by 120..140 on the screen, so (130, 130) hits it. (250, 150) is
    // (150, 50) in the dialog, beside the child.
    EXPECT_EQ(At(130, 130), &child);
    EXPECT_EQ(At(250, 150), &below);
    EXPECT_TRUE(dialog.IsOpaqueAt(30, 30)) << "over its child";
    EXPECT_FALSE(dialog.IsOpaqueAt(150, 50));
    child.mVisible = false;
    EXPECT_FALSE(dialog.IsOpaqueAt(30, 30)) << "hidden children do not count";
}

TEST_F(PSOwnerWidgetTest, AModalDialogTakesEveryPointInsideIt)
{
    dialog.mModal = true;
    EXPECT_EQ(At(250, 150), &dialog);
    EXPECT_EQ(At(130, 130), &child);
    EXPECT_EQ(At(50, 50), &below) << "outside the dialog";
}

} // namespace
