// The location with its levels under a running game application: building (progress, finished
// levels, a stop request), starting from the saved state, moving between levels and popups, the
// delayed jumps, the transition that activates the new level and swallows clicks, and saving.
#include "game/GAME/LocationBoard.h"

#include "game/GAME/Level_Board.h"
#include "game/GameApp.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"
#include "velk/core/Threads.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class TestApp : public GameApp {
public:
    using GameApp::VariableUpdate;
};

class LocationBoardTest : public ::testing::Test {
protected:
    LocationBoardTest()
    {
        log.Dir().Write("locations/loc/Location.xml",
            R"(<Location><Levels><Level path="a"/><Level path="p1" popup=""/><Level path="b"/>)"
            R"(<Level path="p2" popup=""/><Level path="c"/><Level path="p3" popup=""/></Levels></Location>)");
        log.Dir().Write(
            "locations/GameStructure.xml", R"(<GameStructure><Location path="loc"/></GameStructure>)");
        app.ReloadGameStructure();
        holder.Get().CreateProfile("Anna", true);
    }
    ~LocationBoardTest() override { app.GetWidgetManager()->RemoveAllChildren(false, false); }

    std::unique_ptr<LocationBoard> Build(LoadProgress* progress = nullptr)
    {
        auto location = std::make_unique<LocationBoard>(nullptr, "loc", progress);
        location->SetBounds(0, 0, 1024, 768);
        return location;
    }
    std::unique_ptr<LocationBoard> Started()
    {
        std::unique_ptr<LocationBoard> location = Build();
        EXPECT_TRUE(location->Start(nullptr));
        return location;
    }
    static std::string Current(const LocationBoard& location)
    {
        const Level_Board* level = location.GetCurrentLevel();
        return level ? level->GetName() : "-";
    }
    static std::string Shown(const LocationBoard& location)
    {
        std::string names;
        for (const std::string& name : location.GetLevelNames()) {
            for (const auto* levels : { &location.GetNormalLevels(), &location.GetPopupLevels() }) {
                for (const Level_Board* level : *levels) {
                    if (level->GetName() == name && location.IsParentOf(level))
                        names += (names.empty() ? "" : " ") + name;
                }
            }
        }
        return names;
    }
    // Location updates of dt seconds for that many seconds.
    static void Run(LocationBoard& location, float seconds, float dt = 0.1f)
    {
        for (float t = 0; t < seconds - 0.001f; t += dt)
            location.Advance(dt * 100);
    }

    TestSupport::ScopedLog log { "LocationBoardTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    ProfileManagerHolder holder { "Profiles.xml" };
    TestApp app;
};

TEST_F(LocationBoardTest, BuildsTheUnfinishedLevelsAndCountsTheirSteps)
{
    std::atomic<bool> goOn { false };
    LoadProgress progress;
    progress.Bind(goOn, 0, 0);
    std::unique_ptr<LocationBoard> location = Build(&progress);
    EXPECT_EQ(location->GetLevelNames(), std::vector<std::string>({ "a", "b", "c", "p1", "p2", "p3" }));
    // 5 of its own and 7 per level from the location; each level adds its own 7.
    EXPECT_EQ(progress.total.load(), 5 + 6 * 7 + 6 * 7);
    EXPECT_EQ(location->GetCurrentIndex(), 0);

    GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "b").completed = true;
    GetCurrentProfileForWrite().Progress.GetLocationRecord("loc").CurrentLevel = 7;
    LoadProgress second;
    second.Bind(goOn, 0, 0);
    location = Build(&second);
    EXPECT_EQ(location->GetLevelNames(), std::vector<std::string>({ "a", "c", "p1", "p2", "p3" }));
    EXPECT_EQ(second.total.load(), 5 + 5 * 7 + 5 * 7);
    EXPECT_EQ(location->GetCurrentIndex(), 0) << "a saved index past the end starts at the first level";

    // A stop asked before the levels: the location returns early and is discarded.
    std::atomic<bool> stop { true };
    LoadProgress stopped;
    stopped.Bind(stop, 0, 0);
    location = Build(&stopped);
    EXPECT_TRUE(location->GetLevelNames().empty());
    stopped.Unbind();
}

TEST_F(LocationBoardTest, JumpsMoveTheCurrentLevelThroughATransition)
{
    std::unique_ptr<LocationBoard> location = Started();
    EXPECT_EQ(Current(*location), "a");
    EXPECT_EQ(Shown(*location), "a");
    EXPECT_TRUE(location->GetCurrentLevel()->IsActive());

    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 0.5f, 0));
    EXPECT_EQ(Current(*location), "c");
    EXPECT_EQ(Shown(*location), "c");
    EXPECT_FALSE(location->GetCurrentLevel()->IsActive()) << "active once the transition ends";
    EXPECT_TRUE(location->GetTransition().IsRunning());
    EXPECT_TRUE(location->MouseHook(10, 10, 0, 1, HookInterface::kLevel)) << "clicks are swallowed";
    Run(*location, 0.7f);
    EXPECT_FALSE(location->GetTransition().IsRunning());
    EXPECT_TRUE(location->GetCurrentLevel()->IsActive());
    EXPECT_FALSE(location->MouseHook(10, 10, 0, 1, HookInterface::kLevel));

    // Unknown names and the current level itself change nothing.
    location->JumpToLevel(GameEvent_JumpLevel("nowhere", false, 0, 0, 0));
    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 0, 0));
    EXPECT_EQ(Current(*location), "c");
    EXPECT_FALSE(location->GetTransition().IsRunning());

    // A delayed jump waits in the queue for its time; one without delay happens at once.
    Tesk::EmitGlobal(GameEvent_JumpLevel("b", false, 0, 0, 0.5f));
    EXPECT_EQ(location->GetJumpQueue().size(), 1u);
    Run(*location, 0.4f);
    EXPECT_EQ(Current(*location), "c");
    Run(*location, 0.2f);
    EXPECT_EQ(Current(*location), "b");
    EXPECT_TRUE(location->GetJumpQueue().empty());
    Tesk::EmitGlobal(GameEvent_JumpLevel("a", false, 0, 0, 0));
    EXPECT_EQ(Current(*location), "a");
}

TEST_F(LocationBoardTest, DeveloperStepsWrapBothWays)
{
    std::unique_ptr<LocationBoard> location = Started();
    location->StepLevel(false);
    EXPECT_EQ(Current(*location), "c");
    EXPECT_TRUE(location->GetCurrentLevel()->IsActive()) << "no transition for developer steps";
    location->StepLevel(true);
    EXPECT_EQ(Current(*location), "a");
    location->StepLevel(true);
    EXPECT_EQ(Shown(*location), "b");
}

TEST_F(LocationBoardTest, PopupsOpenCloseSwitchAndWrap)
{
    std::unique_ptr<LocationBoard> location = Started();
    location->JumpToLevel(GameEvent_JumpLevel("p1", true, 0, -1, 0));
    EXPECT_EQ(Shown(*location), "a p1");
    EXPECT_EQ(location->GetActiveLevel()->GetName(), "p1");
    EXPECT_TRUE(location->GetFade().IsFadingIn());

    // Opening another closes the first at once.
    location->JumpToLevel(GameEvent_JumpLevel("p2", true, 0, -1, 0));
    EXPECT_EQ(Shown(*location), "a p2");
    EXPECT_EQ(location->GetPopupIndex(), 1);

    // Closing a popup that is not shown still fades the scene back.
    location->JumpToLevel(GameEvent_JumpLevel("p3", false, 0, -1, 0));
    EXPECT_EQ(Shown(*location), "a");
    EXPECT_FALSE(location->IsPopupOpen());
    EXPECT_FALSE(location->GetFade().IsFadingIn());

    location->JumpToLevel(GameEvent_JumpLevel("p3", true, 0, -1, 0));
    location->SwitchPopupLevel(1);
    EXPECT_FALSE(location->IsPopupOpen()) << "past the end closes";
    EXPECT_EQ(location->GetPopupIndex(), 0) << "and selects the first";
    location->SwitchPopupLevel(1);
    EXPECT_EQ(Shown(*location), "a p1");
    location->SwitchPopupLevel(-1);
    EXPECT_FALSE(location->IsPopupOpen());
    EXPECT_EQ(location->GetPopupIndex(), 2);
    location->SwitchPopupLevel(0);
    EXPECT_EQ(Shown(*location), "a p3");
    location->SwitchPopupLevel(-1);
    EXPECT_EQ(Shown(*location), "a p2");
}

TEST_F(LocationBoardTest, SavedStateComesBackAtTheNextStart)
{
    {
        std::unique_ptr<LocationBoard> location = Started();
        location->JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
        location->JumpToLevel(GameEvent_JumpLevel("p2", true, 0, -1, 0));
        Tesk::EmitGlobal(GameEvent_JumpLevel("c", false, 0, 0, 30));
        location->SaveState(true);
    }
    const LocationRecord& record = GetCurrentProfile().Progress.LocationResults.front();
    EXPECT_TRUE(record.HasBeenSaved);
    EXPECT_EQ(record.CurrentLevel, 1);
    EXPECT_EQ(record.OpenedPopupLevel, 1);
    ASSERT_EQ(record.GE_JumpLevels.size(), 1u);

    std::unique_ptr<LocationBoard> location = Started();
    EXPECT_EQ(Current(*location), "b");
    EXPECT_EQ(Shown(*location), "b p2");
    ASSERT_EQ(location->GetJumpQueue().size(), 1u);
    EXPECT_EQ(location->GetJumpQueue().front().level_name, "c");
}

TEST_F(LocationBoardTest, TheLoadingThreadBuildsTheLocationAtItsEntryLevel)
{
    app.JumpToLocation("loc", "c");
    for (int i = 0; i < 10000 && app.GetLocationLoadingScreen(); ++i) {
        app.VariableUpdate(2.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(app.GetGameBoard(), nullptr);
    LocationBoard* location = app.GetGameBoard()->mLocationBoard;
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(Current(*location), "c");
    EXPECT_EQ(Shown(*location), "c");
    EXPECT_TRUE(app.GetGameBoard()->IsParentOf(location));
}

} // namespace
