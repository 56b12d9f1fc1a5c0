// The game played as a player plays it: the built program in a window of a virtual X server, driven
// by the pointer and the keyboard alone (xdotool), from a fresh user-data folder. No frame script,
// no developer command: every position is taken from the demo's level files, and what the player
// should see is checked on the screen. Each step's screen is kept in artefacts/play/ of the build
// folder. The sound is written by SDL's disk audio driver and checked for silence and for sound.
#include "CutSceneSteps.h"
#include "DialogSteps.h"
#include "DiarySteps.h"
#include "GameOnDesktop.h"
#include "LighthouseSteps.h"
#include "MainMenuSteps.h"
#include "PhotoSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

class RealInputPlayTest : public ::testing::Test {
protected:
    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
};

TEST_F(RealInputPlayTest, TheLighthouseFromTheFirstStartToTheCellarAndBackAfterARestart)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const std::string audio = scratch.Str() + "/audio.raw";
    const Point playButton = MainMenuButton("Play");
    const FakeDesktopOpener opener(scratch);
    ScreenPicture left;
    DialPuzzle dial = DialPuzzle::Read();
    ScreenPicture halfSet; // the clock's dial left half set before the restart
    ScreenPicture firstSpread; // the diary's first spread before the restart
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/first.txt");
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_TRUE(WaitFor([&] { return NewPlayerAsked(game.Screen()); }, 60000)) << game.Log();
        // The window gets the focus as a player's click would give it; with it the game is heard.
        const std::uintmax_t unheard = SizeOf(audio);
        desktop.Focus(game.Window());
        Rest(2500);
        EXPECT_GT(Loudest(audio, unheard, SizeOf(audio)), 0) << "no sound with the focus";
        const ScreenPicture menu = play.Step(game, "main-menu");
        NameTheFirstPlayer(play, game, desktop, home,
            "Ren\xC3\xA9"
            "e");
        LookAroundTheMainMenu(play, game, opener);

        game.Click(playButton);
        ChooseTheDifficulty(play, game);
        WatchTheIntroAndSkipIt(play, game);
        WatchTheFerrymansExchange(play, game);
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        const std::uintmax_t arrived = SizeOf(audio);
        Rest(3000);
        ScreenPicture before = play.Step(game, "yard");
        EXPECT_GT(Loudest(audio, arrived, SizeOf(audio)), 1000) << "the yard's surf and gulls are not heard";

        // The panel with the hidden-object list has slid in.
        const Point panel = PropertyPoint("GUI_PanelISPYPos");
        EXPECT_GT(ChangedShare(menu, before, panel.x - 250, panel.y - 58, 500, 116), 0.2) << "no list";
        // Every find, clicked where it lies: nine are listed, and each found one strikes its line out
        // (or lets the list move up). The tenth waits among the finds without a priority, which are
        // clicked again once the list has made room.
        const std::vector<std::string> finds = SpyObjects("yard");
        int struck = 0;
        int gone = 0;
        for (const std::string& find : finds) {
            const Point at = PicturePos("yard", find);
            game.Click(at);
            Rest(1200);
            const ScreenPicture after = play.Step(game, "found-" + find);
            struck += ChangedShare(before, after, panel.x - 250, panel.y - 58, 500, 116) > 0.001 ? 1 : 0;
            gone += ChangedShare(before, after, at.x - 6, at.y - 6, 12, 12) > 0.3 ? 1 : 0;
            before = after;
        }
        EXPECT_GE(struck, int(finds.size()) - 1) << "the list did not follow the finds";
        EXPECT_GE(gone, int(finds.size()) - 1) << "the found things stay in the yard";
        // The hint shows where to look: something of the yard lights up.
        game.Click(PropertyPoint("GUI_BtnHintPos"));
        Rest(1000);
        const ScreenPicture hinted = play.Step(game, "hint");
        EXPECT_GT(ChangedShare(before, hinted, 0, 200, kScreenWidth, 450), 0.0005)
            << "the hint shows nothing";
        Rest(3000);
        for (const std::string& find : WaitingFinds("yard"))
            game.Click(PicturePos("yard", find), 300);
        Rest(3000);
        const ScreenPicture found = play.Step(game, "yard-found");

        game.Click(AnimaPos("yard", "key"));
        Rest(2500);
        play.Step(game, "key-in-pack");

        game.Click(ObjectCentre("yard", "door"));
        Rest(3000);
        const ScreenPicture study = play.Step(game, "study");
        EXPECT_GT(ChangedShare(found, study, 0, 60, kScreenWidth, 580), 0.3) << "the door did not lead on";
        firstSpread = ReadTheKeepersDiary(play, game);
        PhotographThePortrait(play, game, home);
        DeleteAPhotoInTheAlbum(play, game, home);

        // The key out of the pack, carried onto the drawer.
        game.Click(PackSlot(0));
        Rest(800);
        play.Step(game, "key-carried");
        // On the drawer.
        const Point drawer = ObjectCentre("study", "drawer");
        game.Click({ drawer.x - 60, drawer.y + 15 });
        Rest(2000);
        play.Step(game, "drawer-open");

        // The shelf opens; the oil can is taken from it.
        game.Click(ObjectCentre("study", "shelf_door"));
        Rest(1500);
        const ScreenPicture shelf = play.Step(game, "shelf-open");
        const Point can = InContainer("study", "shelf", "oil_can");
        game.Click(can);
        Rest(1500);
        const ScreenPicture taken = play.Step(game, "oil-can-taken");
        EXPECT_GT(ChangedShare(shelf, taken, can.x - 20, can.y - 20, 40, 40), 0.2)
            << "the oil can is still there";
        TakeTheLensHalfFromTheShelf(play, game, taken);
        game.Click({ 300, 150 }); // beside the shelf: it closes
        Rest(1500);
        halfSet = SetHalfTheClocksDial(play, game, dial);

        // Down into the cellar, which is dark; the net carried onto the floating key.
        game.Click(ObjectCentre("study", "trapdoor"));
        Rest(3000);
        const Point key = ObjectCentre("cellar", "floating_key");
        const ScreenPicture floating = play.Step(game, "cellar");
        EXPECT_LT(Brightness(floating, 0, 60, kScreenWidth, 580), 40) << "the cellar is not dark";
        game.Click(ObjectCentre("cellar", "net"));
        Rest(800);
        play.Step(game, "net-carried");
        game.Click(key);
        Rest(2500);
        left = play.Step(game, "key-netted");
        EXPECT_GT(ChangedShare(floating, left, key.x - 20, key.y - 15, 40, 30, 8), 0.02)
            << "the key still floats";

        // The HUD's flash light lights the dark cellar where the pointer is, and nowhere else.
        const Point flashLight { 64, 700 };
        const Point wall { 700, 250 };
        game.Click(flashLight);
        game.Move(wall);
        Rest(1200);
        const ScreenPicture lit = play.Step(game, "flash-light");
        EXPECT_GT(Brightness(lit, wall.x - 25, wall.y - 25, 50, 50),
            Brightness(left, wall.x - 25, wall.y - 25, 50, 50) + 60)
            << "no light around the pointer";
        EXPECT_LT(Brightness(lit, 900, 100, 100, 100), 40) << "the light reaches beyond the pointer";
        TakeTheLensHalfInTheDarkAndMerge(play, game);
        game.Click(flashLight); // off again, as it was
        game.Move(key);
        Rest(1200);
        WatchTheFishSwim(play, game, flashLight, key);

        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        // The log is complete once the game has ended: the yard's hint answered with the keeper's word.
        EXPECT_EQ(Count(game.Log(), "Keeper_hint_yard.xml\" asked for"), 1) << "the yard's hint said nothing";
        EXPECT_EQ(Count(game.Log(), "Dialogs/dialog_begin.xml\" asked for: result 3"), 1)
            << "the ferryman's exchange did not start";
    }
    // Started again: Play leads back to where the player left, with everything as it was and
    // nothing done played again.
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/second.txt");
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_TRUE(WaitFor([&] { return MainMenuShown(game.Screen()); }, 60000)) << game.Log();
        desktop.Focus(game.Window());
        game.Click(playButton);
        ASSERT_TRUE(WaitFor([&] { return HudShown(game.Screen()); }, 60000)) << game.Log();
        Rest(3000);
        const Point key = ObjectCentre("cellar", "floating_key");
        game.Move(key);
        Rest(500);
        const ScreenPicture again = play.Step(game, "after-restart");
        EXPECT_LT(ChangedShare(left, again, 0, 0, kScreenWidth, kScreenHeight), 0.1)
            << "the game did not come back as it was left";
        EXPECT_LT(ChangedShare(left, again, key.x - 20, key.y - 15, 40, 30, 8), 0.02)
            << "the netted key floats again";

        // The lens onto the bench; then up to the lamp room, where the gear and the oil are carried
        // out of the pack onto the lamp, which turns again and ends the location.
        game.Click(ObjectCentre("cellar", "stairs"));
        Rest(3000);
        play.Step(game, "study-again");
        FindThePagesAgain(play, game, firstSpread);
        FinishTheClocksDial(play, game, dial, halfSet);
        LayTheLensOnTheBench(play, game);
        SlideThePackAwayAndBack(play, game);
        game.Click(ObjectCentre("study", "stairs"));
        Rest(3000);
        const ScreenPicture lampRoom = play.Step(game, "lamp-room");
        const Point lamp = ObjectCentre("lamp_room", "lamp");
        game.Click(PackSlot(1)); // the gear, given last, after the oil can
        Rest(800);
        play.Step(game, "gear-carried");
        game.Click(lamp);
        Rest(2000);
        game.Click(PackSlot(0)); // the oil can
        Rest(800);
        play.Step(game, "oil-can-carried");
        game.Click(lamp);
        // The lamp's glow comes up over a moment, later on a slow machine: the screen is taken once it shows.
        const int unlit = Brightness(lampRoom, lamp.x - 40, lamp.y - 70, 80, 100);
        WaitFor(
            [&] { return Brightness(game.Screen(), lamp.x - 40, lamp.y - 70, 80, 100) > unlit + 8; }, 10000);
        const ScreenPicture oiled = play.Step(game, "lamp-oiled");
        EXPECT_GT(ChangedShare(lampRoom, oiled, lamp.x - 100, lamp.y - 100, 200, 200), 0.02)
            << "the lamp did not take the oil";
        EXPECT_GT(Brightness(oiled, lamp.x - 40, lamp.y - 70, 80, 100), unlit + 8)
            << "the lamp does not glow";
        Rest(3000);
        const ScreenPicture complete = play.Step(game, "location-complete");
        EXPECT_GT(ChangedShare(oiled, complete, 0, 0, kScreenWidth, kScreenHeight), 0.05)
            << "no end-of-location overlay";
        WatchTheClosingCutScene(play, game);
        StartANewGame(play, game, home);
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        // The intro and the ferryman's exchange come once: in the new game, not after the restart.
        EXPECT_EQ(Count(game.Log(), "Cut-scene \"PX_intro\" plays"), 1) << "the intro played again";
        EXPECT_EQ(Count(game.Log(), "Keeper_bench_empty.xml\" asked for"), 1)
            << "the empty bench said nothing";
        EXPECT_EQ(Count(game.Log(), "Dialogs/dialog_begin.xml\" asked for: result 3"), 1)
            << "the ferryman's exchange came again";
    }
    for (const char* run : { "/first.txt", "/second.txt" }) {
        const std::string output = ReadFile(scratch.Str() + run);
        EXPECT_EQ(Count(output, "Message box \""), 0) << "a message box stopped the player:\n" << output;
    }
}

} // namespace
