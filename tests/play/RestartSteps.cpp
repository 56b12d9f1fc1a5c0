#include "RestartSteps.h"

#include "MainMenuSteps.h"
#include "PlaySupport.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace PlayTest {

namespace {

// The open book's pages, from the staged Diary.xml.
constexpr int kPagesX = 112, kPagesY = 124, kPagesW = 800, kPagesH = 520;
// Beside the book: a click there closes the diary.
constexpr Point kBesideTheBook { 40, 40 };

// How many of the yard's finds no longer lie where the player first saw them. A find is small and
// tinted to its ground, so taking it changes only part of its spot; one still lying there changes none.
int FindsGone(const ScreenPicture& arrival, const ScreenPicture& screen)
{
    int gone = 0;
    for (const std::string& find : SpyObjects("yard")) {
        const Point at = PicturePos("yard", find);
        gone += ChangedShare(arrival, screen, at.x - 6, at.y - 6, 12, 12) > 0.15 ? 1 : 0;
    }
    return gone;
}

} // namespace

void PlayOnFromTheMainMenu(const TestSupport::VirtualDesktop& desktop, const GameOnDesktop& game)
{
    ASSERT_NE(game.Window(), 0u) << game.Output();
    ASSERT_NO_FATAL_FAILURE(AwaitTheMainMenu(game));
    desktop.Focus(game.Window());
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Main menu: fades out")) << "Play did not answer";
    ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 2 * kPatienceMs))
        << "the lighthouse did not show";
    ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown))) << "no HUD";
}

Measure YardSandLight()
{
    return BrightnessOf(0, 380, 740, 260);
}

ScreenPicture LookIntoTheDiary(PlayRecord& play, const GameOnDesktop& game, const std::string& step)
{
    // The level as it stands once what the previous step closed has faded out: a page still fading
    // would differ from the level the diary gives back, and the diary would never count as closed.
    const ScreenPicture level = game.StillScreen(0, 100, kScreenWidth, 500, 3, 8000);
    EXPECT_TRUE(game.ClickUntilSaid(HudButton("diary"), "Diary opened"))
        << "the HUD's diary button opened nothing";
    EXPECT_TRUE(
        WaitFor([&] { return ChangedShare(level, game.Screen(), kPagesX, kPagesY, kPagesW, kPagesH) > 0.5; },
            kPatienceMs))
        << "the diary did not open";
    game.StillScreen(0, 0, kScreenWidth, kScreenHeight);
    const ScreenPicture open = play.Step(game, step);
    // Closed once the level is back, as bright as before: the last steps of the veil's fade change
    // each pixel too little to count as changed.
    EXPECT_TRUE(game.ClickUntilSaid(kBesideTheBook, "Diary closed"))
        << "a click beside the book left it open";
    const Measure light = BrightnessOf(0, 100, kScreenWidth, 500);
    EXPECT_TRUE(WaitFor(
        [&] {
            const ScreenPicture screen = game.Screen();
            return ChangedShare(level, screen, 0, 100, kScreenWidth, 500) < 0.05
                && light(screen) > light(level) - 2;
        },
        kPatienceMs))
        << "the diary did not close";
    return open;
}

ScreenPicture FindTheYardAsItWasLeft(PlayRecord& play, const GameOnDesktop& game,
    const ScreenPicture& arrival, const ScreenPicture& left, const ScreenPicture& diary)
{
    // The pointer where it was when the player stopped; the yard shows once its fade-in is over:
    // its sand as bright as when it was left.
    game.Move(kBesideTheBook);
    const Measure sand = YardSandLight();
    WaitFor(
        [&] {
            const ScreenPicture screen = game.Screen();
            return ChangedShare(left, screen, 0, 0, kScreenWidth, kScreenHeight) < 0.05
                && sand(screen) > sand(left) - 2;
        },
        kPatienceMs);
    const ScreenPicture again = play.Step(game, "yard-after-restart");
    EXPECT_LT(ChangedShare(left, again, 0, 0, kScreenWidth, kScreenHeight), 0.05)
        << "the yard did not come back as it was left";
    EXPECT_EQ(FindsGone(arrival, again), FindsGone(arrival, left))
        << "the found things lie in the yard again";
    // The pack as it was left: empty, the key still on the boat.
    const Point slot = PackSlot(0);
    EXPECT_LT(ChangedShare(left, again, slot.x - 25, slot.y - 25, 50, 50), 0.1) << "the pack changed";
    const Point key = AnimaPos("yard", "key");
    EXPECT_LT(ChangedShare(left, again, key.x - 20, key.y - 20, 40, 40), 0.1) << "the key left the boat";
    const ScreenPicture book = LookIntoTheDiary(play, game, "yard-diary-after-restart");
    EXPECT_LT(ChangedShare(diary, book, kPagesX, kPagesY, kPagesW, kPagesH), 0.05)
        << "the diary lost its pages";
    return game.Screen();
}

} // namespace PlayTest
