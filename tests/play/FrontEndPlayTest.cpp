// The front end inside the lighthouse as a player meets it, with the real pointer on a virtual X
// server: the HUD's menu button, the in-game menu, the options (the music volume changed with the
// slider, the difficulty chosen, the credits), the way back to the main menu that asks first; then
// the game closed and started again, where the player and the volume are still there. (The demo's
// HUD is the variant with a diary, whose menu has no Restart.)
#include "FrontEndSteps.h"
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

class FrontEndPlayTest : public ::testing::Test {
protected:
    // From the first screen to the yard with its HUD, by the main menu's Play.
    void PlayToTheYard(GameOnDesktop& game)
    {
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_TRUE(WaitFor([&] { return MainMenuShown(game.Screen()); }, 60000)) << game.Log();
        desktop.Focus(game.Window());
        Rest(1500);
        game.Click(MainMenuButton("Play"));
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        Rest(3000);
    }
    std::string ProfileText() const { return ReadFile(home.Str() + "/Quorvin/The Keeper's Clock/0.xml"); }

    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
};

TEST_F(FrontEndPlayTest, TheInGameMenuOptionsAndMainMenuThenTheVolumeAfterAStartAgain)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const std::string audio = scratch.Str() + "/audio.raw";
    ScreenPicture dragged;
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/first.txt");
        PlayToTheYard(game);
        if (HasFatalFailure())
            return;
        // One find taken before leaving: it stays found when the player comes back.
        const std::string find = SpyObjects("yard").front();
        const Point at = PicturePos("yard", find);
        const ScreenPicture yard = play.Step(game, "front-end-yard");
        game.Click(at);
        Rest(1500);
        const ScreenPicture taken = play.Step(game, "front-end-find-taken");
        EXPECT_GT(ChangedShare(yard, taken, at.x - 6, at.y - 6, 12, 12), 0.3) << find << " stayed";
        OpenTheInGameMenu(play, game);
        dragged = DragTheMusicSlider(play, game, desktop, 0.5f, 0.2f);
        ChooseHardAndWatchTheCredits(play, game);
        LeaveForTheMainMenu(play, game, MainMenuShown);
        game.Click(MainMenuButton("Play"));
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        Rest(3000);
        const ScreenPicture again = play.Step(game, "front-end-yard-again");
        EXPECT_GT(ChangedShare(yard, again, at.x - 6, at.y - 6, 12, 12), 0.3) << find << " came back";
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    }
    const std::string profile = ProfileText();
    EXPECT_NE(profile.find("<Name>Player</Name>"), std::string::npos) << profile;
    const std::size_t music = profile.find("<MusicVolume>");
    ASSERT_NE(music, std::string::npos) << profile;
    EXPECT_NEAR(std::atoi(profile.c_str() + music + 13), 20, 2) << profile;
    EXPECT_NE(profile.find("<Difficulty>1</Difficulty>"), std::string::npos) << profile;
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/second.txt");
        PlayToTheYard(game);
        if (HasFatalFailure())
            return;
        OpenTheInGameMenu(play, game);
        game.Click({ 512, 434 });
        Rest(1000);
        const ScreenPicture options = play.Step(game, "options-after-a-start-again");
        EXPECT_LT(ChangedShare(dragged, options, 362, 265, 300, 40), 0.05) << "the music volume was not kept";
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    }
    for (const char* run : { "/first.txt", "/second.txt" }) {
        const std::string output = ReadFile(scratch.Str() + run);
        EXPECT_EQ(Count(output, "Message box \""), 0) << "a message box stopped the player:\n" << output;
    }
}

} // namespace
