// Full screen on a desktop larger than the game's screen (1280 x 1024, no window manager), as a new
// player meets it: the game starts in full screen, its window covers the desktop and shows the
// whole of its picture stretched over it. The options switch it to a window and back to full
// screen; each time the picture and the pointer stay together: a button is found on the screen by
// its picture and answers the click given there.
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;
// The main menu's option dialog and the new player's entry, where the game places them.
constexpr Point kFullScreenBox { 512, 401 };
constexpr Point kOptionsBack { 512, 591 };
constexpr Point kNewPlayerOk { 512, 416 };
// The right end of the options' music plate, which the menu does not show (beside the menu's
// slideshow, which changes by itself).
constexpr int kPlateX = 572, kPlateY = 265, kPlateW = 90, kPlateH = 40;
// The part of the screen right of the slideshow: the menu's signs, the lighthouse and the options'
// right half.
constexpr int kStillX = 572;

// The whole desktop brought back to the game's screen size (nearest pixel): in full screen the
// game stretches its screen over the whole window, which covers the desktop.
ScreenPicture Shrunk(const ScreenPicture& whole)
{
    ScreenPicture screen;
    if (whole.pixels.empty())
        return screen;
    screen.width = kScreenWidth;
    screen.height = kScreenHeight;
    screen.pixels.resize(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            screen.pixels[std::size_t(y) * kScreenWidth + std::size_t(x)]
                = whole.At(x * whole.width / kScreenWidth, y * whole.height / kScreenHeight);
    return screen;
}

// A point of the game's screen on the full-screen window.
Point Stretched(Point at)
{
    return { at.x * kDesktopWidth / kScreenWidth, at.y * kDesktopHeight / kScreenHeight };
}

// Where the w x h piece of source round `from` lies on screen: the place within reach pixels of
// from whose pixels differ least from the piece.
Point FindPiece(const ScreenPicture& screen, const ScreenPicture& source, Point from, int w, int h, int reach)
{
    const auto channel = [](std::uint32_t c, int shift) { return int(c >> shift & 0xff); };
    Point best = from;
    long long least = LLONG_MAX;
    for (int dy = -reach; dy <= reach; dy += 2)
        for (int dx = -reach; dx <= reach; dx += 2) {
            long long sum = 0;
            for (int y = -h / 2; y < h / 2; y += 2)
                for (int x = -w / 2; x < w / 2; x += 2) {
                    const std::uint32_t a = source.At(from.x + x, from.y + y);
                    const std::uint32_t b = screen.At(from.x + dx + x, from.y + dy + y);
                    for (int shift : { 0, 8, 16 })
                        sum += std::abs(channel(a, shift) - channel(b, shift));
                }
            if (sum < least) {
                least = sum;
                best = { from.x + dx, from.y + dy };
            }
        }
    return best;
}

class FullScreenPlayTest : public ::testing::Test {
protected:
    // The game's window comes to the given size. A window just mapped may still be at its first
    // size while the X server applies the full-screen state, so its size is read until it settles.
    void ExpectTheWindowSize(const GameOnDesktop& game, int width, int height, const char* when)
    {
        int shownWidth = 0;
        int shownHeight = 0;
        WaitFor(
            [&] {
                return desktop.WindowSize(game.Window(), shownWidth, shownHeight) && shownWidth == width
                    && shownHeight == height;
            },
            kPatienceMs);
        EXPECT_EQ(shownWidth, width) << when;
        EXPECT_EQ(shownHeight, height) << when;
    }
    ScreenPicture FullScreenWhen(const Shows& shows, int timeoutMs = kPatienceMs) const
    {
        ScreenPicture screen;
        WaitFor([&] { return shows(screen = Shrunk(desktop.Shot())); }, timeoutMs);
        return screen;
    }
    // Waits until the part of the game's screen right of the slideshow stands still (a dialog that
    // fades in ignores clicks until it is up).
    ScreenPicture StillFullScreen() const
    {
        ScreenPicture before = Shrunk(desktop.Shot());
        int stillLooks = 0;
        WaitFor(
            [&] {
                Rest(300);
                ScreenPicture now = Shrunk(desktop.Shot());
                stillLooks
                    = ChangedShare(before, now, kStillX, 0, kScreenWidth - kStillX, kScreenHeight) < 0.005
                    ? stillLooks + 1
                    : 0;
                before = std::move(now);
                return stillLooks == 2;
            },
            kPatienceMs);
        return before;
    }
    TestSupport::VirtualDesktop desktop { kDesktopWidth, kDesktopHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
};

TEST_F(FullScreenPlayTest, FullScreenOffAndOnKeepsThePictureAndThePointerTogether)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    GameOnDesktop game(desktop, home, scratch.Str() + "/audio.raw", scratch.Str() + "/out.txt");
    ASSERT_NE(game.Window(), 0u) << game.Output();
    ASSERT_TRUE(game.Await("Main menu: the new-player entry shows", kStartPatienceMs))
        << "no new-player entry";
    ASSERT_TRUE(game.Await("Main menu: faded in", kStartPatienceMs)) << "the main menu did not fade in";
    // A new player starts in full screen: the whole picture is shown, stretched over the desktop.
    const ScreenPicture asked
        = play.Keep(FullScreenWhen(NewPlayerAsked, kStartPatienceMs), "full-screen-new-player");
    ASSERT_TRUE(NewPlayerAsked(asked)) << "the new-player entry is not seen whole\n" << game.Log();
    ExpectTheWindowSize(game, kDesktopWidth, kDesktopHeight, "at the first start");
    desktop.Focus(game.Window());
    Rest(1500);
    desktop.Xdotool({ "type", "--delay", "150", "Mira" });
    const Measure entry = NameTyped(asked);
    ASSERT_GT(entry(FullScreenWhen(Above(entry, 0.02))), 0.02) << "the name does not show as it is typed";
    ASSERT_TRUE(game.ClickUntilSaid(Stretched(kNewPlayerOk), "Main menu: its dialogs closed"))
        << "the new-player entry stays";
    const ScreenPicture menu = play.Keep(FullScreenWhen(MainMenuShown), "full-screen-main-menu");
    ASSERT_TRUE(MainMenuShown(menu)) << game.Log();

    // The options in full screen, opened on the Options sign.
    ASSERT_TRUE(game.ClickUntilSaid(Stretched(MainMenuButton("Options")), "Options shown"))
        << "no options in full screen";
    const Measure plate = ChangeFrom(menu, kPlateX, kPlateY, kPlateW, kPlateH);
    FullScreenWhen(Above(plate, 0.3));
    const ScreenPicture full = play.Keep(StillFullScreen(), "full-screen-options");
    ASSERT_GT(plate(full), 0.3) << "no options in full screen";

    // Full screen off: a window of the game's size shows the same options. A click the busy game
    // missed is given again, as a player would.
    bool inAWindow = false;
    for (int tries = 0; tries < 3 && !inAWindow; ++tries) {
        game.Click(Stretched(kFullScreenBox));
        inAWindow = game.FollowTheNewWindow(kPatienceMs / 3);
    }
    ASSERT_TRUE(inAWindow) << "no window after full screen\n" << game.Log();
    desktop.Focus(game.Window());
    ExpectTheWindowSize(game, kScreenWidth, kScreenHeight, "in a window");
    // A new window is black until the game has drawn into it.
    const Measure light = BrightnessOf(kStillX, 0, kScreenWidth - kStillX, kScreenHeight);
    const ScreenPicture windowed = play.Step(game, "windowed-options",
        [&](const ScreenPicture& screen) { return light(screen) > 10 && plate(screen) > 0.3; });
    EXPECT_LT(ChangedShare(full, windowed, kStillX, 0, kScreenWidth - kStillX, kScreenHeight, 40), 0.2)
        << "the window does not show the picture of full screen";

    // Full screen on again, from the box clicked in the window. A click the busy game missed in its
    // new window is given again, as a player would.
    bool followed = false;
    for (int tries = 0; tries < 3 && !followed; ++tries) {
        game.Click(kFullScreenBox);
        followed = game.FollowTheNewWindow(kPatienceMs / 3);
    }
    ASSERT_TRUE(followed) << "no full screen again\n" << game.Log();
    desktop.Focus(game.Window());
    ExpectTheWindowSize(game, kDesktopWidth, kDesktopHeight, "after full screen on again");
    Rest(1500);
    const ScreenPicture again = play.Keep(FullScreenWhen([&](const ScreenPicture& screen) {
        return light(screen) > 10 && plate(screen) > 0.3;
    }),
        "full-screen-again");
    EXPECT_LT(ChangedShare(windowed, again, kStillX, 0, kScreenWidth - kStillX, kScreenHeight, 40), 0.2)
        << "full screen shows another picture than the window did (scaled or cut)";

    // Back is found by its picture (as the window showed it) and clicked where it is seen.
    const Point back = FindPiece(again, windowed, kOptionsBack, 120, 36, 40);
    EXPECT_TRUE(game.ClickUntilSaid(Stretched(back), "Main menu: its dialogs closed"))
        << "Back, seen at " << back.x << "," << back.y << ", did not answer";
    const ScreenPicture closed = play.Keep(FullScreenWhen(Below(plate, 0.1)), "full-screen-options-closed");
    EXPECT_LT(plate(closed), 0.1) << "Back, seen at " << back.x << "," << back.y << ", did not answer";
    EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    EXPECT_EQ(Count(ReadFile(scratch.Str() + "/out.txt"), "Message box \""), 0)
        << "a message box stopped the player";
}

} // namespace
