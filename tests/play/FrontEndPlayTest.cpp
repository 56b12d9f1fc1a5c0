// The front end as a player meets it, with the real pointer and keyboard on a virtual X server: the
// first player typed at the first start; inside the lighthouse the HUD's menu button, the in-game
// menu, the options (the music volume changed with the slider, the difficulty chosen, the
// credits), the way back to the main menu that asks first; then the game closed and started again,
// where the player and the volume are still there. The main menu's own dialogs follow: the first
// player's name refused as taken, a second player of twelve letters typed and the first chosen
// again, the options and the credits, and the quit question, which ends the game at last. (The
// demo's HUD is the variant with a diary, whose menu has no Restart.)
#include "FrontEndSteps.h"
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "PointerSteps.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

class FrontEndPlayTest : public ::testing::Test {
protected:
    // The main menu up and the window given the keyboard focus; at the first start the player is
    // named first.
    void ReachTheMainMenu(GameOnDesktop& game, bool firstStart)
    {
        ASSERT_NE(game.Window(), 0u) << game.Output();
        if (firstStart)
            ASSERT_NO_FATAL_FAILURE(AwaitTheNewPlayerEntry(game));
        else
            ASSERT_NO_FATAL_FAILURE(AwaitTheMainMenu(game));
        desktop.Focus(game.Window());
        Rest(1500);
        if (firstStart)
            NameTheFirstPlayer(play, game, desktop, home, kPlayer);
    }
    // From the main menu to the yard with its HUD, by Play; at the first start the difficulty is
    // chosen on the way.
    void PlayToTheYard(GameOnDesktop& game, bool firstStart)
    {
        if (firstStart) {
            ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Difficulty choice shown"))
                << "Play did not ask for the difficulty";
            ChooseTheDifficulty(play, game);
        } else {
            ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Main menu: fades out"))
                << "Play did not answer";
            SeeTheLocationLoad(play, game);
        }
        // At the first start the intro and the ferryman's exchange run to their ends on the way,
        // untouched.
        ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 10 * kPatienceMs)) << "the yard did not show";
        if (firstStart) {
            ASSERT_TRUE(
                game.Await("Dialogs/dialog_begin.xml\": speech 4 of 4 (player) has gone", 4 * kPatienceMs))
                << "the ferryman's exchange did not end";
            const std::string log = game.LogAfter({});
            EXPECT_EQ(Count(log, "(ferryman) shows in full") + Count(log, "(player) shows in full"), 4)
                << "the ferryman's exchange, untouched, did not show each of its four speeches in full";
        }
        ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the yard";
        Rest(3000);
    }

    // The game's processor use over 10 s of a screen the player only looks at, reported with the
    // machine's load: the machine is shared, so it is a figure to read, not a check.
    void ReportProcessorUse(const GameOnDesktop& game, const std::string& screen)
    {
        const double cores = game.ProcessorUse(10000);
        const std::string load = TestSupport::ReadFile("/proc/loadavg");
        const std::string figure
            = std::to_string(cores) + " cores (load " + load.substr(0, load.find(' ')) + ")";
        std::cout << "[ processor ] " << screen << ": " << figure << std::endl;
        RecordProperty("processor use, " + screen, figure);
    }

    // A name typed on the keyboard, with letters of Latin-1 and Latin Extended-A.
    const std::string kPlayer = "Renée Dvořák";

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
        ReachTheMainMenu(game, true);
        if (HasFatalFailure())
            return;
        PlayToTheYard(game, true);
        if (HasFatalFailure())
            return;
        // The finds are searched for: the pointer swept over them shows nothing of them.
        std::vector<Point> places;
        for (const std::string& find : SpyObjects("yard"))
            places.push_back(PicturePos("yard", find));
        ASweepOfThePointerFindsNothing(play, game, places);
        // One find taken before leaving: it stays found when the player comes back.
        const std::string find = SpyObjects("yard").front();
        const Point at = PicturePos("yard", find);
        const ScreenPicture yard = play.Step(game, "front-end-yard");
        EXPECT_TRUE(game.ClickUntilSaid(at, "Find \"yard." + find + "\" taken", 2))
            << find << " was not taken";
        const Measure gone = ChangeAround(yard, at, 12, 12);
        const ScreenPicture taken = play.Step(game, "front-end-find-taken", Above(gone, 0.3));
        EXPECT_GT(gone(taken), 0.3) << find << " stayed";
        OpenTheInGameMenu(play, game);
        dragged = DragTheMusicSlider(play, game, 0.5f, 0.2f);
        ChooseHardAndWatchTheCredits(play, game);
        LeaveForTheMainMenu(play, game, MainMenuShown);
        WatchTheMenuFadeOut(play, game);
        ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 2 * kPatienceMs)) << "the yard did not show";
        ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown))) << "no HUD in the yard";
        Rest(3000);
        const ScreenPicture again = play.Step(game, "front-end-yard-again");
        EXPECT_GT(ChangedShare(yard, again, at.x - 6, at.y - 6, 12, 12), 0.3) << find << " came back";
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    }
    const std::string profile = PlayerFile(home, kPlayer);
    ASSERT_FALSE(profile.empty()) << "no player's file holds the typed name byte for byte";
    const std::size_t music = profile.find("<MusicVolume>");
    ASSERT_NE(music, std::string::npos) << profile;
    EXPECT_NEAR(std::atoi(profile.c_str() + music + 13), 20, 2) << profile;
    EXPECT_NE(profile.find("<Difficulty>1</Difficulty>"), std::string::npos) << profile;
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/second.txt");
        ReachTheMainMenu(game, false);
        if (HasFatalFailure())
            return;
        play.Step(game, "menu-after-a-start-again");
        ReportProcessorUse(game, "main menu");
        SeeTheLampRoomSlide(play, game);
        // The second player has a name of twelve letters, and the first player's name is tried first.
        MeetASecondPlayer(play, game, desktop, home, kPlayer, "Valentiniana");
        OpenTheOptionsAndTheCredits(play, game);
        AnswerTheQuitQuestion(play, game, false);
        PlayToTheYard(game, false);
        if (HasFatalFailure())
            return;
        ReportProcessorUse(game, "the yard");
        const ScreenPicture menu = OpenTheInGameMenu(play, game);
        ASSERT_TRUE(game.ClickUntilSaid({ 512, 434 }, "Options shown"))
            << "the in-game menu's Options opened nothing";
        const ScreenPicture options
            = play.Step(game, "options-after-a-start-again", Above(ChangeFrom(menu, 362, 265, 300, 40), 0.3));
        EXPECT_LT(ChangedShare(dragged, options, 362, 265, 300, 40), 0.05) << "the music volume was not kept";
        LeaveForTheMainMenu(play, game, MainMenuShown);
        AnswerTheQuitQuestion(play, game, true);
        EXPECT_EQ(game.WaitForExit(60000), 0) << game.Output();
    }
    for (const char* run : { "/first.txt", "/second.txt" }) {
        const std::string output = ReadFile(scratch.Str() + run);
        EXPECT_EQ(Count(output, "Message box \""), 0) << "a message box stopped the player:\n" << output;
    }
}

} // namespace
