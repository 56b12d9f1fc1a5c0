// The X server ends under a running game, as when the desktop session ends: the game, played into
// the yard where one find was taken, saves as it saves when the player quits, writes one line that
// names the lost display, and ends by itself within seconds with its own exit code. The player's
// file stays whole and signed, and holds what the player had and the find taken last.
#include "GameOnDesktop.h"
#include "MainMenuSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"

#include "game/Profile/ProfileFile.h"
#include "game/Profile/ProfileRecord.h"
#include "platform/WindowSystem.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PlayTest;
using TestSupport::ReadFile;

// The yard's record of the taken find in the player's file: the object's record ("yard.<find>")
// marks it deleted.
bool HoldsTheFindAsTaken(const ProfileRecord& record, const std::string& find)
{
    for (const LocationRecord& location : record.Progress.LocationResults)
        for (const LevelRecord& level : location.Levels)
            for (const GameObjectRecord& object : level.GameObjects)
                if (level.Name == "yard" && object.Name == "yard." + find && object.Deleted)
                    return true;
    return false;
}

TEST(DisplayLossPlayTest, TheGameSavesAndEndsWhenItsDisplayIsLost)
{
    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const TestSupport::TempDir home;
    const TestSupport::TempDir scratch;
    PlayRecord play;
    GameOnDesktop game(desktop, home, scratch.Str() + "/audio.raw", scratch.Str() + "/out.txt");
    PlayIntoTheYard(play, game, desktop, home);
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string path = (home.Path() / "Quorvin" / "The Keeper's Clock" / "0.xml").string();
    ProfileRecord before;
    ASSERT_TRUE(ReadProfileFile(path, before)) << game.Log();
    ASSERT_EQ(before.Name, "Keeper");

    const std::string find = SpyObjects("yard").front();
    const Point at = PicturePos("yard", find);
    const ScreenPicture yard = play.Step(game, "display-loss-yard");
    ASSERT_TRUE(game.ClickUntilSaid(at, "Find \"yard." + find + "\" taken", 2)) << find << " was not taken";
    const Measure gone = ChangeAround(yard, at, 12, 12);
    const ScreenPicture taken = play.Step(game, "display-loss-find-taken", Above(gone, 0.3));
    ASSERT_GT(gone(taken), 0.3) << find << " stayed";

    desktop.EndServer();
    EXPECT_EQ(game.WaitForExit(kPatienceMs), Plat::kExitDisplayLost) << game.Output();

    const std::string log = game.Log();
    EXPECT_EQ(Count(log, "The display was lost ("), 1) << log;
    EXPECT_NE(log.find("The display was lost (the connection to the X server " + std::string(":")),
        std::string::npos)
        << log;
    EXPECT_EQ(Count(game.Output(), "Message box \""), 0) << game.Output();

    ProfileRecord after;
    ASSERT_TRUE(ReadProfileFile(path, after)) << "the player's file is no longer whole\n" << ReadFile(path);
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.Progress.Difficulty, before.Progress.Difficulty);
    EXPECT_EQ(after.Progress.Scenes, before.Progress.Scenes);
    EXPECT_EQ(after.Progress.DiaryPages, before.Progress.DiaryPages);
    EXPECT_FALSE(HoldsTheFindAsTaken(before, find)) << "the find was saved before the display went";
    EXPECT_TRUE(HoldsTheFindAsTaken(after, find)) << "the find taken last was not saved\n" << ReadFile(path);
}

} // namespace
