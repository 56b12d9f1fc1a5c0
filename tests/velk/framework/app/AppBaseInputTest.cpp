/*
 * Drives the application's input handling with window messages on a fake desktop and checks what
 * the widget manager, the window system and the application's state make of them. Most tests use
 * Send for one message at a time; those that depend on waiting messages use Post and pump later.
 * The manager's calls are recorded as text, so their order can be compared, and the fake clock
 * moves only as the test and the application's sleeps tell it to.
 */
#include "support/WindowedApp.h"

#include "platform/VirtualKeys.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/widgets/EditWidget.h"
#include "velk/framework/widgets/Utf8Font.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Plat::Msg;
using TestSupport::FakeDesktop;
namespace Vk = Plat::Vk;

// Developer mode for as long as it lives.
struct DeveloperMode {
    // The flag is global. Clearing it in the destructor keeps it from leaking into later tests
    // even when an assertion leaves the test early.
    DeveloperMode() { Velk::gDeveloperMode = true; }
    ~DeveloperMode() { Velk::gDeveloperMode = false; }
};

TEST(AppBaseInputTest, MouseReachesTheManagerInLogicalCoordinates)
{
    Plat::RecordingDevice::Config config;
    config.clientWidth = 800;
    config.clientHeight = 600;
    FakeDesktop d(config);
    ASSERT_TRUE(d.Init());
    auto& calls = d.app.Manager().calls;
    // Drops what Init itself caused, so the list below holds only the effects of the messages sent
    // here.
    calls.clear();
    d.Send(Msg::MouseMove, 0, Plat::PackPoint(400, 300));
    // A double click also reports a move first, and arrives as a press with count 2. The middle of
    // the 800 x 600 client area is the middle of the logical screen, 512,384.
    d.Send(Msg::LButtonDblClk, 0, Plat::PackPoint(400, 300));
    // A wheel notch is 120, so -240 gives -2, while 100 is less than one notch and gives 0.
    d.Send(Msg::MouseWheel, -240, Plat::PackPoint(400, 300));
    d.Send(Msg::MouseWheel, 100, Plat::PackPoint(400, 300));
    d.Send(Msg::MouseMove, 0, Plat::PackPoint(-40000, 70000)); // clamped to 16 bits by the window system
    const std::vector<std::string> expected
        = { "move 512,384", "move 512,384", "down 2 at 512,384", "wheel -2", "wheel 0", "move -41901,41888" };
    EXPECT_EQ(calls, expected);
}

// A screen that counts the clicks that reach it.
struct ClickedScreen : Fw::Widget {
    // Covers the whole logical screen, so the position of a click never decides whether it counts.
    ClickedScreen() { SetBounds(0, 0, 1024, 768); }
    // Counts releases, so a click registers only when its button-up gets through to the widget.
    void MouseUp(int, int, int, int) override { ++clicks; }
    int clicks = 0;
};

// A click is judged by when the player gave it, not by when the busy game took it from the queue.
// One given while the game makes the frame that first shows a new screen was meant for the screen
// before and reaches no widget, nor does one given a moment after that frame showed, however late
// the pump takes it. One given once the player could have seen the new screen reaches it.
TEST(AppBaseInputTest, AClickIsJudgedByWhenItWasGiven)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    Fw::WidgetManager& manager = *d.app.GetWidgetManager();
    // Posts both halves without pumping. The click then waits in the queue while the test moves
    // the clock, which separates the time it was given from the time it is handled.
    const auto click = [&d](int x) {
        d.windows.Post(Msg::LButtonDown, 0, Plat::PackPoint(x, 100));
        d.windows.Post(Msg::LButtonUp, 0, Plat::PackPoint(x, 100));
    };
    ClickedScreen before;
    manager.AddChild(&before);
    ASSERT_TRUE(d.app.DrawAndPresent());
    // Puts the next click a full second after the first screen was shown, well clear of the period
    // in which clicks are ignored.
    d.clock.Advance(1000);
    click(100);
    d.app.PumpMessages();
    EXPECT_EQ(before.clicks, 1);

    // Given while only the old screen exists, but pumped after the new one has been drawn.
    click(200);
    ClickedScreen after;
    manager.AddChild(&after); // in the frame's update
    d.clock.Advance(300); // a slow frame
    d.app.DrawAndPresent();
    d.app.PumpMessages();
    // The sum catches the stale click whichever of the two screens it might reach.
    EXPECT_EQ(before.clicks + after.clicks, 1) << "the click given before the new screen showed acted";
    d.clock.Advance(50);
    click(300);
    // The pump takes this click 450 ms after the new screen showed, but it was given at 50 ms, and
    // that earlier time decides.
    d.clock.Advance(400); // the game busy, the click waiting
    d.app.PumpMessages();
    EXPECT_EQ(before.clicks + after.clicks, 1) << "a click given 0.05 s after the new screen showed acted";
    // Given 450 ms after the new screen showed, so this one counts.
    click(400);
    d.app.PumpMessages();
    EXPECT_EQ(after.clicks, 1);
    // The widgets live on the stack and are destroyed before the desktop, which was declared
    // first, so the manager must let go of them here.
    manager.RemoveChild(&after);
    manager.RemoveChild(&before);
}

TEST(AppBaseInputTest, CaptureIsKeptWhileAnotherButtonIsHeld)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.Send(Msg::RButtonDown, 0, Plat::PackPoint(5, 5));
    d.Send(Msg::LButtonDown, 0, Plat::PackPoint(5, 5));
    d.Send(Msg::LButtonUp, 0, Plat::PackPoint(6, 6));
    EXPECT_TRUE(d.windows.captured) << "the right button is still held";
    // Capture ends only with the last held button. Releasing it on the first button-up would lose
    // the right button's release outside the window.
    d.Send(Msg::RButtonUp, 0, Plat::PackPoint(6, 6));
    EXPECT_FALSE(d.windows.captured);
    d.Send(Msg::MButtonDown, 0, Plat::PackPoint(7, 7));
    EXPECT_TRUE(d.windows.captured);
    EXPECT_EQ(d.app.Manager().calls.back(), "down 3 at 7,7");
}

TEST(AppBaseInputTest, TimersCoalesceAndTellWhenTheMouseLeaves)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    auto& calls = d.app.Manager().calls;
    // The cursor is given in desktop coordinates; the client area begins at (100, 50).
    d.windows.cursor = { 100 + 500, 50 + 300, 0, 0 }; // client (500, 300), inside
    d.Send(Msg::Timer, 100);
    EXPECT_TRUE(d.app.mMouseInside);
    calls.clear();
    // The position stays the same but no window is under the cursor any more, which alone has to
    // count as leaving.
    d.windows.underCursor = nullptr;
    d.windows.Post(Msg::Timer, 100);
    d.windows.Post(Msg::Timer, 100);
    d.app.PumpMessages();
    EXPECT_EQ(calls, std::vector<std::string> { "left 500,300" }) << "two timers in a row are one";
    EXPECT_FALSE(d.app.mMouseInside);
    EXPECT_EQ(d.windows.cursorShape, Plat::CursorShape::Arrow);
}

TEST(AppBaseInputTest, CloseShutsDown)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.windows.Post(Msg::Close);
    // Already waiting in the window system's queue when the close is handled, and still it must
    // not reach the widgets.
    d.windows.Post(Msg::KeyDown, 'A');
    d.app.PumpMessages();
    EXPECT_TRUE(d.app.IsShuttingDown());
    EXPECT_EQ(d.app.Manager().Count("key 65"), 0) << "nothing is queued after a close";
    EXPECT_EQ(d.windows.Main()->state, Plat::ShowState::Hidden);
}

TEST(AppBaseInputTest, MinimiseMutesAndRestoreUnmutes)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    ASSERT_EQ(d.app.GetMuteCount(), 0);
    d.windows.Post(Msg::Size, Plat::SizeMinimized, Plat::PackPoint(0, 0));
    // Hands the message over directly, without a pump, to look at the state between its arrival
    // and its handling from the application's own queue.
    d.app.WindowProc(d.windows.messages.front());
    EXPECT_TRUE(d.app.mMinimisePending) << "at once, before the pump";
    // The posted original would otherwise remain for a later pump and be handled a second time.
    d.windows.messages.clear();
    d.app.DrainMessageQueue(false);
    EXPECT_TRUE(d.app.mMinimised);
    EXPECT_EQ(d.app.GetMuteCount(), 2) << "minimised and inactive";
    // Counts the mutes the application made by itself, so that restoring can take back exactly
    // those two.
    EXPECT_EQ(d.app.GetAutoMuteCount(), 2);
    EXPECT_EQ(d.app.Manager().calls.back(), "cancel");
    d.app.Manager().calls.clear();
    // The restore message alone also ends the inactive state: both mutes go and the focus is
    // reported as gained, with no activation message sent.
    d.Send(Msg::Size, Plat::SizeRestored, Plat::PackPoint(1024, 768));
    EXPECT_FALSE(d.app.mMinimised);
    EXPECT_FALSE(d.app.mMinimisePending);
    EXPECT_EQ(d.app.GetMuteCount(), 0);
    EXPECT_EQ(d.app.GetAutoMuteCount(), 0);
    EXPECT_GE(d.app.Manager().Count("invalidate"), 1);
    EXPECT_EQ(d.app.Manager().Count("focus gained"), 1);
}

TEST(AppBaseInputTest, FocusLossReleasesKeysAndButtons)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.Send(Msg::KeyDown, 'A');
    d.Send(Msg::LButtonDown, 0, Plat::PackPoint(5, 5));
    d.app.Manager().calls.clear();
    // Releases made while another window has the focus do not arrive here, so the held key gets
    // its key-up now; otherwise it would seem stuck when the player returns.
    d.Send(Msg::Activate, 0);
    // The press hit no widget: cancelling clears the held button and sends no mouse-up.
    const std::vector<std::string> expected = { "focus lost", "keyup 65", "cancel", "left 5,5" };
    EXPECT_EQ(d.app.Manager().calls, expected);
    EXPECT_EQ(d.app.Manager().mHeldButtons, 0);
    EXPECT_FALSE(d.app.mActive);
    EXPECT_EQ(d.app.GetMuteCount(), 1);
    d.Send(Msg::Activate, 1);
    EXPECT_TRUE(d.app.mActive);
    EXPECT_EQ(d.app.GetMuteCount(), 0);
}

// A message box is a window of its own that takes the focus; once the player has answered it, the
// main window asks for the focus back, whichever thread showed the box: on a desktop without a
// window manager nothing else gives it back, and the program would stay inactive. Only the box's
// answer makes the request, once, and not for a minimised window.
TEST(AppBaseInputTest, TheWindowTakesTheFocusBackOnceABoxIsAnswered)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.app.PumpMessages(); // the boxes of earlier tests
    d.windows.requests.clear();
    // Stands in for the window system, which deactivates the main window when a box opens.
    const auto boxTakesTheFocus = [&d] { d.Send(Msg::Activate, 0); };

    boxTakesTheFocus();
    // The join makes sure the box has been answered before the request list is looked at.
    std::thread([] { Plat::ShowMessageBox("from a loader", "caption", Plat::MsgButtons::OkCancel); }).join();
    EXPECT_TRUE(d.windows.requests.empty()) << "the main thread asks, on its next pump";
    d.app.PumpMessages();
    EXPECT_EQ(d.windows.requests, std::vector<std::string> { "focus" });
    d.Send(Msg::Activate, 1);
    EXPECT_TRUE(d.app.mActive);
    EXPECT_EQ(d.windows.requests.size(), 1u) << "once per answer";

    boxTakesTheFocus();
    d.app.ShowMessageBox("from the main thread", "caption", Plat::MsgButtons::Ok);
    d.app.PumpMessages();
    EXPECT_EQ(d.windows.requests, (std::vector<std::string> { "focus", "focus" }));

    d.Send(Msg::Size, Plat::SizeMinimized, Plat::PackPoint(0, 0));
    std::thread([] { Plat::ShowMessageBox("while minimised", "caption", Plat::MsgButtons::Ok); }).join();
    d.app.PumpMessages();
    // Restoring must not make up for the request that was skipped while minimised, so the count
    // stays at 2.
    d.Send(Msg::Size, Plat::SizeRestored, Plat::PackPoint(1024, 768));
    EXPECT_EQ(d.windows.requests.size(), 2u) << "a minimised window is left as the player put it";
}

TEST(AppBaseInputTest, ModifiersAndKeyBindings)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    Velk::KbdBinds binds;
    // Sets a global pointer to a local object; it has to be cleared at the end of the test, before
    // the object goes.
    Velk::SetKbdBinds(&binds);
    int fired = 0;
    const auto action = std::make_shared<Velk::KbdBinds::Action>("test", "", 0, 0, [&fired] { ++fired; });
    binds.AddBinding(action, Velk::KbdBinds::ParseKeySpec("ctrl shift F5"), "");
    d.Send(Msg::KeyDown, Vk::kControl);
    d.Send(Msg::KeyDown, Vk::kShift);
    EXPECT_TRUE(d.app.mCtrlDown);
    EXPECT_EQ(d.app.mModifiers, Velk::KbdBinds::kCtrl | Velk::KbdBinds::kShift);
    // Function keys are numbered in a row, so F1 + 4 is F5.
    d.Send(Msg::KeyDown, Vk::kF1 + 4);
    EXPECT_EQ(fired, 1);
    d.Send(Msg::KeyUp, Vk::kShift);
    d.Send(Msg::KeyDown, Vk::kF1 + 4);
    EXPECT_EQ(fired, 1) << "without Shift the binding does not fire";
    // The right command key must set the common command state, so code that asks for kCommand need
    // not know which side was pressed.
    d.Send(Msg::KeyDown, Vk::kRightCommand);
    EXPECT_TRUE(d.app.mCommandDown);
    EXPECT_TRUE(d.app.GetWidgetManager()->IsKeyDown(Vk::kCommand)) << "both command keys are one";
    d.Send(Msg::KeyUp, Vk::kRightCommand);
    EXPECT_FALSE(d.app.mCommandDown);
    d.Send(Msg::Char, 'x');
    EXPECT_EQ(d.app.Manager().calls.back(), "char 120");
    Velk::SetKbdBinds(nullptr);
}

TEST(AppBaseInputTest, DeveloperKeys)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.Send(Msg::KeyDown, Vk::kF3);
    EXPECT_EQ(d.app.mOverlayMode, 0) << "only in developer mode";
    // Outside developer mode the key is not swallowed but goes on to the widgets; 114 is F3.
    EXPECT_EQ(d.app.Manager().calls.back(), "key 114");

    const DeveloperMode developer;
    // Holds the modifiers around one key press and returns the overlay mode that results. The
    // key's own release is not sent, as the shortcuts act on the press.
    const auto press = [&](int key, bool shift = false, bool ctrl = false) {
        if (shift)
            d.Send(Msg::KeyDown, Vk::kShift);
        if (ctrl)
            d.Send(Msg::KeyDown, Vk::kControl);
        d.Send(Msg::KeyDown, key);
        if (ctrl)
            d.Send(Msg::KeyUp, Vk::kControl);
        if (shift)
            d.Send(Msg::KeyUp, Vk::kShift);
        return d.app.mOverlayMode;
    };
    // F3 switches the overlay on and off. Shift+F3 opens it in mode 2 and, while it is shown,
    // swaps between 2 and 1.
    EXPECT_EQ(press(Vk::kF3), 1);
    EXPECT_TRUE(d.app.mStatisticsReset);
    EXPECT_EQ(press(Vk::kF3), 0);
    EXPECT_EQ(press(Vk::kF3, true), 2);
    EXPECT_EQ(press(Vk::kF3, true), 1);
    EXPECT_EQ(press(Vk::kF3, true), 2);
    // Shift+Q hides the overlay from mode 2, and pressing it again shows mode 1, not the mode it
    // was hidden in.
    EXPECT_EQ(press('Q', true), 0);
    EXPECT_EQ(press('Q', true), 1);
    const Fw::TRect<int> box = d.app.GetOverlayBox();
    // Ctrl+Q moves the box into the corner at (4, 4) without changing its width.
    press('Q', false, true);
    EXPECT_EQ(d.app.GetOverlayBox().mX, 4);
    EXPECT_EQ(d.app.GetOverlayBox().mY, 4);
    EXPECT_EQ(d.app.GetOverlayBox().mWidth, box.mWidth);
    d.app.Manager().calls.clear();
    press('Q');
    EXPECT_EQ(d.app.Manager().calls, std::vector<std::string> { "key 81" }) << "plain Q goes on";

    d.Send(Msg::MouseMove, 0, Plat::PackPoint(300, 200));
    d.windows.requests.clear();
    press('M', true);
    // Shift+M asks the window system to put the cursor at the last mouse position the application
    // was told of.
    EXPECT_EQ(d.windows.requests, std::vector<std::string> { "warp 300,200" });

    press(Vk::kF10);
    EXPECT_EQ(d.app.mStepMode, 1);
    press(Vk::kF10, true);
    EXPECT_EQ(d.app.mStepMode, 0);
    press(Vk::kF10, false, true);
    EXPECT_EQ(d.app.mStepMode, 0) << "Ctrl+F10 does nothing";
}

TEST(AppBaseInputTest, StepModeFreezesAfterOneStepAndResumesWithoutAJump)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    const DeveloperMode developer;
    // Asks for a single step: mode 1 until the step has run, then mode 2, in which fixed updates
    // stand still.
    d.Send(Msg::KeyDown, Vk::kF10);
    bool updated = false;
    const int before = d.app.GetFixedUpdateCount();
    d.app.LoopStep(updated); // pump: nothing left
    d.app.LoopStep(updated); // the single step
    EXPECT_EQ(d.app.GetFixedUpdateCount(), before + 1);
    EXPECT_EQ(d.app.mStepMode, 2);
    for (int i = 0; i < 50; ++i)
        d.app.LoopStep(updated); // frozen: a second of sleeps on the fake clock
    EXPECT_EQ(d.app.GetFixedUpdateCount(), before + 1);
    // Shift+F10 leaves step mode from the frozen state too.
    d.Send(Msg::KeyDown, Vk::kShift);
    d.Send(Msg::KeyDown, Vk::kF10);
    d.Send(Msg::KeyUp, Vk::kShift);
    EXPECT_EQ(d.app.mStepMode, 0);
    // These 45 ms are worth two fixed updates, which with the single step makes before + 3. If the
    // frozen time were counted as well, the number would be far higher.
    d.clock.Advance(45);
    d.app.Frame();
    EXPECT_EQ(d.app.GetFixedUpdateCount(), before + 3) << "only the 45 ms since the resume are played";
}

TEST(AppBaseInputTest, ToggleDevModeShowsTheStatistics)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.app.ToggleDevMode();
    EXPECT_TRUE(Velk::gDeveloperMode.load());
    EXPECT_EQ(d.app.mOverlayMode, 1);
    // Leaving developer mode does not close the overlay, so its mode stays 1. The second toggle
    // also leaves the global flag off for later tests.
    d.app.ToggleDevMode();
    EXPECT_FALSE(Velk::gDeveloperMode.load());
    EXPECT_EQ(d.app.mOverlayMode, 1);
}

TEST(AppBaseInputTest, IdleModeFollowsTheScreenSaver)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.windows.idle.screenSaverActive = true;
    d.windows.idle.screenSaverTimeoutS = 60;
    const std::uint32_t start = d.clock.NowMs();
    // Input is dated by the last timer tick and not by the clock at the key press, so a tick has
    // to come first.
    d.Send(Msg::Timer, 100);
    d.Send(Msg::KeyDown, 'A'); // last input: the last timer tick
    // Idle mode begins 2 s ahead of the screen saver's 60 s: 57 s without input is too early, 59 s
    // is past the limit of 58.
    d.app.CheckIdle(start + 57000);
    EXPECT_FALSE(d.app.mIdleMode);
    d.app.CheckIdle(start + 59000);
    EXPECT_TRUE(d.app.mIdleMode) << "58 s of no input with a 60 s screen saver";
    d.clock.Set(start + 59500);
    // Without this new tick the mouse move would be dated at the start, and the check at 60 s
    // would still find the application idle.
    d.Send(Msg::Timer, 100);
    d.Send(Msg::MouseMove, 0, Plat::PackPoint(1, 1));
    d.app.CheckIdle(start + 60000);
    EXPECT_FALSE(d.app.mIdleMode) << "any input ends it";

    d.windows.idle.screenSaverActive = false;
    d.app.CheckIdle(start + 80000);
    // More than 140 s after the last input, far beyond the old limit, yet with the screen saver
    // off the time no longer matters.
    d.app.CheckIdle(start + 200000);
    EXPECT_FALSE(d.app.mIdleMode) << "no screen saver, no idle mode";
}

// An edit widget's copy and paste reach the window system's clipboard through the application,
// driven by the messages the window system makes for Shift+End, Ctrl+C and Ctrl+V.
TEST(AppBaseInputTest, ClipboardThroughTheWindowSystem)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    const boost::intrusive_ptr<WidgetTests::Utf8Font> font { new WidgetTests::Utf8Font };
    Fw::EditWidget edit(1, nullptr);
    edit.SetFont(font.get());
    edit.SetBounds(0, 0, 200, 20);
    Fw::WidgetManager& manager = *d.app.GetWidgetManager();
    manager.AddChild(&edit);
    manager.SetFocusWidget(&edit);
    edit.SetText("grüße", false);
    // Sends the messages in the order the window system makes them, with the modifier held around
    // the key. A c of 0 means that the key makes no character, as with End.
    const auto withKey = [&](int modifier, int key, int c) {
        d.Send(Msg::KeyDown, modifier);
        d.Send(Msg::KeyDown, key);
        if (c)
            d.Send(Msg::Char, c);
        d.Send(Msg::KeyUp, key);
        d.Send(Msg::KeyUp, modifier);
    };
    withKey(Vk::kShift, Vk::kEnd, 0);
    // Control characters count letters from 1, so Ctrl+C arrives as character 3 and Ctrl+V, below,
    // as 22.
    withKey(Vk::kControl, 'C', 3);
    EXPECT_EQ(d.windows.clipboard, "grüße");
    // The line break checks that a single-line field takes only the part before it.
    d.windows.clipboard = "back\nnot this line";
    withKey(Vk::kControl, 'V', 22);
    EXPECT_EQ(edit.mText, "back") << "the selection replaced by the clipboard's first line";
    // The widget is a local object, so the manager must drop it before it is destroyed.
    manager.RemoveChild(&edit);
}

} // namespace
