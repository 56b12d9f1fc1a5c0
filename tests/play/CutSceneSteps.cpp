#include "CutSceneSteps.h"
#include "MainMenuSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace PlayTest {

namespace {

// The skip button's centre: the cut-scenes' default, which the demo keeps.
constexpr Point kSkipButton { 513, 555 };
// The letterbox bars cover 224 pixels at the top and at the bottom.
constexpr int kBar = 224;

// The intro's sky at dusk: warm light along the horizon behind the cliffs.
bool IntroShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t dusk = screen.At(40, 470);
    return int(dusk >> 16 & 0xff) > 120 && int(dusk >> 16 & 0xff) > int(dusk & 0xff);
}

// Black bars above and below (away from the captions and the hint on them), the scene between.
bool LetterboxShown(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && Brightness(screen, 0, 20, 250, kBar - 40) < 3
        && Brightness(screen, 300, kScreenHeight - 20, kScreenWidth - 300, 20) < 3
        && Brightness(screen, 0, kBar + 10, kScreenWidth, kScreenHeight - 2 * kBar - 20) > 8;
}

// A moving caption shows on the bottom bar.
bool CaptionShown(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && Brightness(screen, 112, 575, 800, 40) > 6;
}

} // namespace

void WatchTheIntroAndSkipIt(PlayRecord& play, const GameOnDesktop& game)
{
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return IntroShown(game.Screen()); }, 30000)) << "no intro after Play\n"
                                                                           << game.Log();
    Rest(2000);
    const ScreenPicture first = play.Step(game, "intro");
    Rest(1500);
    const ScreenPicture later = play.Step(game, "intro-drifted");
    // The sky stands still while the cliffs with the lighthouse and the sea in front drift by.
    EXPECT_LT(ChangedShare(first, later, 0, 330, 300, 50), 0.01) << "the sky moves";
    EXPECT_GT(ChangedShare(first, later, 550, 250, 250, 200), 0.05) << "the lighthouse stands still";
    EXPECT_GT(ChangedShare(first, later, 200, 640, 824, 120), 0.05) << "the sea stands still";
    // Once its time to skip (4 s) has passed, the skip button works.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5500))
        Rest(100);
    game.Move(kSkipButton);
    Rest(400);
    const ScreenPicture hovered = play.Step(game, "intro-skip-button");
    EXPECT_GT(Brightness(hovered, kSkipButton.x - 150, kSkipButton.y - 6, 300, 12), 100)
        << "the skip button is not lit";
    game.Click(kSkipButton);
    Rest(600);
    play.Step(game, "intro-fading");
}

void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game)
{
    game.Click({ 512, 473 }); // "Click to continue"
    ASSERT_TRUE(WaitFor([&] { return LetterboxShown(game.Screen()); }, 30000))
        << "no closing cut-scene after the lamp room\n"
        << game.Log();
    play.Step(game, "ending-letterbox");
    ASSERT_TRUE(WaitFor([&] { return CaptionShown(game.Screen()); }, 10000)) << "no caption";
    Rest(1000);
    const ScreenPicture caption = play.Step(game, "ending-caption");
    EXPECT_TRUE(LetterboxShown(caption));
    // Watched to its end: the captions run on, the screen fades to black and the game goes on to
    // the main menu by itself.
    Rest(3000);
    const ScreenPicture later = play.Step(game, "ending-caption-later");
    EXPECT_GT(ChangedShare(caption, later, 112, 575, 800, 40), 0.01) << "the captions did not run on";
    ASSERT_TRUE(WaitFor([&] { return MainMenuShown(game.Screen()); }, 30000))
        << "the game did not go on to the main menu\n"
        << game.Log();
    play.Step(game, "menu-after-ending");
}

} // namespace PlayTest
