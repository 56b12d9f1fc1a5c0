#include "velk/framework/widgets/WidgetManager.h"

#include "WidgetProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using WidgetTests::Probe;
using Log = std::vector<std::string>;

class WidgetManagerTest : public ::testing::Test {
protected:
    WidgetManagerTest()
    {
        manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        manager.AddChild(&left);
        manager.AddChild(&right);
        manager.AddChild(&panel);
        panel.AddChild(&nested);
        log.clear();
    }

    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log;
    Fw::WidgetManager manager { nullptr };
    Probe left { log, "left", 0, 0, 100, 100 };
    Probe right { log, "right", 200, 0, 100, 100 };
    Probe panel { log, "panel", 400, 300, 200, 200 };
    Probe nested { log, "nested", 50, 60, 40, 40 }; // 450..490 x 360..400 on the screen
};

TEST_F(WidgetManagerTest, PressDragOffAndReleaseOutside)
{
    manager.MouseMove(10, 10);
    EXPECT_EQ(Take(), (Log { "left enter", "left move 10 10" }));
    manager.MouseDown(10, 10, Fw::ClickLeft);
    EXPECT_EQ(Take(), (Log { "left down 10 10 0 1" }));
    EXPECT_TRUE(left.mPressed);
    EXPECT_EQ(manager.mDownWidget, &left);

    manager.MouseMove(50, 20);
    EXPECT_EQ(Take(), (Log { "left drag 50 20 40 10" }));
    manager.MouseMove(150, 20);
    EXPECT_EQ(Take(), (Log { "left drag 150 20 100 0", "left leave" }));
    EXPECT_FALSE(left.mHovered);
    manager.MouseMove(250, 20);
    EXPECT_EQ(Take(), (Log { "left drag 250 20 100 0" })) << "the widget under the mouse is not entered";
    manager.MouseMove(90, 20);
    EXPECT_EQ(Take(), (Log { "left drag 90 20 -160 0", "left enter" }));
    manager.MouseMove(250, 20);
    Take();

    manager.MouseUp(250, 30, Fw::ClickLeft);
    EXPECT_EQ(Take(), (Log { "left upat 250 30", "left up 250 30 0 1", "right enter", "right move 50 30" }));
    EXPECT_FALSE(left.mPressed);
    EXPECT_EQ(manager.mDownWidget, nullptr);
}

TEST_F(WidgetManagerTest, NestedWidgetsGetTheirOwnLocalPointForEveryMouseCall)
{
    manager.MouseMove(455, 365);
    EXPECT_EQ(Take(), (Log { "nested enter", "nested move 5 5" }));
    manager.MouseDown(455, 365, Fw::ClickLeft);
    EXPECT_EQ(manager.mDownX, 5);
    EXPECT_EQ(manager.mDownY, 5);
    manager.MouseMove(460, 370);
    manager.MouseUp(460, 370, Fw::ClickLeft);
    EXPECT_EQ(Take(),
        (Log { "nested down 5 5 0 1", "nested drag 10 10 5 5", "nested upat 10 10", "nested up 10 10 0 1" }));
}

TEST_F(WidgetManagerTest, ASecondButtonGoesToTheSameWidgetUntilTheLastIsReleased)
{
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseMove(210, 10);
    Take();
    manager.MouseDown(210, 10, Fw::ClickRight);
    EXPECT_EQ(Take(), (Log { "right enter", "right move 10 10", "left down 210 10 1 1" }))
        << "the point in the down widget's own coordinates";
    EXPECT_EQ(manager.mHeldButtons, 3);
    EXPECT_EQ(manager.mLastPressedButton, -1);

    manager.MouseUp(210, 10, Fw::ClickLeft);
    EXPECT_EQ(Take(), (Log { "left upat 210 10", "left up 210 10 0 1" }));
    EXPECT_EQ(manager.mDownWidget, &left);
    manager.MouseUp(210, 10, Fw::ClickRight);
    EXPECT_EQ(Take(), (Log { "left upat 210 10", "left up 210 10 1 1" }));
    EXPECT_EQ(manager.mDownWidget, nullptr);
    EXPECT_EQ(manager.mHeldButtons, 0);
    EXPECT_EQ(manager.mPhysicalButtons, 0);
}

TEST_F(WidgetManagerTest, AWidgetRemovedWhilePressedGetsItsMouseUps)
{
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseDown(10, 10, Fw::ClickMiddle);
    Take();
    manager.RemoveChild(&left);
    EXPECT_EQ(Take(),
        (Log { "left leave", "left upat 10 10", "left up 10 10 0 1", "left upat 10 10", "left up 10 10 2 1",
            "left detached" }));
    EXPECT_EQ(manager.mDownWidget, nullptr);
    EXPECT_EQ(manager.mHoverWidget, nullptr);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WidgetManagerTest, DisablingTheHoveredWidgetLeavesItAndEnablingEntersItAgain)
{
    manager.MouseMove(455, 365);
    Take();
    nested.SetDisabled(true);
    EXPECT_EQ(Take(), (Log { "nested leave" }));
    manager.MouseMove(456, 365);
    EXPECT_TRUE(Take().empty());
    nested.SetDisabled(false);
    EXPECT_EQ(Take(), (Log { "nested enter", "nested move 6 5" }));
    EXPECT_FALSE(nested.SetDisabled(false));
}

TEST_F(WidgetManagerTest, LosingTheWindowFocusReleasesTheKeysStillDown)
{
    manager.SetFocusWidget(&right);
    EXPECT_EQ(Take(), (Log { "right focus" }));
    manager.KeyDown('A');
    manager.KeyDown(Fw::KeyShift);
    manager.KeyUp('A');
    manager.KeyDown(300);
    Take();
    manager.WindowFocusLost();
    EXPECT_EQ(Take(), (Log { "right keyup 16", "right unfocus" }));
    EXPECT_FALSE(manager.IsKeyDown(Fw::KeyShift));
    manager.WindowFocusLost();
    EXPECT_TRUE(Take().empty());
    manager.WindowFocusGained();
    EXPECT_EQ(Take(), (Log { "right focus" }));
    EXPECT_EQ(manager.mFocusHolder, &right);

    // Focus follows presses on widgets that accept it; keys, characters and the wheel go there.
    left.mAcceptsFocus = true;
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.CharTyped('x');
    manager.MouseWheel(-120);
    const Log expected { "left enter", "left move 10 10", "right unfocus", "left focus",
        "left down 10 10 0 1", "left upat 10 10", "left up 10 10 0 1", "left char 120", "left wheel -120" };
    EXPECT_EQ(Take(), expected);
}

TEST_F(WidgetManagerTest, CtrlTabGoesToTheFirstTabStop)
{
    manager.SetFocusWidget(&left);
    manager.mFirstTabStop = &right;
    Take();
    manager.KeyDown(Fw::KeyControl);
    manager.CharTyped(Fw::KeyTab);
    manager.KeyUp(Fw::KeyTab);
    manager.KeyUp(Fw::KeyControl);
    EXPECT_EQ(Take(), (Log { "left keydown 17", "right char 9", "left keyup 17" }));

    manager.RemoveChild(&right);
    EXPECT_EQ(manager.mFirstTabStop, nullptr) << "a tab stop that leaves the tree is forgotten";
}

TEST_F(WidgetManagerTest, MapWindowPointScalesStretchedAndLetterBoxedPictures)
{
    struct Case {
        Fw::TRect<int> src;
        int x, y;
        Fw::TPoint<int> logical;
    };
    const Case cases[] = {
        { { 0, 0, 800, 600 }, 400, 300, { 512, 384 } },
        { { 0, 0, 800, 600 }, 0, 0, { 0, 0 } },
        { { 0, 0, 800, 600 }, 799, 599, { 1022, 766 } },
        // A 1280 × 800 window showing the picture 1066 wide at x 107 (bars left and right).
        { { 107, 0, 1066, 800 }, 107, 0, { 0, 0 } },
        { { 107, 0, 1066, 800 }, 640, 400, { 512, 384 } },
        { { 107, 0, 1066, 800 }, 1172, 799, { 1023, 767 } },
        // A 1024 × 900 window: bars above and below.
        { { 0, 66, 1024, 768 }, 512, 66, { 512, 0 } },
        { { 0, 66, 1024, 768 }, 512, 833, { 512, 767 } },
    };
    for (const Case& c : cases) {
        manager.SetMouseMapping({ 0, 0, 1024, 768 }, c.src);
        EXPECT_EQ(manager.MapWindowPoint(c.x, c.y), c.logical) << c.src.mX << "," << c.src.mY << " " << c.x;
    }
    EXPECT_EQ(manager.mWidth, 1024);
    manager.SetMouseMapping({ 10, 20, 1000, 700 }, { 0, 0, 1000, 700 });
    EXPECT_EQ(manager.mWidth, 1020);
    EXPECT_EQ(manager.mHeight, 740);

    Fw::WidgetManager unmapped(nullptr);
    EXPECT_EQ(unmapped.MapWindowPoint(33, 44), (Fw::TPoint<int>(33, 44)))
        << "no mapping yet: no division by 0";
}

TEST_F(WidgetManagerTest, APressOutsideThePopupClosesIt)
{
    manager.mPopupWidget = &right;
    manager.MouseDown(250, 50, Fw::ClickLeft);
    manager.MouseUp(250, 50, Fw::ClickLeft);
    EXPECT_EQ(right.mParent, &manager) << "a press inside keeps it";
    Take();
    manager.MouseDown(10, 10, Fw::ClickLeft);
    EXPECT_EQ(right.mParent, nullptr);
    EXPECT_EQ(manager.mPopupWidget, nullptr);
    EXPECT_EQ(Take(),
        (Log { "right leave", "left enter", "left move 10 10", "right detached", "left down 10 10 0 1" }));
}

TEST_F(WidgetManagerTest, TheCaptureWidgetGetsEveryMousePosition)
{
    nested.CaptureMouse();
    int lx = 0;
    int ly = 0;
    EXPECT_EQ(manager.GetWidgetAt(10, 20, lx, ly), &nested);
    EXPECT_EQ(lx, -440);
    EXPECT_EQ(ly, -340);
    manager.MouseMove(10, 20);
    EXPECT_EQ(Take(), (Log { "nested enter", "nested move -440 -340" }));

    // Leaving the window while a button is held keeps the capture widget hovered.
    manager.MouseDown(10, 20, Fw::ClickLeft);
    manager.MouseLeftWindow(-5, 20);
    EXPECT_TRUE(nested.mHovered);
    manager.MouseUp(10, 20, Fw::ClickLeft);
    Take();

    left.CaptureMouse();
    EXPECT_EQ(Take(), (Log { "nested capturelost" }));
    left.ReleaseMouseCapture();
    EXPECT_EQ(manager.mCaptureWidget, nullptr);
    EXPECT_TRUE(Take().empty()) << "a release tells nobody";

    manager.MouseLeftWindow(-5, 20);
    EXPECT_EQ(Take(), (Log { "nested leave" }));
    EXPECT_FALSE(manager.mMouseInWindow);
}

TEST_F(WidgetManagerTest, CancelMouseButtonsReleasesWhatIsHeldAndLeaves)
{
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, Fw::ClickRight);
    Take();
    manager.CancelMouseButtons();
    EXPECT_EQ(Take(), (Log { "left upat 10 10", "left up 10 10 1 1", "left leave" }));
    EXPECT_EQ(manager.mDownWidget, nullptr);
    manager.CancelMouseButtons();
    EXPECT_TRUE(Take().empty());

    // A press over no widget is cancelled too, so a later press on a widget ends with its release.
    manager.MouseDown(150, 10, Fw::ClickLeft);
    manager.CancelMouseButtons();
    EXPECT_EQ(manager.mHeldButtons, 0);
    manager.MouseMove(10, 10);
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    EXPECT_EQ(manager.mDownWidget, nullptr);
}

TEST_F(WidgetManagerTest, TreeChangesUnderARestingMouseRefreshTheHover)
{
    manager.MouseMove(10, 10);
    Take();
    Probe cover(log, "cover", 0, 0, 50, 50);
    manager.AddChild(&cover);
    EXPECT_EQ(Take(), (Log { "cover attached", "left leave", "cover enter", "cover move 10 10" }));

    // While a button is held on the cover it stays the down widget; only leaving is reported.
    manager.MouseDown(10, 10, Fw::ClickLeft);
    cover.SetVisible(false);
    EXPECT_EQ(Take(), (Log { "cover down 10 10 0 1", "cover leave" }));
    manager.MouseUp(10, 10, Fw::ClickLeft);
    EXPECT_EQ(Take(), (Log { "cover upat 10 10", "cover up 10 10 0 1", "left enter", "left move 10 10" }));
}

// The clicks that reached a widget, from a log: its presses and releases.
Log Clicks(const Log& log)
{
    Log clicks;
    for (const std::string& line : log)
        if (line.find(" down ") != std::string::npos || line.find(" up ") != std::string::npos)
            clicks.push_back(line);
    return clicks;
}

// A click is meant for what the player saw when giving it, and a player needs a moment to see a
// new screen. The input taken until half a second after a frame that first showed a screen coming
// or going was given for the screen before: neither its presses nor their releases reach a widget,
// whenever the release comes. The input after that moment reaches the new screen.
TEST_F(WidgetManagerTest, ClicksGivenBeforeAChangeOfScreensWasSeenReachNoWidget)
{
    const auto click = [this](int x, int y) {
        manager.BeginInput();
        manager.MouseDown(x, y, Fw::ClickLeft);
        manager.MouseUp(x, y, Fw::ClickLeft);
        manager.EndInput();
    };
    // The screens as set up shown and seen, and the input given before it taken.
    const auto seen = [this] {
        manager.NoteFramePresented();
        manager.AdvanceWidgets(Fw::WidgetManager::kSettleUnits);
        manager.BeginInput();
        manager.EndInput();
    };
    seen();
    click(10, 10);
    EXPECT_EQ(Clicks(Take()), (Log { "left down 10 10 0 1", "left up 10 10 0 1" })) << "nothing changed";

    // Clicked when the cover has been on view for that long (units of 10 ms): the frames advance
    // the time in steps of 2 units, or in one stretch after a stall.
    Probe cover(log, "cover", 0, 0, 1024, 768);
    const struct {
        std::vector<float> advances;
        bool reaches;
    } moments[] = {
        { {}, false },
        { std::vector<float>(15, 2.0f), false }, // 0.3 s: a hasty second click
        { std::vector<float>(24, 2.0f), false },
        { std::vector<float>(25, 2.0f), true },
        { { 49.5f }, false },
        { { 80.0f }, true },
    };
    for (const auto& moment : moments) {
        float units = 0;
        manager.AddChild(&cover);
        click(10, 10); // given before the frame that shows the cover
        manager.NoteFramePresented();
        for (const float step : moment.advances) {
            units += step;
            manager.AdvanceWidgets(step);
            manager.NoteFramePresented();
        }
        click(10, 10);
        EXPECT_EQ(
            Clicks(Take()), moment.reaches ? (Log { "cover down 10 10 0 1", "cover up 10 10 0 1" }) : Log {})
            << "clicked " << units << " units after the cover showed";
        manager.RemoveChild(&cover);
        seen();
        Take();
    }

    // A stale press keeps its release from the widgets in a later batch too; a press taken before
    // the change ends with its release on the widget it went down on.
    manager.RemoveChild(&cover);
    manager.NoteFramePresented();
    manager.BeginInput();
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.EndInput();
    manager.AdvanceWidgets(Fw::WidgetManager::kSettleUnits);
    manager.BeginInput();
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.MouseDown(210, 10, Fw::ClickRight);
    manager.EndInput();
    manager.AddChild(&cover);
    manager.NoteFramePresented();
    manager.BeginInput();
    manager.MouseUp(210, 10, Fw::ClickRight);
    manager.EndInput();
    EXPECT_EQ(Clicks(Take()), (Log { "right down 10 10 1 1", "right up 10 10 1 1" }));
    manager.RemoveChild(&cover);

    // A change that comes with the input (a click that closes a screen) makes the rest of that
    // input stale, and the input until the moment after the next frame as well.
    seen();
    Take();
    manager.BeginInput();
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.AddChild(&cover);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.EndInput();
    manager.NoteFramePresented();
    click(10, 10);
    EXPECT_EQ(Clicks(Take()), (Log { "left down 10 10 0 1", "left up 10 10 0 1" }));
    manager.AdvanceWidgets(Fw::WidgetManager::kSettleUnits);
    click(10, 10);
    EXPECT_EQ(Clicks(Take()), (Log { "cover down 10 10 0 1", "cover up 10 10 0 1" }));
    manager.RemoveChild(&cover);
}

// A stale press whose release never comes (the window lost the focus) leaves nothing held. The
// screens set up are not shown yet when the first frame is presented.
TEST_F(WidgetManagerTest, CancelledButtonsForgetAStalePress)
{
    manager.NoteFramePresented();
    manager.BeginInput();
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.EndInput();
    manager.CancelMouseButtons();
    manager.AdvanceWidgets(Fw::WidgetManager::kSettleUnits);
    manager.BeginInput();
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.EndInput();
    EXPECT_EQ(Clicks(Take()), (Log { "left down 10 10 0 1", "left up 10 10 0 1" }));
}

TEST_F(WidgetManagerTest, TicksAdvancesAndDrawsOnlyWhatTheFlagsAllow)
{
    manager.TickWidgets();
    manager.AdvanceWidgets(2);
    EXPECT_EQ(Take(),
        (Log { "left tick", "right tick", "panel tick", "nested tick", "left advance", "right advance",
            "panel advance", "nested advance" }));
    EXPECT_EQ(manager.mTickCount, 1);
    EXPECT_EQ(left.mLastManagerTick, 1);

    manager.mLostFocusRemove = Fw::WidgetFlagTick;
    manager.WindowFocusLost();
    manager.TickWidgets();
    EXPECT_TRUE(Take().empty()) << "the lost-focus overrides apply while the window lacks the focus";
    manager.WindowFocusGained();
    manager.TickWidgets();
    EXPECT_EQ(Take().size(), 4u);
}

} // namespace
