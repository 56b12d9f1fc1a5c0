// The lighthouse with the classic HUD, the variant without the keeper's diary, as a content author
// sets it up: the demo's properties with "Ruvo" off, packed again. Its in-game menu has a fourth
// button, Restart, which asks first; Cancel goes back to the menu, OK starts the lighthouse again
// from scratch, so that what the player found is back in its place.
#include "ChangedDemo.h"
#include "DialogSteps.h"
#include "FrontEndSteps.h"
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace PlayTest;

// The in-game menu's Restart button, below Options.
constexpr Point kRestart { 512, 474 };

class ClassicHudPlayTest : public ::testing::Test {
protected:
    // Restart in the open in-game menu: the question shows where the menu was.
    ScreenPicture AskToRestart(const GameOnDesktop& game, const ScreenPicture& menu, const std::string& step)
    {
        EXPECT_TRUE(game.ClickUntilSaid(kRestart, "Question \"" + kQuestion + "\" shown"))
            << "Restart did not ask";
        const Measure question = ChangeFrom(menu, 362, 300, 300, 200);
        const ScreenPicture asked = play.Step(game, step, Above(question, 0.2));
        EXPECT_GT(question(asked), 0.2) << "Restart did not ask";
        return asked;
    }

    const std::string kQuestion = "CAPTION_CONFIRM_RESTART_LOCATION";
    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
};

TEST_F(ClassicHudPlayTest, RestartLocationAsksAndPutsTheFindsBack)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const ChangedDemo classic("properties/properties.xml", "<Ruvo bool=\"1\"/>", "<Ruvo bool=\"0\"/>");
    ASSERT_EQ(classic.Error(), "");
    const std::string output = scratch.Str() + "/game.txt";
    GameOnDesktop game(desktop, home, scratch.Str() + "/audio.raw", output, classic.Folder());
    PlayIntoTheYard(play, game, desktop, home);
    if (HasFatalFailure())
        return;
    Rest(1000);

    // Two finds taken.
    const ScreenPicture yard = play.Step(game, "classic-yard");
    // Two of the finds that the list always shows (those with a priority): a find that waits off the
    // list cannot be taken until the list makes room for it.
    const std::vector<std::string> waiting = WaitingFinds("yard");
    std::vector<std::string> finds;
    for (const std::string& find : SpyObjects("yard"))
        if (std::find(waiting.begin(), waiting.end(), find) == waiting.end())
            finds.push_back(find);
    ASSERT_GE(finds.size(), 2u);
    // A slowed game may need long to clear a find from the sand: it is clicked again only once the
    // patience is out.
    std::vector<Point> places;
    for (std::size_t i = 0; i < 2; ++i) {
        const Point at = PicturePos("yard", finds[i]);
        places.push_back(at);
        const Measure cleared = ChangeAround(yard, at, 12, 12);
        EXPECT_TRUE(game.ClickUntilSaid(at, "Find \"yard." + finds[i] + "\" taken", 2))
            << finds[i] << " was not taken";
        game.ScreenWhen(Above(cleared, 0.3));
        Rest(1500);
    }
    const ScreenPicture taken = play.Step(game, "classic-finds-taken");
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Point at = places[i];
        EXPECT_GT(ChangedShare(yard, taken, at.x - 6, at.y - 6, 12, 12), 0.3) << finds[i] << " stayed";
    }

    // The menu with Restart under Options.
    const ScreenPicture menu = OpenTheInGameMenu(play, game);
    EXPECT_GT(ChangedShare(taken, menu, kRestart.x - 100, kRestart.y - 14, 200, 28), 0.3) << "no Restart";

    // Cancel: the question goes, the menu is back as it was.
    AskToRestart(game, menu, "restart-asked");
    const Point ok = InGameConfirmationOk(kQuestion);
    ASSERT_GT(ok.y, 370);
    ASSERT_TRUE(game.ClickUntilSaid({ ok.x, ok.y + 45 }, "Question \"" + kQuestion + "\" gone"))
        << "Cancel did not answer";
    const Measure unlike = ChangeFrom(menu, 362, 300, 300, 200);
    const ScreenPicture back = play.Step(game, "restart-cancelled", Below(unlike, 0.05));
    EXPECT_LT(unlike(back), 0.05) << "Cancel did not bring the menu back";

    // OK: the lighthouse fades out, loads again and starts as on the first visit, the ferryman
    // included, with both finds in their places.
    AskToRestart(game, back, "restart-asked-again");
    ASSERT_TRUE(game.ClickUntilSaid(ok, "Location \"lighthouse\" loading")) << "the lighthouse stayed";
    play.Step(game, "restarting");
    ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 2 * kPatienceMs))
        << "the lighthouse did not come back";
    ASSERT_NO_FATAL_FAILURE(WatchTheFerrymansExchange(play, game));
    ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the yard";
    const ScreenPicture again = play.Step(game, "classic-yard-restarted", [&](const ScreenPicture& screen) {
        for (const Point at : places)
            if (ChangedShare(yard, screen, at.x - 6, at.y - 6, 12, 12) >= 0.05)
                return false;
        return true;
    });
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Point at = places[i];
        EXPECT_GT(ChangedShare(taken, again, at.x - 6, at.y - 6, 12, 12), 0.3) << finds[i] << " is not back";
        EXPECT_LT(ChangedShare(yard, again, at.x - 6, at.y - 6, 12, 12), 0.05)
            << finds[i] << " is not as it was";
    }

    EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    EXPECT_EQ(Count(TestSupport::ReadFile(output), "Message box \""), 0)
        << "a message box stopped the player:\n"
        << TestSupport::ReadFile(output);
}

} // namespace
