// The game played as a player plays it: the built program in a window of a virtual X server, driven
// by the pointer and the keyboard alone (xdotool), from a fresh user-data folder. No frame script,
// no developer command: every position is taken from the demo's level files, and what the player
// should see is checked on the screen. The player stops twice on the way (after the yard and in the
// cellar), closing the game, and goes on from the main menu where they stopped. The story is played
// in its order, with a player's slips: the key left on the boat (the study leads back out for it)
// and the oil can tried on the lamp before it is mended (it does not light). Both searches, the yard
// and the keeper's shelves, are played by clicking each find where it lies. Each step's screen
// is kept in artefacts/play/<case>/ of the build folder. The sound is written by SDL's disk audio
// driver and checked for silence and for sound.
#include "CutSceneSteps.h"
#include "DialogSteps.h"
#include "DiarySteps.h"
#include "GameOnDesktop.h"
#include "LighthouseSteps.h"
#include "MainMenuSteps.h"
#include "PhotoSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "PointerSteps.h"
#include "RestartSteps.h"
#include "ShelvesSteps.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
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

TEST_F(RealInputPlayTest, TheWholeGameFromTheFirstStartToTheEndingWithTwoRestarts)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const std::string audio = scratch.Str() + "/audio.raw";
    const Point playButton = MainMenuButton("Play");
    const FakeDesktopOpener opener(scratch);
    ScreenPicture yardArrival; // the yard when the player comes, before any find
    ScreenPicture yardLeft; // the yard when the player stops there the first time
    ScreenPicture yardDiary; // the diary with the yard's pages before that restart
    ScreenPicture left;
    DialPuzzle dial = DialPuzzle::Read();
    ScreenPicture halfSet; // the clock's dial left half set before the restart
    ScreenPicture firstSpread; // the diary's first spread before the restart
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/first.txt");
        ASSERT_NE(game.Window(), 0u) << game.Output();
        ASSERT_NO_FATAL_FAILURE(AwaitTheNewPlayerEntry(game));
        // The window gets the focus as a player's click would give it; with it the game is heard.
        const std::uintmax_t unheard = SizeOf(audio);
        desktop.Focus(game.Window());
        Rest(2500);
        EXPECT_GT(Loudest(audio, unheard, SizeOf(audio)), 0) << "no sound with the focus";
        const ScreenPicture menu = play.Step(game, "main-menu");
        // The program's own pointer stands for the desktop's over the menu.
        TheProgramsPointerShows(game, { 60, 400 }, 130);
        NameTheFirstPlayer(play, game, desktop, home,
            "Ren\xC3\xA9"
            "e");
        LookAroundTheMainMenu(play, game, opener);

        ASSERT_TRUE(game.ClickUntilSaid(playButton, "Difficulty choice shown"))
            << "Play did not ask for the difficulty";
        ASSERT_NO_FATAL_FAILURE(ChooseTheDifficulty(play, game));
        ASSERT_NO_FATAL_FAILURE(WatchTheIntroAndSkipIt(play, game));
        ASSERT_NO_FATAL_FAILURE(ClickThePlaqueAsTheYardLoads(play, game));
        ASSERT_NO_FATAL_FAILURE(WatchTheFerrymansExchange(play, game));
        ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the yard";
        const std::uintmax_t arrived = SizeOf(audio);
        Rest(3000);
        // The panel with the hidden-object list has slid in.
        const Point panel = PropertyPoint("GUI_PanelISPYPos");
        const Measure list = ChangeFrom(menu, panel.x - 250, panel.y - 58, 500, 116);
        game.ScreenWhen(Above(list, 0.2));
        game.StillScreen(panel.x - 250, panel.y - 58, 500, 116);
        ScreenPicture before = play.Step(game, "yard");
        yardArrival = before;
        EXPECT_GT(Loudest(audio, arrived, SizeOf(audio)), 1000) << "the yard's surf and gulls are not heard";
        EXPECT_GT(list(before), 0.2) << "no list";
        // The tasks the yard gives: the search and the key.
        EXPECT_EQ(LookAtTheTasks(play, game, "yard-tasks"), 2) << "not the yard's two tasks";
        // The way into the lighthouse, still blocked, points in and up.
        ThePointerShowsOverAWay(play, game, ObjectCentre("yard", "door_blocked"), "jump_up");
        ClickOnceOnTheSand(play, game);
        ClickHastilyOnTheSand(play, game);
        before = game.Screen();
        // Every find, clicked where it lies: nine are listed, and each found one (the log says it was
        // taken) strikes its line out (or lets the list move up). The tenth waits among the finds
        // without a priority, which are clicked again once the list has made room.
        const std::vector<std::string> finds = SpyObjects("yard");
        std::set<std::string> takenFinds;
        int struck = 0;
        int gone = 0;
        for (const std::string& find : finds) {
            const Point at = PicturePos("yard", find);
            game.Click(at);
            const bool took = game.Await("Find \"yard." + find + "\" taken", 8000);
            if (took)
                takenFinds.insert(find);
            const Measure listed = ChangeFrom(before, panel.x - 250, panel.y - 58, 500, 116);
            const Measure taken = ChangeAround(before, at, 12, 12);
            const Shows found
                = [&](const ScreenPicture& screen) { return listed(screen) > 0.001 && taken(screen) > 0.3; };
            // A find the game did not take (one not listed yet) leaves nothing to wait for.
            const ScreenPicture after
                = took ? play.Step(game, "found-" + find, found, 8000) : play.Step(game, "found-" + find);
            game.StillScreen(panel.x - 250, panel.y - 58, 500, 116);
            struck += listed(after) > 0.001 ? 1 : 0;
            gone += taken(after) > 0.3 ? 1 : 0;
            before = game.Screen();
        }
        EXPECT_GE(int(takenFinds.size()), int(finds.size()) - 1) << "the finds were not taken where they lie";
        EXPECT_GE(struck, int(finds.size()) - 1) << "the list did not follow the finds";
        EXPECT_GE(gone, int(finds.size()) - 1) << "the found things stay in the yard";
        // The hint shows where to look: something of the yard lights up.
        game.Click(PropertyPoint("GUI_BtnHintPos"));
        const Measure hint = ChangeFrom(before, 0, 200, kScreenWidth, 450);
        const ScreenPicture hinted = play.Step(game, "hint", Above(hint, 0.0005));
        EXPECT_GT(hint(hinted), 0.0005) << "the hint shows nothing";
        Rest(3000);
        for (const std::string& find : WaitingFinds("yard")) {
            // What was taken is no longer there to be clicked.
            if (takenFinds.count(find) != 0)
                continue;
            const Point at = PicturePos("yard", find);
            const ScreenPicture waiting = game.Screen();
            game.Click(at, 300);
            if (game.Await("Find \"yard." + find + "\" taken", 8000))
                game.ScreenWhen(Above(ChangeAround(waiting, at, 12, 12), 0.3), 8000);
        }
        Rest(1500);
        // The key on the boat is missed: the player leaves it there. The search done, the open door
        // is the next step: the tasks name the key and the way in.
        const ScreenPicture yardFound = play.Step(game, "yard-found");
        EXPECT_EQ(LookAtTheTasks(play, game, "tasks-after-the-search"), 2) << "the way in is not a task";
        yardDiary = LookIntoTheDiary(play, game, "yard-diary");
        // Left once the yard is as bright as before the diary's veil.
        const Measure sand = YardSandLight();
        yardLeft = play.Step(game, "yard-left",
            [&](const ScreenPicture& screen) { return sand(screen) > sand(yardFound) - 2; });

        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        // The clicks on the plaque as the yard loaded left the belt pack's lock, just below and to
        // the right of where the plaque stood, as a new player has it: shut (the count of packs,
        // then 0 for each).
        const std::string profile
            = ReadFile((home.Path() / "Quorvin" / "The Keeper's Clock" / "0.xml").string());
        EXPECT_NE(profile.find("<AutoHideBeltpacks>1 0</AutoHideBeltpacks>"), std::string::npos)
            << "the belt pack's lock changed:\n"
            << profile;
        // The log is complete once the game has ended: the yard's hint found a thing to point at.
        EXPECT_EQ(Count(game.Log(), "dialog_hint_normal_levels.xml\" asked for"), 0)
            << "the yard's hint found nothing to point at";
        EXPECT_EQ(Count(game.Log(), "Dialogs/dialog_begin.xml\" asked for: result 3"), 1)
            << "the ferryman's exchange did not start";
    }
    // Started again after the yard: Play leads back to it as the player left it; its door leads on.
    // In the study the missing key is noticed at the drawer and fetched from the yard.
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/second.txt");
        ASSERT_NO_FATAL_FAILURE(PlayOnFromTheMainMenu(desktop, game));
        const ScreenPicture found = FindTheYardAsItWasLeft(play, game, yardArrival, yardLeft, yardDiary);
        ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("yard", "door"), "Level \"study\" shown"))
            << "the yard's door did not lead in";
        const Measure led = ChangeFrom(found, 0, 60, kScreenWidth, 580);
        game.ScreenWhen(Above(led, 0.3));
        StudyShown(game);
        const std::uintmax_t inTheStudy = SizeOf(audio);
        const ScreenPicture study = play.Step(game, "study");
        EXPECT_GT(led(study), 0.3) << "the door did not lead on";
        // Over a thing to click, the program's own hand.
        TheProgramsPointerShows(game, ObjectCentre("study", "portrait"), 131);
        // In the study: the key still to take and the study's four tasks.
        EXPECT_EQ(LookAtTheTasks(play, game, "study-tasks"), 5) << "not the tasks open in the study";
        firstSpread = ReadTheKeepersDiary(play, game);
        PhotographThePortrait(play, game, home);
        DeleteAPhotoInTheAlbum(play, game, home);
        MissTheKeyAndFetchIt(play, game);

        // The key out of the pack, carried onto the drawer.
        const ScreenPicture keyInPack = game.Screen();
        game.Click(PackSlot(0));
        play.Step(game, "key-carried", Above(ChangeAround(keyInPack, PackSlot(0), 50, 50), 0.1));
        // On the drawer.
        const Point drawer = ObjectCentre("study", "drawer");
        const ScreenPicture closedDrawer = game.Screen();
        game.Click({ drawer.x - 60, drawer.y + 15 });
        const Point can = AnimaPos("study", "oil_can");
        const ScreenPicture open = play.Step(game, "drawer-open", [&](const ScreenPicture& screen) {
            return ChangeAround(closedDrawer, drawer, 160, 60)(screen) > 0.2
                && ChangeAround(closedDrawer, can, 30, 30)(screen) > 0.2;
        });
        EXPECT_GT(ChangeAround(closedDrawer, can, 30, 30)(open), 0.2) << "no oil can in the open drawer";
        TakeTheOilCanFromTheDrawer(play, game, open);
        Rest(1000);

        // Up to the keeper's shelves, searched for the lens half hidden among his things.
        SearchTheKeepersShelves(play, game);
        halfSet = SetHalfTheClocksDial(play, game, dial);

        // Down into the cellar, which is dark; the net carried onto the floating key.
        ThePointerShowsOverAWay(play, game, ObjectCentre("study", "trapdoor"), "jump_down");
        ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "trapdoor"), "Level \"cellar\" shown"))
            << "the trapdoor did not lead down";
        const Point key = ObjectCentre("cellar", "floating_key");
        const Measure cellarLight = BrightnessOf(0, 60, kScreenWidth, 580);
        game.ScreenWhen(Below(cellarLight, 40));
        Rest(1500);
        const ScreenPicture floating = play.Step(game, "cellar");
        EXPECT_LT(cellarLight(floating), 40) << "the cellar is not dark";
        // The stairs up, the only way out, catch the study's light through the trapdoor: they stand
        // out of the dark stones of the wall.
        const Point stairs = ObjectCentre("cellar", "stairs");
        EXPECT_GT(Brightness(floating, stairs.x - 10, stairs.y - 110, 100, 200),
            Brightness(floating, 400, 150, 150, 120) + 8)
            << "the way out cannot be seen in the dark";
        game.Click(ObjectCentre("cellar", "net"));
        Rest(800);
        play.Step(game, "net-carried");
        game.Click(key);
        const Measure netted = ChangeAround(floating, key, 40, 30, 8);
        game.ScreenWhen(Above(netted, 0.02));
        // The keeper's voice tells what the netted key was.
        HearTheKeeper(play, game, "cellar", "Keeper_tank_key.xml", floating, "key-netted-told");
        Rest(1500);
        left = play.Step(game, "key-netted");
        EXPECT_GT(netted(left), 0.02) << "the key still floats";

        // The HUD's flash light lights the dark cellar where the pointer is, and nowhere else.
        const Point flashLight { 64, 700 };
        const Point wall { 700, 250 };
        game.Click(flashLight);
        game.Move(wall);
        const Measure aroundPointer = BrightnessOf(wall.x - 25, wall.y - 25, 50, 50);
        const ScreenPicture lit
            = play.Step(game, "flash-light", Above(aroundPointer, aroundPointer(left) + 60));
        EXPECT_GT(aroundPointer(lit), aroundPointer(left) + 60) << "no light around the pointer";
        EXPECT_LT(Brightness(lit, 150, 100, 100, 100), 40) << "the light reaches beyond the pointer";
        TakeTheLensHalfInTheDarkAndMerge(play, game);
        game.Click(flashLight); // off again, as it was
        game.Move(key);
        Rest(1200);
        WatchTheFishSwim(play, game, flashLight, key);
        // The study, its popups and the cellar each sounded all the while: music and the place's
        // own sounds.
        EXPECT_LE(LongestSilence(audio, inTheStudy, SizeOf(audio)), 2.0) << "the places fell silent";

        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        EXPECT_EQ(Count(game.Log(), "Cut-scene \"PX_intro\" plays"), 0) << "the intro played again";
        EXPECT_EQ(Count(game.Log(), "Dialogs/dialog_begin.xml\" asked for: result 3"), 0)
            << "the ferryman's exchange came again";
        EXPECT_EQ(Count(game.Log(), "Keeper_drawer_locked.xml\" asked for"), 1)
            << "the locked drawer said nothing";
        EXPECT_EQ(Count(game.Log(), "Keeper_tank_key.xml\" asked for"), 1) << "the netted key was not told";
    }
    // Started again after the cellar: Play leads back to where the player left, with everything as
    // it was and nothing done played again.
    {
        GameOnDesktop game(desktop, home, audio, scratch.Str() + "/third.txt");
        ASSERT_NO_FATAL_FAILURE(PlayOnFromTheMainMenu(desktop, game));
        const Point key = ObjectCentre("cellar", "floating_key");
        game.Move(key);
        WaitFor([&] { return ChangedShare(left, game.Screen(), 0, 0, kScreenWidth, kScreenHeight) < 0.1; },
            kPatienceMs);
        const ScreenPicture again = play.Step(game, "after-restart");
        EXPECT_LT(ChangedShare(left, again, 0, 0, kScreenWidth, kScreenHeight), 0.1)
            << "the game did not come back as it was left";
        EXPECT_LT(ChangedShare(left, again, key.x - 20, key.y - 15, 40, 30, 8), 0.02)
            << "the netted key floats again";

        // The lens onto the bench, which mends the lamp's lens; then up to the lamp room, where the
        // oil can tried first does not light the lamp: the gear, the lens and the oil, in that order,
        // do, and end the location.
        const std::uintmax_t back = SizeOf(audio);
        ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("cellar", "stairs"), "Level \"study\" shown"))
            << "the cellar's stairs did not lead up";
        game.ScreenWhen(Above(ChangeFrom(again, 0, 60, kScreenWidth, 580), 0.3));
        StudyShown(game);
        play.Step(game, "study-again");
        FindThePagesAgain(play, game, firstSpread);
        FinishTheClocksDial(play, game, dial, halfSet);
        LayTheLensOnTheBench(play, game);
        SlideThePackAwayAndBack(play, game);
        const ScreenPicture study = game.Screen();
        ASSERT_TRUE(game.ClickUntilSaid(ObjectCentre("study", "stairs"), "Level \"lamp_room\" shown"))
            << "the study's stairs did not lead up";
        const Point lamp = ObjectCentre("lamp_room", "lamp");
        game.ScreenWhen(Above(ChangeFrom(study, 0, 60, kScreenWidth, 580), 0.3));
        game.StillScreen(lamp.x - 100, lamp.y - 100, 200, 200);
        const ScreenPicture lampRoom = play.Step(game, "lamp-room");
        // The way back down to the study points down.
        ThePointerShowsOverAWay(play, game, ObjectCentre("lamp_room", "stairs"), "jump_down");
        MendAndLightTheLamp(play, game, lampRoom);
        EXPECT_LE(LongestSilence(audio, back, SizeOf(audio)), 2.0) << "the places fell silent";
        // The lamp's light is looked at for some seconds of the game's time before the overlay comes
        // and darkens the room, lit lamp and all, until the player clicks.
        const Measure room = BrightnessOf(0, 60, kScreenWidth, 580);
        const Shows veiled = Below(room, room(lampRoom) / 2);
        ASSERT_TRUE(game.Await("The location's end shows", 4 * kPatienceMs)) << "no end-of-location overlay";
        game.ScreenWhen(veiled);
        game.StillScreen(312, 400, 400, 150);
        const ScreenPicture complete = play.Step(game, "location-complete");
        EXPECT_TRUE(veiled(complete)) << "no end-of-location overlay";
        WatchTheClosingCutScene(play, game);
        StartANewGame(play, game, home);
        EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
        // The intro and the ferryman's exchange come once: in the new game, not after the restart.
        EXPECT_EQ(Count(game.Log(), "Cut-scene \"PX_intro\" plays"), 1) << "the intro played again";
        EXPECT_EQ(Count(game.Log(), "Keeper_bench_lens_whole.xml\" asked for"), 1)
            << "the bench did not ask for the whole lens";
        EXPECT_EQ(Count(game.Log(), "Keeper_lamp_gear.xml\" asked for"), 1) << "the bare lamp said nothing";
        EXPECT_EQ(Count(game.Log(), "Dialogs/dialog_begin.xml\" asked for: result 3"), 1)
            << "the ferryman's exchange came again";
    }
    for (const char* run : { "/first.txt", "/second.txt", "/third.txt" }) {
        const std::string output = ReadFile(scratch.Str() + run);
        EXPECT_EQ(Count(output, "Message box \""), 0) << "a message box stopped the player:\n" << output;
    }
}

} // namespace
