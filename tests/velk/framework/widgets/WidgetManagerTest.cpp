#include "velk/framework/widgets/WidgetManager.h"

#include "WidgetProbe.h"
#include "platform/fake/FakeClock.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

// The click gate: clicks handed over as the application hands them, each with the moment it was
// given on a fake clock. The screens set up were shown long ago; the cover is the new screen.
class WidgetManagerClickGateTest : public WidgetManagerTest {
protected:
    WidgetManagerClickGateTest()
    {
        manager.NoteFramePresented();
        clock.Advance(1000);
        Click(1000, 700); // the screens set up have settled
        Take();
    }
    ~WidgetManagerClickGateTest() override
    {
        if (manager.IsParentOf(&cover))
            manager.RemoveChild(&cover);
    }

    // A click at (x, y) given at atMs (now when absent), handed over now; the pointer moved there
    // first. The cover's press and release when they reached it, the others' otherwise.
    Log Click(int x, int y, std::optional<std::uint32_t> atMs = std::nullopt)
    {
        manager.BeginInput(atMs.value_or(Plat::NowMs()));
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, Fw::ClickLeft);
        manager.MouseUp(x, y, Fw::ClickLeft);
        manager.EndInput();
        return Clicks(Take());
    }
    static Log OnCover(int x, int y)
    {
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        return { "cover down " + at + " 0 1", "cover up " + at + " 0 1" };
    }
    // The cover comes, and a frame shows it now.
    void CoverShown()
    {
        manager.AddChild(&cover);
        manager.NoteFramePresented();
    }

    Plat::FakeClock clock;
    Probe cover { log, "cover", 0, 0, 1024, 768 };
};

// A press acts on nothing when it came before the frame that first showed a new screen, or so soon
// after it that the player cannot have seen the screen and aimed; it is judged by when it came,
// however late it is handed over. Every later press acts at once.
TEST_F(WidgetManagerClickGateTest, APressActsOnceThePlayerCouldHaveSeenTheScreen)
{
    const struct {
        int givenMs; // after the frame that showed the cover; below 0: while that frame was made
        int handedMs; // when it is handed over, after that frame
        bool acts;
    } presses[] = {
        { -50, 0, false },
        { -50, 400, false }, // the game busy
        { 0, 0, false },
        { 120, 120, false },
        { 150, 500, false },
        { 199, 199, false },
        { 200, 200, true },
        { 260, 260, true }, // a player who knows the menu
        { 450, 900, true },
    };
    int x = 10;
    for (const auto& press : presses) {
        x += 20; // each a click of its own, not a train
        manager.RemoveChild(&cover);
        manager.NoteFramePresented();
        clock.Advance(1000);
        Click(1000, 700);
        Take();
        CoverShown();
        const std::uint32_t shownAt = Plat::NowMs();
        clock.Advance(std::uint32_t(press.handedMs));
        EXPECT_EQ(Click(x, 10, shownAt + std::uint32_t(press.givenMs)), press.acts ? OnCover(x, 10) : Log {})
            << "given " << press.givenMs << " ms after the cover showed, handed over " << press.handedMs
            << " ms after";
    }

    // A press handed over before the frame that shows the change acts on nothing: so does the rest
    // of the input after a press that closes a screen.
    manager.RemoveChild(&cover);
    manager.NoteFramePresented();
    clock.Advance(1000);
    manager.BeginInput(Plat::NowMs());
    manager.MouseDown(10, 10, Fw::ClickLeft);
    manager.AddChild(&cover);
    manager.MouseUp(10, 10, Fw::ClickLeft);
    manager.MouseMove(500, 500);
    manager.MouseDown(500, 500, Fw::ClickLeft);
    manager.MouseUp(500, 500, Fw::ClickLeft);
    manager.EndInput();
    EXPECT_EQ(Clicks(Take()), (Log { "left down 10 10 0 1", "left up 10 10 0 1" }));
}

// A new screen shown while the one before was still settling settles from its own first frame.
TEST_F(WidgetManagerClickGateTest, EachNewScreenGetsItsOwnSettlingTime)
{
    CoverShown();
    clock.Advance(150);
    Probe second(log, "second", 0, 0, 50, 50);
    manager.AddChild(&second);
    manager.NoteFramePresented();
    clock.Advance(150);
    EXPECT_EQ(Click(300, 300), Log {}) << "0.3 s after the first screen, 0.15 s after the second";
    clock.Advance(60);
    EXPECT_EQ(Click(400, 300), OnCover(400, 300));
    manager.RemoveChild(&second);
}

// A click train is presses at one place, each soon after the one before. One begun before the new
// screen could be seen acts on nothing on it until it breaks: a pause or a move of the pointer ends
// it. A train begun once the screen could be seen acts, press by press.
TEST_F(WidgetManagerClickGateTest, ATrainCarriedOverActsOnNothingUntilItBreaks)
{
    struct Press {
        int atMs; // after the frame that showed the cover; below 0 before the cover came
        int dx = 0; // from the train's place (500, 500)
        bool movedAway = false; // the pointer went away and came back before it
    };
    const struct {
        const char* name;
        std::vector<Press> presses;
        bool lastActs;
    } trains[] = {
        { "every 0.2 s across the change, on to 1 s after",
            { { -400 }, { -200 }, { 0 }, { 200 }, { 400 }, { 600 }, { 800 }, { 1000 } }, false },
        { "every 0.55 s", { { -300 }, { 250 }, { 800 }, { 1350 } }, false },
        { "the pointer trembling", { { -100 }, { 150, 2 }, { 400, -3 }, { 650, 4 } }, false },
        { "0.6 s apart", { { -100 }, { 500 }, { 1100 } }, false },
        { "after a pause", { { -100 }, { 150 }, { 751 } }, true },
        { "the pointer moved on", { { -100 }, { 150 }, { 400, Fw::WidgetManager::kTrainSlop + 1 } }, true },
        { "the pointer gone and back", { { -100 }, { 150 }, { 400, 0, true } }, true },
        { "begun once the screen could be seen", { { 200 }, { 400 }, { 600 } }, true },
    };
    for (const auto& train : trains) {
        manager.RemoveChild(&cover);
        manager.NoteFramePresented();
        clock.Advance(1000);
        Click(1000, 700);
        Take();
        const std::uint32_t shownAt = Plat::NowMs() + 1000;
        Log last;
        for (const Press& press : train.presses) {
            const std::uint32_t at = shownAt + std::uint32_t(press.atMs);
            if (press.atMs >= 0 && !manager.IsParentOf(&cover)) {
                clock.Set(shownAt);
                CoverShown();
            }
            clock.Set(at);
            if (press.movedAway)
                manager.MouseMove(600, 500);
            last = Click(500 + press.dx, 500);
        }
        EXPECT_EQ(last, train.lastActs ? OnCover(500 + train.presses.back().dx, 500) : Log {}) << train.name;
    }
}

// A text that takes another's place, the rest of the screen as it was, cuts the trains begun before
// the player could see it: they act on nothing until they break. A single press acts at once,
// whenever it comes.
TEST_F(WidgetManagerClickGateTest, ATextReplacedCutsOnlyTheTrainsBegunBeforeItCouldBeSeen)
{
    constexpr int kReplacedAt = -20; // the update before the frame that shows the new text
    const struct {
        const char* name;
        std::vector<int> presses; // ms after the frame that showed the new text; below 0 before it
        bool lastActs;
    } trains[] = {
        { "a single press as it showed", { 0 }, true },
        { "a single press while its frame was made", { -10 }, true },
        { "a double-click across the change", { -100, 340 }, false },
        { "a double-click whose second press came while the frame was made", { -300, -10 }, false },
        { "a train begun within a reaction time of the frame", { 100, 500 }, false },
        { "a train begun once the text could be seen", { 200, 600 }, true },
        { "a double-click across the change, then a pause", { -100, 340, 941 }, true },
    };
    const int x = 550; // on the panel
    const int y = 450;
    const Log onPanel { "panel down 150 150 0 1", "panel up 150 150 0 1" };
    for (const auto& train : trains) {
        clock.Advance(1000);
        Click(1000, 700);
        Take();
        const std::uint32_t shownAt = Plat::NowMs() + 1000;
        bool replaced = false;
        bool shown = false;
        Log last;
        for (const int atMs : train.presses) {
            if (!replaced && atMs >= kReplacedAt) {
                clock.Set(shownAt + std::uint32_t(kReplacedAt));
                manager.NoteTextReplaced();
                replaced = true;
            }
            if (!shown && atMs >= 0) {
                clock.Set(shownAt);
                manager.NoteFramePresented();
                shown = true;
            }
            clock.Set(shownAt + std::uint32_t(atMs));
            last = Click(x, y);
        }
        manager.NoteFramePresented();
        EXPECT_EQ(last, train.lastActs ? onPanel : Log {}) << train.name;
    }
}

// The play tests follow the log file as the game writes it: each press that acted on nothing is
// there at once, without waiting for the next message.
TEST_F(WidgetManagerClickGateTest, EachPressThatActedOnNothingIsInTheLogFileAtOnce)
{
    const TestSupport::ScopedLog file("ClickGateTest");
    CoverShown();
    Click(10, 10);
    EXPECT_NE(TestSupport::ReadFile(file.File())
                  .find("A click at (10, 10) came before the screen had been seen: it acts on nothing\n"),
        std::string::npos);
    clock.Advance(300);
    Click(10, 10);
    EXPECT_NE(
        TestSupport::ReadFile(file.File())
            .find("A click at (10, 10) goes on clicks begun before the screen had been seen: it acts on "
                  "nothing\n"),
        std::string::npos);
    // A click that acts says nothing of the kind: the play tests would give it again.
    clock.Advance(700);
    Click(10, 10);
    const std::string written = TestSupport::ReadFile(file.File());
    std::size_t said = 0;
    for (std::size_t at = written.find("acts on nothing"); at != std::string::npos;
         at = written.find("acts on nothing", at + 1))
        ++said;
    EXPECT_EQ(said, 2u);
}

// A press that acted ends with its release on the widget it went down on, also when a new screen
// came in between. A press that acted on nothing and whose release never comes (the window lost
// the focus) leaves nothing held.
TEST_F(WidgetManagerClickGateTest, AReleaseGoesWithItsPress)
{
    manager.BeginInput(Plat::NowMs());
    manager.MouseMove(210, 10);
    manager.MouseDown(210, 10, Fw::ClickRight);
    manager.EndInput();
    CoverShown();
    manager.BeginInput(Plat::NowMs());
    manager.MouseUp(210, 10, Fw::ClickRight);
    manager.EndInput();
    EXPECT_EQ(Clicks(Take()), (Log { "right down 10 10 1 1", "right up 10 10 1 1" }));

    manager.BeginInput(Plat::NowMs());
    manager.MouseDown(20, 20, Fw::ClickLeft);
    manager.EndInput();
    manager.CancelMouseButtons();
    clock.Advance(1000);
    EXPECT_EQ(Click(40, 40), OnCover(40, 40));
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
