#include "CutSceneSteps.h"
#include "MainMenuSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The log's lines on a cut-scene.
std::string CutScene(const std::string& name, const std::string& what)
{
    return "Cut-scene \"" + name + "\"" + what;
}

void WatchTheIntroAndSkipIt(PlayRecord& play, const GameOnDesktop& game)
{
    ASSERT_TRUE(game.Await(CutScene("PX_intro", " plays"))) << "no intro after Play";
    ASSERT_TRUE(game.Await(CutScene("PX_intro", ": scene 1 begins"))) << "the intro shows nothing";
    const std::vector<std::string> over
        = { CutScene("PX_intro", " skipped"), CutScene("PX_intro", " ended") };
    // The intro fades in: it is looked at once its sky has come up to full light.
    ASSERT_TRUE(IntroShown(game.ScreenWhileUp(over, IntroShown))) << "the intro's sky does not show";
    game.StillScreen(0, 330, 300, 50);
    const ScreenPicture first = play.Keep(game.ScreenWhileUp(over, IntroShown), "intro");
    ASSERT_TRUE(IntroShown(first)) << "the intro ended by itself before the player looked";
    // The sky stands still while the cliffs with the lighthouse and the sea in front drift by.
    const Measure lighthouse = ChangeFrom(first, 550, 250, 250, 200);
    const Measure sea = ChangeFrom(first, 200, 640, 824, 120);
    const ScreenPicture later = play.Keep(
        game.ScreenWhileUp(over,
            [&](const ScreenPicture& screen) { return lighthouse(screen) > 0.05 && sea(screen) > 0.05; }),
        "intro-drifted");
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
    ASSERT_TRUE(game.Await(CutScene("PX_intro", ": its skip button shows")))
        << "the intro's skip button stays away";
    const ScreenPicture shown
        = play.Keep(game.ScreenWhileUp(over, Above(skipLight, 100)), "intro-skip-shown");
    EXPECT_GT(skipLight(shown), 100) << "the skip label lies on the sea without its button";
    const double unlit = skipLight(shown);
    for (int nudge = 0; nudge < 3 && !Above(skipLight, unlit + 10)(game.Screen()); ++nudge) {
        game.Move({ skip.x + nudge % 2, skip.y });
        game.ScreenWhileUp(over, Above(skipLight, unlit + 10), kPatienceMs / 3);
    }
    const ScreenPicture hovered
        = play.Keep(game.ScreenWhileUp(over, Above(skipLight, unlit + 10)), "intro-skip-button");
    EXPECT_GT(skipLight(hovered), unlit + 10) << "the skip button is not lit";
    // A click the busy game missed is given again while the intro still plays.
    ASSERT_TRUE(game.ClickUntilSaid(skip, CutScene("PX_intro", " skipped")))
        << "the intro's skip button did not answer";
    Rest(600);
    play.Step(game, "intro-fading");
    ASSERT_TRUE(game.Await(CutScene("PX_intro", " ended"))) << "the intro stayed";
}

void ClickThePlaqueAsTheYardLoads(PlayRecord& play, const GameOnDesktop& game)
{
    const Point plaque = PropertyPoint("PX_SkipPos");
    ASSERT_TRUE(game.Await("Location \"lighthouse\" loading"))
        << "the lighthouse does not load after the intro";
    ASSERT_TRUE(game.Await(CutScene("PX_loading", ": scene 1 begins")))
        << "no cut-scene while the lighthouse loads";
    const std::vector<std::string> over = { CutScene("PX_loading", " skipped"),
        CutScene("PX_loading", " ended"), "Location \"lighthouse\" shown" };
    // The lighthouse at dusk comes up out of the black. A lighthouse that loaded during the intro
    // may end the scene before the first look: the player has missed it and goes on to the yard.
    const Measure light = BrightnessOf(0, 100, kScreenWidth, 500);
    const ScreenPicture loading = game.ScreenWhileUp(over, Above(light, 40));
    if (loading.pixels.empty() || light(loading) <= 40) {
        play.Note("ClickThePlaqueAsTheYardLoads: the lighthouse's loading scene was over before a look "
                  "showed it lit; its plaque is not clicked");
        if (!loading.pixels.empty())
            play.Keep(loading, "yard-loading-unlit");
        ASSERT_TRUE(game.Await("Location \"lighthouse\" shown")) << "the yard did not show";
        return;
    }
    play.Keep(loading, "yard-loading");
    // The hasty player clicks the plaque over and over, the loading bar first, then, once the
    // lighthouse has loaded, the skip button, which fades the scene out. Each click is given while
    // the log says the scene is up: none of them may act on the yard (its opening exchange must
    // start from its first speech, and the belt pack's lock below the plaque stays as it is).
    constexpr int kMostClicks = 600;
    int clicks = 0;
    while (clicks < kMostClicks && !game.SaidAnyOf(over)) {
        game.Click(plaque, 0);
        ++clicks;
        Rest(50);
    }
    ASSERT_TRUE(game.SaidAnyOf(over)) << "ClickThePlaqueAsTheYardLoads: the loading scene neither faded out "
                                         "nor ended after "
                                      << clicks << " clicks on its plaque";
    play.Step(game, "yard-loading-skipped");
    EXPECT_GE(clicks, 1) << "the plaque was not clicked";
    if (!game.Said(CutScene("PX_loading", " skipped")))
        play.Note("ClickThePlaqueAsTheYardLoads: the loading scene ended by itself after "
            + std::to_string(clicks) + " clicks on its plaque");
    ASSERT_TRUE(game.Await(CutScene("PX_loading", " ended"))) << "the loading scene stayed";
    ASSERT_TRUE(game.Await("Location \"lighthouse\" shown")) << "the yard did not show";
}

void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game)
{
    ASSERT_TRUE(game.ClickUntilSaid({ 512, 473 }, CutScene("PX_ending", " plays"))) // "Click to continue"
        << "no closing cut-scene after the lamp room";
    ASSERT_TRUE(game.Await(CutScene("PX_ending", ": scene 1 begins")))
        << "the closing cut-scene shows nothing";
    const std::vector<std::string> over
        = { CutScene("PX_ending", " skipped"), CutScene("PX_ending", " ended") };
    ASSERT_TRUE(EndingShown(play.Keep(game.ScreenWhileUp(over, EndingShown), "ending-sea")))
        << "the closing cut-scene does not show the sea at night over the whole screen";
    ASSERT_TRUE(CaptionShown(game.ScreenWhileUp(over, CaptionShown))) << "no caption";
    // The skip button shows in its corner once its time (3 s) has passed: the black label on its
    // brass plaque.
    ASSERT_TRUE(game.Await(CutScene("PX_ending", ": its skip button shows"))) << "no skip button";
    const Measure skipButton = SkipFace(PropertyPoint("PX_SkipPos"));
    const ScreenPicture caption
        = play.Keep(game.ScreenWhileUp(over, Above(skipButton, 100)), "ending-caption");
    EXPECT_TRUE(EndingShown(caption)) << "the sea at night does not fill the screen";
    EXPECT_GT(skipButton(caption), 100) << "the skip label has no button under it";
    // Watched to its end: the captions run on, the screen fades to black and the game goes on to
    // the main menu by itself.
    const Measure runOn = ChangeFrom(caption, 112, 575, 800, 40);
    const ScreenPicture later
        = play.Keep(game.ScreenWhileUp(over, Above(runOn, 0.01)), "ending-caption-later");
    EXPECT_GT(runOn(later), 0.01) << "the captions did not run on";
    ASSERT_TRUE(game.Await(CutScene("PX_ending", " ended"), 2 * kPatienceMs))
        << "the closing cut-scene did not end";
    EXPECT_FALSE(game.Said(CutScene("PX_ending", " skipped"))) << "the closing cut-scene was skipped";
    ASSERT_TRUE(game.Await("Main menu: faded in", 2 * kPatienceMs))
        << "the game did not go on to the main menu";
    ASSERT_TRUE(MainMenuShown(game.ScreenWhen(MainMenuShown))) << "the main menu does not show";
    play.Step(game, "menu-after-ending");
}

} // namespace PlayTest
