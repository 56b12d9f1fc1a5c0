#include "CutSceneSteps.h"
#include "MainMenuSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(WaitFor([&] { return IntroShown(game.Screen()); }, kPatienceMs)) << "no intro after Play\n"
                                                                                 << game.Log();
    // The intro fades in: it is looked at once its sky has come up to full light.
    game.StillScreen(0, 330, 300, 50);
    const ScreenPicture first = play.Step(game, "intro");
    // The sky stands still while the cliffs with the lighthouse and the sea in front drift by.
    const Measure lighthouse = ChangeFrom(first, 550, 250, 250, 200);
    const Measure sea = ChangeFrom(first, 200, 640, 824, 120);
    const ScreenPicture later = play.Step(game, "intro-drifted",
        [&](const ScreenPicture& screen) { return lighthouse(screen) > 0.05 && sea(screen) > 0.05; });
    EXPECT_LT(ChangedShare(first, later, 0, 330, 300, 50), 0.01) << "the sky moves";
    EXPECT_GT(lighthouse(later), 0.05) << "the lighthouse stands still";
    EXPECT_GT(sea(later), 0.05) << "the sea stands still";
    // Once its time to skip (4 s) has passed, the skip button shows: its black label on the lamp-
    // yellow bar, readable on the shoreline under it. Under the pointer it lights up; should it not
    // light, the player moves the pointer on it again.
    const Measure skipLight = BrightnessOf(kSkipButton.x - 150, kSkipButton.y - 6, 300, 12);
    game.Move({ 512, 150 });
    const ScreenPicture shown = play.Step(game, "intro-skip-shown", Above(skipLight, 100));
    EXPECT_GT(skipLight(shown), 100) << "the skip label lies on the shoreline without its button";
    const double unlit = skipLight(shown);
    for (int nudge = 0; nudge < 3 && !Above(skipLight, unlit + 10)(game.Screen()); ++nudge) {
        game.Move({ kSkipButton.x + nudge % 2, kSkipButton.y });
        game.ScreenWhen(Above(skipLight, unlit + 10), kPatienceMs / 3);
    }
    const ScreenPicture hovered = play.Step(game, "intro-skip-button");
    EXPECT_GT(skipLight(hovered), unlit + 10) << "the skip button is not lit";
    game.Click(kSkipButton);
    Rest(600);
    play.Step(game, "intro-fading");
}

void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game)
{
    ASSERT_TRUE(game.ClickUntil({ 512, 473 }, LetterboxShown)) // "Click to continue"
        << "no closing cut-scene after the lamp room\n"
        << game.Log();
    play.Step(game, "ending-letterbox");
    ASSERT_TRUE(WaitFor([&] { return CaptionShown(game.Screen()); }, kPatienceMs)) << "no caption";
    // The skip button shows on the black bar once its time (3 s) has passed: the black label on
    // its lamp-yellow bar.
    const Measure skipButton = BrightnessOf(kSkipButton.x - 150, kSkipButton.y - 6, 300, 12);
    const ScreenPicture caption = play.Step(game, "ending-caption", Above(skipButton, 100));
    EXPECT_TRUE(LetterboxShown(caption));
    EXPECT_GT(skipButton(caption), 100) << "the skip label is black on the black bar";
    // Watched to its end: the captions run on, the screen fades to black and the game goes on to
    // the main menu by itself.
    const Measure runOn = ChangeFrom(caption, 112, 575, 800, 40);
    const ScreenPicture later = play.Step(game, "ending-caption-later", Above(runOn, 0.01));
    EXPECT_GT(runOn(later), 0.01) << "the captions did not run on";
    ASSERT_TRUE(WaitFor([&] { return MainMenuShown(game.Screen()); }, 2 * kPatienceMs))
        << "the game did not go on to the main menu\n"
        << game.Log();
    play.Step(game, "menu-after-ending");
}

} // namespace PlayTest
