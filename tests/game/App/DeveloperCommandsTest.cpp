// The developer commands as the key bindings and GUI prototypes send them: through the program's
// command registry, on the demo's game structure and front-end resources.
#include "game/App/DeveloperCommands.h"
#include "game/App/GameApp.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "game/ME/ParallaxBoard.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/_tesk/input/GameCPU.h"
#include "velk/_tesk/scene/SceneSwitches.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

void Send(const std::string& command)
{
    Tesk::EmitGlobal(Velk::AppCommand { command });
}

class TestApp : public GameApp {
public:
    using GameApp::InitResources;
    using GameApp::StartLoadingThread;
    using GameApp::WaitForLoadingThread;
};

class DeveloperCommandsTest : public ::testing::Test {
protected:
    DeveloperCommandsTest()
    {
        paths.userDataDir = log.Dir().Str() + "/";
        SetAppPaths(&paths);
        Velk::gDeveloperMode = false;
        app.ReloadGameStructure();
        DeveloperCommands::Register(registry, app);
    }
    ~DeveloperCommandsTest() override
    {
        Velk::gDeveloperMode = false;
        app.GetWidgetManager()->RemoveAllChildren(false, false);
        SetAppPaths(nullptr);
    }
    std::string Log() const
    {
        Debug::FlushTrace();
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "DeveloperCommandsTest" };
    AppPaths paths;
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes { Plat::kMsgIgnore };
    Tesk::GameCPU registry;
    TestApp app;
};

// Names in any letter case; the developer's commands act only in developer mode, which
// "cm:app.devmode" switches in any mode.
TEST_F(DeveloperCommandsTest, DispatchAndDeveloperMode)
{
    Send("cm:location.hideObjects");
    EXPECT_EQ(app.GetHideObjectsMode(), 0) << "outside developer mode";
    Send("CM:APP.DEVMODE");
    ASSERT_TRUE(Velk::gDeveloperMode.load());
    const int modes[] = { 1, 2, 3, 0 };
    for (const int mode : modes) {
        Send("Cm:Location.HideObjects");
        EXPECT_EQ(app.GetHideObjectsMode(), mode);
    }
    Send("cm:app.switchCrossfade");
    EXPECT_FALSE(Tesk::gSceneCrossfade.load());
    Send("cm:app.switchCrossfade");
    Send("cm:app.devmode");
    EXPECT_FALSE(Velk::gDeveloperMode.load());
    Send("cm:app.switchPSysDraw");
    EXPECT_FALSE(Tesk::gPSysDraw.load()) << "acts in any mode";
    Send("cm:app.switchPSysDraw");
}

// The developer's command "cm:location.start" takes the main menu away and starts the step of that
// index, in any mode (the developer's location list starts steps by it; the demo binds the list's
// key among its developer keys only); a text that is no number or an index past the last step
// starts nothing.
TEST_F(DeveloperCommandsTest, StartingAStepByIndex)
{
    app.ContinueGame();
    ASSERT_NE(app.GetMainScreen(), nullptr);
    for (const char* command : { "cm:location.start x1", "cm:location.start", "cm:location.start 3" }) {
        Send(command);
        EXPECT_EQ(app.GetCutSceneBoard(), nullptr) << command;
        EXPECT_EQ(app.GetLocationLoadingScreen(), nullptr) << command;
        EXPECT_NE(app.GetMainScreen(), nullptr) << command << ": the menu stays when nothing starts";
    }
    EXPECT_NE(Log().find("No game step of index 3: nothing starts"), std::string::npos);
    Send("cm:location.start  0");
    ASSERT_NE(app.GetCutSceneBoard(), nullptr) << "outside developer mode";
    EXPECT_EQ(app.GetCutSceneBoard()->GetName(), "PX_intro");
    EXPECT_EQ(app.GetMainScreen(), nullptr);
}

TEST_F(DeveloperCommandsTest, ReadingTheIndex)
{
    const struct {
        const char* text;
        int index;
    } cases[] = { { " 3", 3 }, { "\t12x", 12 }, { "", -1 }, { "x", -1 }, { " -1", -1 }, { "-7", -1 },
        { "99999999999", -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(DeveloperCommands::ReadIndex(c.text), c.index) << c.text;
}

// The location list shows the game's steps, cut-scenes marked; the console command shows it and
// hides it again, and it is built once.
TEST_F(DeveloperCommandsTest, TheLocationListShowsThenHides)
{
    ASSERT_TRUE(app.InitResources());
    Send("cm:app.console");
    Fw::Widget* list = app.GetLocationList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mParent, app.GetWidgetManager());
    Fw::ListWidget* lines = nullptr;
    for (Fw::Widget* child = list->FirstChild(); child && !lines; child = list->NextChild(child))
        lines = dynamic_cast<Fw::ListWidget*>(child);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetLineCount(), 3);
    EXPECT_EQ(lines->GetLine(0), "----------PX_intro");
    EXPECT_EQ(lines->GetLine(1), "lighthouse");
    EXPECT_EQ(lines->GetLine(2), "----------PX_ending");
    Send("cm:app.locations_list");
    EXPECT_EQ(list->mParent, nullptr);
    Send("cm:app.console");
    EXPECT_EQ(app.GetLocationList(), list);
    EXPECT_EQ(list->mParent, app.GetWidgetManager());
}

// The start-up loading thread rebuilds the game structure that the list is made from: while it
// runs, the command builds nothing and says why; once it has ended the list shows every step.
TEST_F(DeveloperCommandsTest, TheLocationListWaitsForTheStartUpLoading)
{
    ASSERT_TRUE(app.InitResources());
    app.StartLoadingThread();
    Send("cm:app.console");
    const Fw::Widget* during = app.GetLocationList();
    app.WaitForLoadingThread();
    EXPECT_EQ(during, nullptr) << "built from a structure being rebuilt";
    EXPECT_NE(Log().find("The location list waits for the start-up loading to end"), std::string::npos);
    Send("cm:app.console");
    Fw::Widget* list = app.GetLocationList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mParent, app.GetWidgetManager());
}

// The assertion test reports the expression in developer mode and goes on when ignored.
TEST_F(DeveloperCommandsTest, TheAssertionTest)
{
    Send("cm:app.assert");
    EXPECT_TRUE(boxes.Boxes().empty()) << "outside developer mode";
    Velk::gDeveloperMode = true;
    Send("cm:app.assert");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("!Velk::gDeveloperMode"), std::string::npos)
        << boxes.Boxes()[0].text;
    EXPECT_NE(Log().find("AssertionFailed  Test"), std::string::npos);
    Send("cm:app.assert");
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "ignored from now on";
}

// The developer's commands that move between the levels of a location and start or reset it act
// in any mode: a game of one location with two levels, outside developer mode. No player reaches
// them: the demo binds them to no key of its own.
class GameOrderCommandsTest : public ::testing::Test {
protected:
    class FrameApp : public GameApp {
    public:
        using GameApp::VariableUpdate;
    };

    GameOrderCommandsTest()
    {
        Write("locations/one/Location.xml",
            R"(<Location><Levels><Level path="a"/><Level path="b"/></Levels></Location>)");
        Write("locations/GameStructure.xml", R"(<GameStructure><Location path="one"/></GameStructure>)");
        Write("locations/Settings.xml", "<Settings/>");
        for (const char* level : { "a", "b" })
            Write(std::string("locations/one/") + level + "/gameobjects.xml", "<GameObjects/>");
        Write("localized/en/strings/one.str.xml",
            R"(<StringTable><String id="a" text="A"/><String id="b" text="B"/></StringTable>)");
        Velk::gDeveloperMode = false;
        app.ReloadGameStructure();
        holder.Get().CreateProfile("Anna", true);
        DeveloperCommands::Register(registry, app);
    }
    ~GameOrderCommandsTest() override { app.GetWidgetManager()->RemoveAllChildren(false, false); }

    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
    }
    // Frames of 20 ms until the location's loading screen has gone (at most 10 s).
    void FramesUntilLoaded()
    {
        for (int i = 0; i < 10000 && app.GetLocationLoadingScreen(); ++i) {
            app.VariableUpdate(2.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(app.GetLocationLoadingScreen(), nullptr);
        ASSERT_NE(Location(), nullptr);
    }
    LocationBoard* Location() const
    {
        return app.GetGameBoard() != nullptr ? app.GetGameBoard()->mLocationBoard : nullptr;
    }
    std::string CurrentLevel() const
    {
        const Level_Board* level = Location() != nullptr ? Location()->GetCurrentLevel() : nullptr;
        return level != nullptr ? level->GetName() : "";
    }

    TestSupport::ScopedLog log { "GameOrderCommandsTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    ProfileManagerHolder holder { "Profiles.xml" };
    Tesk::GameCPU registry;
    FrameApp app;
};

TEST_F(GameOrderCommandsTest, ActInAnyMode)
{
    Send("cm:location.start 0");
    ASSERT_NO_FATAL_FAILURE(FramesUntilLoaded());
    EXPECT_EQ(CurrentLevel(), "a");
    Send("cm:level.next");
    EXPECT_EQ(CurrentLevel(), "b");
    Send("cm:level.prev");
    EXPECT_EQ(CurrentLevel(), "a");
    Send("cm:level.prev");
    EXPECT_EQ(CurrentLevel(), "b") << "the steps wrap";
    const LocationBoard* before = Location();
    Send("cm:location.reset");
    EXPECT_NE(app.GetLocationLoadingScreen(), nullptr) << "the location loads again";
    ASSERT_NO_FATAL_FAILURE(FramesUntilLoaded());
    EXPECT_NE(Location(), before);
    EXPECT_EQ(CurrentLevel(), "a") << "the reset location starts at its first level";
}

} // namespace
