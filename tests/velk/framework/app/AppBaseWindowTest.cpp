/*
 * Runs a windowed application on a fake desktop and checks what it asks of the window system, the
 * display, the message boxes and the music player. Failures, sizes and work areas are set up
 * before Init, because Init opens the window and brings up the display. After that the tests send
 * window messages or call the application and compare the recorded requests. Display mode 1 is a
 * window and 0 full screen; a recorded mode change reads as mode, aspect correction, maximised.
 * Exit codes are collected as well, so a fatal path can be followed to its end.
 */
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "support/WindowedApp.h"

#include "platform/VirtualKeys.h"
#include "velk/core/AppPaths.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using Plat::CursorShape;
using Plat::Msg;
using TestSupport::FakeDesktop;

// Searches the whole history of requests, so it proves that a request was made at some time, not
// that it was the latest. Tests that care about order look at requests.back() instead.
bool Requested(const FakeDesktop& d, const std::string& request)
{
    return std::find(d.windows.requests.begin(), d.windows.requests.end(), request)
        != d.windows.requests.end();
}

// The client size and the desktop size are independent here, so a test can give the window one
// shape and the screen another.
Plat::RecordingDevice::Config Client(int width, int height, int desktopWidth = 1280, int desktopHeight = 1024)
{
    Plat::RecordingDevice::Config config;
    config.clientWidth = width;
    config.clientHeight = height;
    config.desktop = { desktopWidth, desktopHeight, 60, Plat::PixelFormat::X8R8G8B8 };
    // Full screen keeps the desktop's mode: there is no other.
    config.modes = { config.desktop };
    return config;
}

TEST(AppBaseWindowTest, WindowOpensPlacedInTheWorkArea)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    const auto* window = d.windows.Main();
    ASSERT_NE(window, nullptr);
    // Outer size 1032 × 798 centred across, 384/1024 of the free height above.
    EXPECT_FALSE(window->spec.fullScreen);
    // Both values fit a work area of 1920 × 1080: (1920 − 1032) / 2 = 444, and (1080 − 798) × 384
    // / 1024 = 105.75, cut to 105.
    EXPECT_EQ(window->spec.x, 444);
    EXPECT_EQ(window->spec.y, 105);
    EXPECT_EQ(window->spec.width, 1024);
    EXPECT_EQ(window->spec.height, 768);
    EXPECT_EQ(d.app.mWindowPosition, Fw::TPoint<int>(444, 105));
    EXPECT_EQ(d.app.GetDisplayMode(), 1);
    EXPECT_EQ(window->state, Plat::ShowState::Normal);
    EXPECT_TRUE(Requested(d, "timer 100 10"));
    EXPECT_TRUE(d.app.GetDisplay()->mInitialised);
    EXPECT_EQ(d.app.GetWidgetManager()->mMouseMapFrom, Fw::TRect<int>(0, 0, 1024, 768));
    EXPECT_TRUE(Requested(d, "warp 512,384")) << "the pointer starts at the centre";
}

// The music player comes with the window, gets the music volume (0 while muted), a step with every
// fixed step and a stop when the program shuts down.
TEST(AppBaseWindowTest, MusicComesWithTheWindowAndFollowsMuting)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    ASSERT_NE(d.app.music, nullptr);
    EXPECT_EQ(d.app.GetMusicInterface(), d.app.music);
    auto& calls = d.app.music->calls;
    // std::to_string writes six decimals, which is why the volumes below are spelled like
    // 0.500000.
    EXPECT_EQ(calls.back(), "global volume " + std::to_string(d.app.GetMusicVolume()));

    d.app.Mute(false);
    EXPECT_EQ(calls.back(), "global volume 0.000000");
    // The new volume is stored but the player is still given 0; the 0.5 reaches it only with the
    // Unmute below.
    d.app.SetMusicVolume(0.5f);
    EXPECT_EQ(calls.back(), "global volume 0.000000") << "still muted";
    d.app.Unmute(false);
    EXPECT_EQ(calls.back(), "global volume 0.500000");

    d.app.FixedUpdate();
    EXPECT_EQ(calls.back(), "update");
    d.app.Shutdown();
    EXPECT_EQ(calls.back(), "stop all");
}

TEST(AppBaseWindowTest, SmallWorkAreaOpensMaximised)
{
    FakeDesktop d;
    // An outer window of 1032 × 798 fits neither the 1024 across nor the 740 down, so the
    // application maximises it by itself and remembers that in mMaximiseForced.
    d.windows.workArea = { 0, 0, 1024, 740 };
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.app.mMaximised, 1);
    EXPECT_TRUE(d.app.mMaximiseForced);
    EXPECT_EQ(d.windows.Main()->state, Plat::ShowState::Maximised);
    // Centring would give (1024 − 1032) / 2 = −4, off the work area; the normal position is 4, 4
    // instead.
    EXPECT_EQ(d.windows.Main()->spec.x, 4);
    EXPECT_EQ(d.windows.Main()->spec.y, 4);

    // Asked for the current state, a forced window that was made normal is maximised again.
    d.app.mMaximised = 0;
    // −1 stands for the current mode and the current maximised state. The state was just set to 0,
    // so the 1 expected below can come only from the forced flag.
    d.app.ChangeDisplayMode(-1, d.app.mAspectCorrection, -1);
    EXPECT_EQ(d.app.mMaximised, 1);
    EXPECT_EQ(d.windows.requests.back(), "show maximised");
    EXPECT_EQ(d.app.modeChanges, std::vector<std::string> { "1 0 1" });
    EXPECT_EQ(d.windows.created, 1) << "the same window";
}

// Where the shapes differ, the cycle runs window, maximised, maximised with aspect correction,
// full screen with correction, full screen stretched, and back to the window. With the same shape
// the correction makes no difference, so its extra steps drop out and three toggles close the
// cycle.
TEST(AppBaseWindowTest, ToggleCycle)
{
    const struct {
        const char* name;
        Plat::RecordingDevice::Config config;
        std::vector<std::string> modes;
    } cases[] = {
        { "aspect differs", Client(1280, 800, 1280, 1024), { "1 0 1", "1 1 1", "0 1 1", "0 0 1", "1 0 0" } },
        { "same aspect", Client(1024, 768, 1024, 768), { "1 0 1", "0 1 1", "1 0 0" } },
    };
    for (const auto& c : cases) {
        FakeDesktop d(c.config);
        ASSERT_TRUE(d.Init()) << c.name;
        // One toggle for each expected entry, so the last one must land on the starting state: a
        // window, not maximised, not corrected.
        for (std::size_t i = 0; i < c.modes.size(); ++i)
            d.app.ToggleFullScreen();
        EXPECT_EQ(d.app.modeChanges, c.modes) << c.name;
        // Maximising keeps the window, so the three are the first one, the full-screen one and the
        // one made on the way back.
        EXPECT_EQ(d.windows.created, 3) << c.name << ": a new window for full screen and back";
        EXPECT_EQ(d.app.GetDisplayMode(), 1);
        EXPECT_EQ(d.app.mMaximised, 0);
    }
}

TEST(AppBaseWindowTest, FittingMapsTheMouseIntoThePicture)
{
    FakeDesktop d(Client(1280, 800));
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.app.GetWidgetManager()->mMouseMapFrom, Fw::TRect<int>(0, 0, 1280, 800)) << "stretched";
    d.app.ChangeDisplayMode(1, true, 0);
    // The 1024 × 768 picture scaled to the height of 800 is 800 × 1024 / 768 = 1066 wide, cut to
    // whole pixels; the rest is split into bars of (1280 − 1066) / 2 = 107. The rectangle holds x,
    // y, width and height.
    EXPECT_EQ(d.app.GetDisplay()->mPresentRect, Fw::TRect<int>(107, 0, 1066, 800));
    EXPECT_EQ(d.app.GetDisplay()->mScreenRect, Fw::TRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(d.app.GetWidgetManager()->mMouseMapFrom, Fw::TRect<int>(107, 0, 1066, 800));
    d.app.WarpMouse(512, 384);
    // Warping takes picture coordinates and maps them to the client area: 107 + 512 × 1066 / 1024
    // = 640 and 384 × 800 / 768 = 400.
    EXPECT_EQ(d.windows.requests.back(), "warp 640,400");

    // A resize fits the picture into the new client area.
    d.Send(Msg::Size, Plat::SizeRestored, Plat::PackPoint(1024, 1000));
    // Now the width is the limit: 1024 across leaves the height at 768, with bars of (1000 − 768)
    // / 2 = 116 above and below.
    EXPECT_EQ(d.app.GetDisplay()->mPresentRect, Fw::TRect<int>(0, 116, 1024, 768));
    // A resize is reported with −1 as the mode, while the aspect correction stays on.
    EXPECT_EQ(d.app.modeChanges.back(), "-1 1 0");
}

TEST(AppBaseWindowTest, TaskSwitchKeysLeaveFullScreenOnly)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.Send(Msg::KeyDown, Plat::Vk::kLeftCommand);
    d.Send(Msg::KeyDown, Plat::Vk::kTab);
    EXPECT_TRUE(d.app.modeChanges.empty()) << "in a window nothing happens";
    d.app.ChangeDisplayMode(0, false, 0);
    // Without this check a switch to full screen that failed would leave mode 1, and the last
    // expectation would pass without the keys doing anything.
    ASSERT_EQ(d.app.GetDisplayMode(), 0);
    d.Send(Msg::KeyDown, Plat::Vk::kLeftCommand);
    d.Send(Msg::SysKeyDown, Plat::Vk::kMenu);
    d.Send(Msg::SysKeyDown, Plat::Vk::kEscape);
    EXPECT_EQ(d.app.GetDisplayMode(), 1);
}

// These two codes mean full screen itself cannot be had, so Init makes a second window in windowed
// mode and still succeeds, without an exit code.
TEST(AppBaseWindowTest, FullScreenFailuresFallBackToAWindow)
{
    for (const int code : { Fw::ResultExclusiveFail, Fw::ResultDispChangeFail }) {
        FakeDesktop d;
        d.app.mStartWindowed = false;
        d.app.displayFailures = { code };
        ASSERT_TRUE(d.Init()) << code;
        EXPECT_EQ(d.app.GetDisplayMode(), 1) << code;
        EXPECT_EQ(d.windows.created, 2) << code;
        EXPECT_FALSE(d.windows.Main()->spec.fullScreen);
        EXPECT_TRUE(d.app.exitCodes.empty());
    }
    // Another failure is retried later, not by a window.
    FakeDesktop d;
    d.app.mStartWindowed = false;
    d.app.displayFailures = { Fw::ResultFail };
    ASSERT_TRUE(d.Init());
    // The application stays in full screen with its display not yet up, and no box is shown; the
    // later retries belong to CheckDisplay.
    EXPECT_EQ(d.app.GetDisplayMode(), 0);
    EXPECT_TRUE(d.windows.Main()->spec.fullScreen);
    EXPECT_TRUE(d.boxes.Boxes().empty());
}

TEST(AppBaseWindowTest, LostDisplayIsRetriedThenFatal)
{
    TestSupport::ScopedLog log; // its paths give the title "Test", which captions the box
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    // Each attempt takes one code off this list, so its size counts the attempts: 19 left after
    // the first, 12 after the eighth. Twenty are more than the nine attempts need, so none
    // succeeds by running out.
    d.app.displayFailures.assign(20, Fw::ResultFail);
    d.clock.Advance(2000);
    d.app.CheckDisplay(false); // attempt 1
    d.app.CheckDisplay(false); // too soon
    EXPECT_EQ(d.app.displayFailures.size(), 19u);
    // The wait between attempts is over now, so only the missing focus can hold this one back.
    d.clock.Advance(1001);
    d.app.mHasFocus = false;
    d.app.CheckDisplay(false); // not without the focus
    EXPECT_EQ(d.app.displayFailures.size(), 19u);
    d.app.mHasFocus = true;
    // Seven more attempts, each just past the one-second wait; together with the first they make
    // eight failures, which are still tolerated.
    for (int attempt = 2; attempt <= 8; ++attempt) {
        d.clock.Advance(1001);
        d.app.CheckDisplay(false);
    }
    EXPECT_EQ(d.app.displayFailures.size(), 12u);
    EXPECT_TRUE(d.app.exitCodes.empty());
    d.clock.Advance(1001);
    d.app.CheckDisplay(false); // the ninth failure ends the program
    ASSERT_EQ(d.app.exitCodes, std::vector<int> { 1 });
    ASSERT_EQ(d.boxes.Boxes().size(), 1u);
    EXPECT_EQ(d.boxes.Boxes()[0].caption, "Test");
    EXPECT_EQ(d.boxes.Boxes()[0].text.rfind("Failed to initialize Direct3D: RESULT_FAIL ", 0), 0u);

    // A display that comes back clears the loss.
    FakeDesktop ok;
    ASSERT_TRUE(ok.Init());
    ok.clock.Advance(2000);
    ok.app.CheckDisplay(false);
    EXPECT_TRUE(ok.app.GetDisplay()->mInitialised);
    EXPECT_TRUE(ok.app.exitCodes.empty());
}

// Unlike a plain ResultFail, which is tolerated and tried again, this code ends the program at the
// first failure, with exit code 1 and one box.
TEST(AppBaseWindowTest, ColourDepthErrorIsNotRetried)
{
    FakeDesktop d;
    d.app.displayFailures = { Fw::ResultInvalidColorDepth };
    d.Init();
    EXPECT_EQ(d.app.exitCodes, std::vector<int> { 1 });
    ASSERT_EQ(d.boxes.Boxes().size(), 1u);
    EXPECT_EQ(
        d.boxes.Boxes()[0].text.rfind("Failed to initialize Direct3D: RESULT_INVALID_COLORDEPTH ", 0), 0u);
}

TEST(AppBaseWindowTest, NoWindowNoGame)
{
    FakeDesktop d;
    // The fake refuses to make any window, so a fall back to windowed mode cannot help either and
    // the start must fail with a reason in the box.
    d.windows.failCreate = true;
    EXPECT_FALSE(d.Init());
    EXPECT_EQ(d.app.exitCodes, std::vector<int> { 1 });
    EXPECT_EQ(d.app.shutdownHooks, 0) << "the program ends as it is, without the game's shutdown";
    ASSERT_EQ(d.boxes.Boxes().size(), 1u);
    EXPECT_EQ(d.boxes.Boxes()[0].text,
        "Failed to initialize Direct3D: RESULT_FAIL The window cannot be made: no display");
}

TEST(AppBaseWindowTest, SecondInstanceNotifiesTheFirstAndEnds)
{
    AppPaths paths;
    // The slash cannot stand in a file name, so the lock file below is called Demo_2Mutex.lock.
    paths.title = "Demo/2";
    paths.userDataDir = "/data/";
    SetAppPaths(&paths);
    {
        FakeDesktop d;
        d.windows.instanceTaken = true;
        EXPECT_FALSE(d.Init());
        // Exit code 0: finding another instance is a normal end, not an error.
        EXPECT_EQ(d.app.exitCodes, std::vector<int> { 0 });
        EXPECT_TRUE(Requested(d, "notify /data/Demo_2Mutex.lock"));
        EXPECT_EQ(d.windows.created, 0);
    }
    // The paths are global. Clearing them keeps them from later tests and gives the next desktop
    // its case without a user-data folder.
    SetAppPaths(nullptr);
    FakeDesktop alone;
    alone.windows.instanceTaken = true;
    EXPECT_TRUE(alone.Init()) << "without a user-data folder there is no instance rule";
}

// Two outputs are followed together: the system cursor's shape and the image the display draws
// itself. When the display draws an image the system cursor must be None, or two pointers would
// show.
TEST(AppBaseWindowTest, ApplyCursor)
{
    FakeDesktop d;
    d.app.ApplyCursor();
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow) << "no display: the arrow";
    ASSERT_TRUE(d.Init());
    EXPECT_EQ(d.windows.cursorShape, CursorShape::None) << "type 11 shows none";

    const Fw::ImagePtr image = new Fw::MemoryImage();
    const auto shown = [&] { return d.app.GetDisplay()->GetCursorImage(); };
    d.app.SetCursorType(1);
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Hand);
    d.app.SetCursorImage(15, image);
    d.app.SetCursorType(15);
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow) << "custom cursors are off: the arrow, not nothing";
    EXPECT_EQ(shown(), nullptr) << "custom cursors are off";
    d.app.SetCustomCursorsEnabled(true);
    EXPECT_EQ(shown(), image);
    EXPECT_EQ(d.windows.cursorShape, CursorShape::None);
    d.app.SetCustomCursorsEnabled(false);
    d.app.SetCursorImage(12, image);
    // Custom cursors were switched off just above, so type 12 is shown to ignore that switch,
    // where type 15 obeyed it.
    d.app.SetCursorType(12);
    EXPECT_EQ(shown(), image) << "type 12 draws its image always";

    // Type 12 with its image is still selected, so the arrow and the missing image below come only
    // from the pointer being outside the window, and then from the window being hidden.
    d.app.mMouseInside = false;
    d.app.ApplyCursor();
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow);
    EXPECT_EQ(shown(), nullptr);
    d.app.mMouseInside = true;
    d.app.mHidden = true;
    d.app.ApplyCursor();
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow);
    d.app.mHidden = false;

    d.app.SetCursorImage(32, nullptr); // ignored
    d.app.SetCursorType(40); // out of the table: the arrow
    EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow);
}

// The program's own cursor pictures (cursors/<130 + type>.png beside it) stand for the system
// cursors of their types, pointing with their middle; types without one keep the system's, and a
// custom type with neither image nor picture shows the program's pointer.
TEST(AppBaseWindowTest, TheProgramsCursorPicturesStandForTheSystemCursors)
{
    TestSupport::ScopedLog log;
    TestSupport::TempDir folder;
    folder.Write("cursors/130.png", TestSupport::SolidPngBytes(48, 48, 0xFF102030));
    folder.Write("cursors/131.png", TestSupport::SolidPngBytes(32, 40, 0xFF405060));
    // 142 is 130 + 12, so this picture belongs to type 12.
    folder.Write("cursors/142.png", TestSupport::SolidPngBytes(48, 48, 0xFF708090));
    const std::filesystem::path before = std::filesystem::current_path();
    // Init must run with this folder as the current directory to find the pictures. The old
    // directory is put back before the assertion, which could leave the test early and strand
    // later tests in the temporary folder.
    std::filesystem::current_path(folder.Path());
    FakeDesktop d;
    const bool ready = d.Init();
    std::filesystem::current_path(before);
    ASSERT_TRUE(ready);
    ASSERT_EQ(d.windows.madeCursors.size(), 3u);
    // Half of each size: 48 / 2 = 24, 32 / 2 = 16 and 40 / 2 = 20. The second picture is not
    // square, so swapped axes would show.
    EXPECT_EQ(d.windows.madeCursors[0].hotX, 24);
    EXPECT_EQ(d.windows.madeCursors[1].hotX, 16);
    EXPECT_EQ(d.windows.madeCursors[1].hotY, 20);

    // Pictures are numbered from 1 in the order they were made, so types 0, 1 and 12 have 1, 2 and
    // 3. A type shown by a picture has the shape None.
    const struct {
        int type;
        Plat::CursorPicture picture;
        CursorShape shape;
    } cases[] = {
        { 0, 1, CursorShape::None },
        { 1, 2, CursorShape::None },
        { 2, Plat::kNoCursorPicture, CursorShape::Drag },
        { 3, Plat::kNoCursorPicture, CursorShape::IBeam },
        { 12, 3, CursorShape::None },
        { 13, 1, CursorShape::None }, // no picture of its own: the program's pointer
        { 11, Plat::kNoCursorPicture, CursorShape::None },
    };
    for (const auto& c : cases) {
        d.app.SetCursorType(c.type);
        EXPECT_EQ(d.windows.cursorPicture, c.picture) << c.type;
        EXPECT_EQ(d.windows.cursorShape, c.shape) << c.type;
    }

    const Fw::ImagePtr image = new Fw::MemoryImage();
    d.app.SetCursorImage(12, image);
    d.app.SetCustomCursorsEnabled(true);
    d.app.SetCursorType(12);
    EXPECT_EQ(d.app.GetDisplay()->GetCursorImage(), image) << "a custom image still wins";
    // The image replaces the picture that type 12 showed in the table, so the two are not up at
    // once.
    EXPECT_EQ(d.windows.cursorPicture, Plat::kNoCursorPicture);
}

// A custom type whose picture is missing shows the arrow, never nothing, and the log names the
// missing picture once; the "none" type stays empty.
TEST(AppBaseWindowTest, ACustomCursorWithoutItsPictureShowsTheArrow)
{
    TestSupport::ScopedLog log;
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.app.SetCustomCursorsEnabled(true);
    // Type 13 comes twice to check that its missing picture is logged only once.
    for (int type : { 13, 12, 30, 13 }) {
        // Going through the empty type each time makes sure the arrow is set anew and not left
        // over from the type before.
        d.app.SetCursorType(11);
        EXPECT_EQ(d.windows.cursorShape, CursorShape::None) << "type 11 shows none";
        d.app.SetCursorType(type);
        EXPECT_EQ(d.windows.cursorShape, CursorShape::Arrow) << type;
        EXPECT_EQ(d.app.GetDisplay()->GetCursorImage(), nullptr) << type;
    }
    // The log must be written out before its content is read.
    Debug::FlushLog();
    const std::string text = log.Content();
    for (const char* type : { "type 12 ", "type 13 ", "type 30 " }) {
        const std::string line = std::string("The cursor ") + type + "has no picture: the arrow shows";
        const std::size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << text;
        // The search resumes one character after the first hit, so it finds only a second report.
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "reported twice: " << line;
    }
}

TEST(AppBaseWindowTest, ModalBoxInFullScreen)
{
    FakeDesktop d;
    ASSERT_TRUE(d.Init());
    d.app.ChangeDisplayMode(0, false, 0);
    // The button and the key are pressed and never released here, as when a box takes the focus
    // and the releases go to it. Leaving the dialog must therefore drop both, or they would stay
    // held.
    d.Send(Msg::LButtonDown, 0, Plat::PackPoint(10, 10));
    d.Send(Msg::KeyDown, 'A');
    ASSERT_TRUE(d.windows.captured);
    d.app.EnterSystemDialog();
    EXPECT_TRUE(d.app.mInModalBox);
    // Calls made before the box are cleared, so the counts below cover only the time since it
    // opened. Key 66 is 'B'.
    d.app.Manager().calls.clear();
    d.Send(Msg::KeyDown, 'B');
    EXPECT_EQ(d.app.Manager().Count("key 66"), 0) << "no input is queued while the box shows";
    d.app.LeaveSystemDialog();
    EXPECT_FALSE(d.app.mInModalBox);
    EXPECT_FALSE(d.app.GetWidgetManager()->IsKeyDown('A'));
    EXPECT_EQ(d.app.GetWidgetManager()->mHeldButtons, 0);
    EXPECT_FALSE(d.windows.captured);
    EXPECT_EQ(d.app.Manager().Count("cancel"), 1);
    EXPECT_EQ(d.app.Manager().calls.back(), "focus gained");

    // Showing a box enters and leaves the dialog state by itself, so the flag is down again once
    // the answer is back.
    const int answer = d.app.ShowMessageBox("text", "caption", Plat::MsgButtons::OkCancel);
    EXPECT_EQ(answer, Plat::kMsgOk);
    EXPECT_FALSE(d.app.mInModalBox);

    d.app.Manager().calls.clear();
    // Joining before the checks means the box is finished and the calls can be read without a
    // race.
    std::thread([&d] { d.app.ShowMessageBox("from a loader", "Hey", Plat::MsgButtons::Ok); }).join();
    EXPECT_EQ(d.boxes.Boxes().back().text, "from a loader");
    EXPECT_TRUE(d.app.Manager().calls.empty())
        << "a box of another thread leaves the main thread's state alone";
}

} // namespace
