#include "DialogSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

namespace PlayTest {

namespace {

// Where the speakers stand and their boxes lie, as the yard's dialog_begin.xml places them.
constexpr Point kFerryman { 200, 610 };
constexpr Point kPlayer { 824, 610 };
constexpr Point kFerrymanBox { 420, 500 };
constexpr Point kPlayerBox { 604, 500 };

double AroundShare(const ScreenPicture& a, const ScreenPicture& b, Point at, int w, int h)
{
    return ChangedShare(a, b, at.x - w / 2, at.y - h / 2, w, h);
}

// The ferryman stands where he talks: the crown of his yellow sou'wester shows above his head.
bool FerrymanShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t hat = screen.At(kFerryman.x, kFerryman.y - 90);
    return int(hat >> 16 & 0xff) > 200 && int(hat >> 8 & 0xff) > 160 && int(hat & 0xff) < 120;
}

} // namespace

void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game)
{
    // The location loads, the yard starts, and the ferryman slides in.
    ASSERT_TRUE(WaitFor([&] { return FerrymanShown(game.Screen()); }, 60000)) << "no ferryman";
    Rest(300);
    const ScreenPicture ferryman = play.Step(game, "ferryman-speaks");
    // A click: the manager takes it while further speeches are to come, and the speech leaves.
    game.Click({ 512, 150 });
    Rest(1200);
    const ScreenPicture player = play.Step(game, "player-answers");
    EXPECT_GT(AroundShare(ferryman, player, kFerrymanBox, 160, 60), 0.3) << "the ferryman's box stayed";
    EXPECT_GT(AroundShare(ferryman, player, kPlayer, 100, 160), 0.3) << "the player did not come";
    game.Click({ 512, 150 });
    Rest(1200);
    play.Step(game, "ferryman-again");
    game.Click({ 512, 150 });
    Rest(1200);
    play.Step(game, "player-last-word");
    // The last speech ends by itself: clicks now reach the yard, so none is made.
    Rest(8000);
    const ScreenPicture after = play.Step(game, "exchange-over");

    EXPECT_GT(AroundShare(ferryman, after, kFerrymanBox, 160, 60), 0.3) << "no text box was shown";
    EXPECT_GT(AroundShare(ferryman, after, kFerryman, 100, 160), 0.3) << "no ferryman was shown";
    EXPECT_GT(AroundShare(player, after, kPlayerBox, 160, 60), 0.3) << "the player's box did not show";
    // The darkened background is gone: the yard is brighter at its edges than during the dialog.
    EXPECT_GT(Brightness(after, 0, 100, 120, 120), Brightness(ferryman, 0, 100, 120, 120) + 5)
        << "the yard was not darkened";
}

} // namespace PlayTest
