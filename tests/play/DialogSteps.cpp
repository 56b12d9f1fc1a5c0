#include "DialogSteps.h"

#include "PlaySupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace PlayTest {

namespace {

// Where the speakers stand and their boxes lie, as the yard's dialog_begin.xml places them: both
// above the HUD's panels, the ferryman's box high on the left, the player's lower on the right.
constexpr Point kFerryman { 170, 470 };
constexpr Point kPlayer { 854, 470 };
constexpr Point kFerrymanBox { 480, 330 };
constexpr Point kPlayerBox { 650, 520 };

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
    ASSERT_TRUE(WaitFor([&] { return FerrymanShown(game.Screen()); }, 2 * kPatienceMs)) << "no ferryman";
    Rest(300);
    const ScreenPicture ferryman = play.Step(game, "ferryman-speaks");
    // A click: the manager takes it while further speeches are to come, and the speech leaves; each
    // next click waits for the next speaker's box.
    game.Click({ 512, 150 });
    const Measure boxGone = ChangeAround(ferryman, kFerrymanBox, 160, 60);
    const Measure playerCame = ChangeAround(ferryman, kPlayer, 100, 160);
    // Looked at once the player's dark box has faded in over the sand, before his speech runs out.
    const Measure playerBoxLight = BrightnessOf(kPlayerBox.x - 80, kPlayerBox.y - 30, 160, 60);
    const ScreenPicture player = play.Step(game, "player-answers", [&](const ScreenPicture& screen) {
        return boxGone(screen) > 0.3 && playerCame(screen) > 0.3 && playerBoxLight(screen) < 70;
    });
    EXPECT_GT(boxGone(player), 0.3) << "the ferryman's box stayed";
    EXPECT_GT(playerCame(player), 0.3) << "the player did not come";
    game.Click({ 512, 150 });
    const ScreenPicture again
        = play.Step(game, "ferryman-again", Above(ChangeAround(player, kFerrymanBox, 160, 60), 0.3));
    game.Click({ 512, 150 });
    const ScreenPicture last = play.Step(game, "player-last-word", [&](const ScreenPicture& screen) {
        return ChangeAround(again, kFerrymanBox, 160, 60)(screen) > 0.3 && playerBoxLight(screen) < 70;
    });
    // The last speech, given more time than a reader needs, also goes with a click: the click in
    // the sky (nothing of the yard lies there) ends it long before its time, and the darkened
    // background goes with it: the yard is brighter at its edges than during the dialog.
    const auto clicked = std::chrono::steady_clock::now();
    game.Click({ 512, 150 });
    const Measure playerBoxGone = ChangeAround(last, kPlayerBox, 160, 60);
    game.ScreenWhen(Above(playerBoxGone, 0.3));
    const auto took
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
    EXPECT_LT(took.count(), 2000) << "the click did not end the last speech: it ran its time";
    const Measure edge = BrightnessOf(0, 100, 120, 120);
    const ScreenPicture after = play.Step(game, "exchange-over", [&](const ScreenPicture& screen) {
        return playerBoxGone(screen) > 0.3 && edge(screen) > edge(ferryman) + 5;
    });
    EXPECT_GT(ChangeAround(ferryman, kFerrymanBox, 160, 60)(after), 0.3) << "no text box was shown";
    EXPECT_GT(ChangeAround(ferryman, kFerryman, 100, 160)(after), 0.3) << "no ferryman was shown";
    EXPECT_GT(playerBoxGone(after), 0.3) << "the player's box did not show";
    EXPECT_GT(edge(after), edge(ferryman) + 5) << "the yard was not darkened";
}

} // namespace PlayTest
