#include "CutSceneSteps.h"
#include "MainMenuSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace PlayTest {

namespace {

// The mean of blue over red in a rectangle: the night sea and sky are blue, black is not.
double BlueOverRed(const ScreenPicture& screen, int x, int y, int w, int h)
{
    double sum = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            const std::uint32_t pixel = screen.At(column, row);
            sum += int(pixel & 0xff) - int(pixel >> 16 & 0xff);
        }
    }
    return sum / (double(w) * h);
}

// The intro's sky at dusk: warm light along the horizon behind the cliffs.
bool IntroShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t dusk = screen.At(40, 470);
    return int(dusk >> 16 & 0xff) > 120 && int(dusk >> 16 & 0xff) > int(dusk & 0xff);
}

// The sea at night over the whole screen: its blue sky near the top and its blue sea near the
// bottom, where black bars would lie over a picture in a band.
bool EndingShown(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && BlueOverRed(screen, 0, 150, 250, 60) > 15
        && BlueOverRed(screen, 0, 560, 100, 140) > 15;
}

// A moving caption shows over the sea: white letters among its blue swell.
bool CaptionShown(const ScreenPicture& screen)
{
    return !screen.pixels.empty() && BrightPixels(screen, 112, 585, 800, 40, 200) > 40;
}

// The skip button's face: the plaque's brass, lit under the pointer.
Measure SkipFace(Point skip)
{
    return BrightnessOf(skip.x - 80, skip.y - 6, 160, 12);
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
    // Once its time to skip (4 s) has passed, the skip button shows in the lower right corner: its
    // black label on a small brass plaque, clear of the captions in the middle. Under the pointer
    // it lights up; should it not light, the player moves the pointer on it again.
    const Point skip = PropertyPoint("PX_SkipPos");
    EXPECT_GT(skip.x, 700) << "the skip button is not in the lower right corner";
    EXPECT_GT(skip.y, 650) << "the skip button is not in the lower right corner";
    const Measure skipLight = SkipFace(skip);
    game.Move({ 512, 150 });
    const ScreenPicture shown = play.Step(game, "intro-skip-shown", Above(skipLight, 100));
    EXPECT_GT(skipLight(shown), 100) << "the skip label lies on the sea without its button";
    const double unlit = skipLight(shown);
    for (int nudge = 0; nudge < 3 && !Above(skipLight, unlit + 10)(game.Screen()); ++nudge) {
        game.Move({ skip.x + nudge % 2, skip.y });
        game.ScreenWhen(Above(skipLight, unlit + 10), kPatienceMs / 3);
    }
    const ScreenPicture hovered = play.Step(game, "intro-skip-button");
    EXPECT_GT(skipLight(hovered), unlit + 10) << "the skip button is not lit";
    game.Click(skip);
    Rest(600);
    play.Step(game, "intro-fading");
}

void ClickThePlaqueAsTheYardLoads(PlayRecord& play, const GameOnDesktop& game)
{
    const Point plaque = PropertyPoint("PX_SkipPos");
    const Measure light = BrightnessOf(0, 100, kScreenWidth, 500);
    // The intro fades to black; the lighthouse's own cut-scene comes up over its loading.
    ASSERT_TRUE(WaitFor([&] { return light(game.Screen()) < 10; }, kPatienceMs)) << "the intro stayed";
    ScreenPicture loading;
    ASSERT_TRUE(WaitFor([&] { return light(loading = game.Screen()) > 40; }, kPatienceMs))
        << "no cut-scene while the lighthouse loads\n"
        << game.Log();
    play.Keep(loading, "yard-loading");
    // The clicks stop once the fade to black has begun: it lasts a second of the game's time, a
    // few frames even on a busy machine, one of which a look sees; the yard comes after it.
    double brightest = light(loading);
    int clicks = 0;
    const bool fading = WaitFor(
        [&] {
            const double now = light(game.Screen());
            brightest = std::max(brightest, now);
            if (now < brightest * 0.6)
                return true;
            game.Click(plaque, 0);
            ++clicks;
            return false;
        },
        4 * kPatienceMs);
    play.Step(game, "yard-loading-skipped");
    ASSERT_TRUE(fading) << "the cut-scene did not end after " << clicks << " clicks on its plaque";
    // On a busy machine the lighthouse may have loaded by the first look: one click then skips.
    EXPECT_GE(clicks, 1) << "the plaque was not clicked";
}

void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game)
{
    ASSERT_TRUE(game.ClickUntil({ 512, 473 }, EndingShown)) // "Click to continue"
        << "no closing cut-scene over the whole screen after the lamp room\n"
        << game.Log();
    play.Step(game, "ending-sea");
    ASSERT_TRUE(WaitFor([&] { return CaptionShown(game.Screen()); }, kPatienceMs)) << "no caption";
    // The skip button shows in its corner once its time (3 s) has passed: the black label on its
    // brass plaque.
    const Measure skipButton = SkipFace(PropertyPoint("PX_SkipPos"));
    const ScreenPicture caption = play.Step(game, "ending-caption", Above(skipButton, 100));
    EXPECT_TRUE(EndingShown(caption)) << "the sea at night does not fill the screen";
    EXPECT_GT(skipButton(caption), 100) << "the skip label has no button under it";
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
