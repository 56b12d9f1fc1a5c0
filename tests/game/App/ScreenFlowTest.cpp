// The game application's flow of screens, driven frame by frame through its variable update: the
// main menu and the steps of the game structure, the location loading thread under its loading
// screen, the quit that waits for that thread, and the per-frame game update.
#include "game/App/GameApp.h"
#include "game/App/LocationLoadingThread.h"
#include "game/FrontEnd/LoadingScreen.h"
#include "game/FrontEnd/LocationLoadingScreen.h"
#include "game/FrontEnd/MainScreen.h"
#include "game/FrontEnd/Profile.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/Game_Board.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace ScreenFlowTest {

namespace {

// A board whose loading the test holds until it lets go, or that fails.
class SlowBoard : public Game_Board {
public:
    SlowBoard(std::atomic<bool>& release, bool fail)
        : mRelease(release)
        , mFail(fail)
    {
    }
    bool Init(const std::string& name, LoadProgress& progress) override
    {
        progress.total += 3;
        if (!progress.Advance(1))
            return false;
        // A stop request (the game quits) ends the wait too.
        while (!mRelease.load() && progress.Advance(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mFail)
            return false;
        return Game_Board::Init(name, progress) && progress.Advance(1);
    }

private:
    std::atomic<bool>& mRelease;
    bool mFail;
};

// A location that is not ready yet (its levels still wait for their first drawing).
class WaitingLocation : public LocationBoard {
public:
    bool IsReady() const override { return false; }
};

class TestApp : public GameApp {
public:
    using GameApp::mGameBoard;
    using GameApp::mQuitDialog;
    using GameApp::OnLoadingDone;
    using GameApp::VariableUpdate;

    std::unique_ptr<Game_Board> CreateGameBoard(const std::string& name, LoadProgress& progress) override
    {
        if (!slow)
            return GameApp::CreateGameBoard(name, progress);
        auto board = std::make_unique<SlowBoard>(release, fail);
        if (!board->Init(name, progress))
            return nullptr;
        return board;
    }

    bool slow = false;
    bool fail = false;
    std::atomic<bool> release { false };
};

class CountUpdates : public Tesk::Subscriber<Game_Update> {
public:
    CountUpdates() { Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0); }
    ~CountUpdates() override { UnsubscribeAll(); }
    void OnEvent(Game_Update& event) override
    {
        ++count;
        seconds = event.dt;
    }
    int count = 0;
    float seconds = 0;
};

class ScreenFlowTest : public ::testing::Test {
protected:
    ScreenFlowTest()
    {
        Write("locations/one/Location.xml",
            R"(<Location parallax="PX_one"><Levels><Level path="a"/></Levels></Location>)");
        // The cut-scenes are scene files without a board that play for no time at all, but for
        // the location's, which plays for 0.09 s.
        for (const char* scene : { "PX_intro", "PX_one", "PX_wave" })
            Write(std::string(scene) + ".xml",
                std::string(R"(<SceneGraph><Resources/><Group><UserProps><Anima.PlayTime float=")")
                    + (scene == std::string("PX_one") ? "0.09" : "0")
                    + R"("/></UserProps></Group></SceneGraph>)");
        Write("locations/GameStructure.xml",
            R"(<GameStructure><Parallax path="PX_intro"/><Location path="one"/></GameStructure>)");
        Write("locations/Settings.xml", "<Settings/>");
        Write("localized/en/strings/one.str.xml", "<StringTable/>");
        Write(
            "mainmenu/mainmenu.xml", R"(<MainScreen><Button id="Play" rect="512,664,160,48"/></MainScreen>)");
        app.ReloadGameStructure();
        holder.Get().CreateProfile("Anna", true);
    }
    ~ScreenFlowTest() override { app.GetWidgetManager()->RemoveAllChildren(false, false); }

    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
    }
    // One frame of 20 ms.
    void Frame() { app.VariableUpdate(2.0f); }
    // Frames until the location's loading screen has gone (at most 10 s).
    void FramesUntilLoaded()
    {
        for (int i = 0; i < 10000 && app.GetLocationLoadingScreen(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(app.GetLocationLoadingScreen(), nullptr);
    }
    bool Shown(const Fw::Widget* widget) const
    {
        return widget != nullptr && widget->mParent == app.GetWidgetManager();
    }
    std::string Log() const
    {
        Debug::FlushTrace();
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "ScreenFlowTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    ProfileManagerHolder holder { "Profiles.xml" };
    TestApp app;
};

// The first ContinueGame (at the end of the intro) shows the main menu although no step was
// played; the next one starts the first unfinished step; a step's end goes on to the next.
TEST_F(ScreenFlowTest, TheMenuComesFirstThenTheStepsInOrder)
{
    app.ContinueGame();
    ASSERT_TRUE(Shown(app.GetMainScreen()));
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr);

    app.RemoveMainScreen();
    app.ContinueGame();
    ParallaxBoard* intro = app.GetCutSceneBoard();
    ASSERT_TRUE(Shown(intro));
    EXPECT_EQ(intro->GetName(), "PX_intro");
    EXPECT_TRUE(intro->GoesOnWithTheGame());
    EXPECT_EQ(app.GetCurrentStepName(), "PX_intro");

    // The cut-scene ends at the first frame it may: the step is recorded and the location loads.
    Frame();
    EXPECT_TRUE(IsSceneFinished("PX_intro"));
    ASSERT_NE(app.GetLocationLoadingScreen(), nullptr);
    EXPECT_EQ(app.GetCurrentStepName(), "one");
    FramesUntilLoaded();
    ASSERT_TRUE(Shown(app.GetGameBoard()));
    ASSERT_NE(app.GetGameBoard()->mLocationBoard, nullptr);
    EXPECT_EQ(app.GetGameBoard()->mLocationBoard->GetName(), "one");
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr) << "the location's board goes with its loading screen";
}

// A cut-scene step with nothing to show (its files missing or damaged) is not recorded as seen, so
// that it plays once its files are mended; for the session the game goes on past it.
TEST_F(ScreenFlowTest, ACutSceneStepThatCannotPlayStaysUnseen)
{
    std::filesystem::remove(log.Dir().Path() / "PX_intro.xml");
    app.ContinueGame();
    app.RemoveMainScreen();
    app.ContinueGame();
    ASSERT_TRUE(Shown(app.GetCutSceneBoard()));
    for (int i = 0; i < 500 && app.GetCurrentStepName() == "PX_intro"; ++i)
        Frame();
    EXPECT_FALSE(IsSceneFinished("PX_intro"));
    EXPECT_EQ(app.GetCurrentStepName(), "one");
    FramesUntilLoaded();
}

// An intro that the game structure plays as a step (after Play, once per player) is not played
// at the start as well: the title screen leads straight to the main menu.
TEST_F(ScreenFlowTest, AnIntroThatIsAStepDoesNotPlayAtTheStart)
{
    app.OnLoadingDone();
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr);
    app.RemoveTitleScreen();
    EXPECT_TRUE(Shown(app.GetMainScreen()));
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr);
}

// With no player (a fresh install) the menu's first update asks for one: the new-player entry opens
// over the dimmed menu, and nobody is made before a name is given.
TEST_F(ScreenFlowTest, TheMenuWithoutAPlayerAsksForOne)
{
    holder.Get().DeleteProfileAndSave("Anna");
    ASSERT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    app.ContinueGame();
    ASSERT_TRUE(Shown(app.GetMainScreen()));
    EXPECT_EQ(app.GetMainScreen()->GetProfileDialog(), nullptr);
    Frame();
    const Profile* dialog = app.GetMainScreen()->GetProfileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetState(), Profile::NewPlayer);
    EXPECT_TRUE(app.GetMainScreen()->IsModal());
    Frame();
    EXPECT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
}

// With every step of the play mode finished the main menu comes back; with "CloseGameAfterEnd"
// the game ends instead once a step was played.
TEST_F(ScreenFlowTest, AfterTheLastStep)
{
    AddFinishedScene("PX_intro");
    AddFinishedScene("one");
    EXPECT_TRUE(app.IsPlayFinished(false));
    app.ContinueGame();
    app.RemoveMainScreen();
    app.ContinueGame();
    EXPECT_TRUE(Shown(app.GetMainScreen())) << "nothing left to play";
    EXPECT_FALSE(app.IsShuttingDown());

    app.RemoveMainScreen();
    Velk::AppProps props;
    props.Set("CloseGameAfterEnd", true);
    SetAppProps(&props);
    app.StartStep(0, {});
    app.ContinueGame();
    SetAppProps(nullptr);
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_EQ(app.GetMainScreen(), nullptr);
}

// Steps by index and locations by name: an index or a name that names no step starts nothing.
TEST_F(ScreenFlowTest, StepsByIndexAndLocationsByName)
{
    app.StartStep(2, {});
    app.StartStep(-1, {});
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr);
    EXPECT_EQ(app.GetLocationLoadingScreen(), nullptr);
    EXPECT_EQ(app.JumpToLocation("PX_intro", {}), 0) << "a cut-scene is no location";
    EXPECT_EQ(app.JumpToLocation("two", {}), 0);
    EXPECT_EQ(app.JumpToLocation("one", "b"), 1);
    EXPECT_EQ(app.GetEntryLevel(), "b");
    ASSERT_NE(app.GetLocationLoadingScreen(), nullptr);
    // While a location loads, no other step starts.
    app.StartStep(0, {});
    EXPECT_EQ(app.GetCurrentStepName(), "one");
    FramesUntilLoaded();
}

// The location's cut-scene board plays until it has ended, even once the location has loaded;
// only then does the in-level screen take the loading screen's place.
TEST_F(ScreenFlowTest, TheGameBoardWaitsForTheCutSceneToEnd)
{
    app.StartLocation("one", {});
    LocationLoadingScreen* screen = app.GetLocationLoadingScreen();
    ASSERT_TRUE(Shown(screen));
    ParallaxBoard* board = app.GetCutSceneBoard();
    ASSERT_TRUE(Shown(board));
    EXPECT_FALSE(board->GoesOnWithTheGame());
    EXPECT_FLOAT_EQ(board->GetTimeToSkip(), -1.0f);
    while (screen->GetThread()->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(board->IsReady()) << "not while the location loads";
    // The location's scene plays for 0.09 s: five frames of 20 ms.
    int frames = 0;
    for (; frames < 10 && board->IsRunning(); ++frames) {
        Frame();
        EXPECT_EQ(app.GetGameBoard(), nullptr) << "while the cut-scene plays";
    }
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(board->IsReady());
    Frame();
    EXPECT_TRUE(Shown(app.GetGameBoard()));
    EXPECT_EQ(app.GetLocationLoadingScreen(), nullptr);
    EXPECT_EQ(app.GetLocationLoadingThread(), nullptr);
}

TEST_F(ScreenFlowTest, LoadingPercent)
{
    EXPECT_EQ(Tesk::LoadingScreen::Percent(3, 7), 42);
    EXPECT_EQ(Tesk::LoadingScreen::Percent(7, 7), 100);
    EXPECT_EQ(Tesk::LoadingScreen::Percent(3, 0), 0);
    EXPECT_EQ(Tesk::LoadingScreen::Percent(0, 7), 0);
}

// A quit while the location loads asks the thread to stop and waits for it: the game ends only
// once the thread has stopped, and the partly built location is never shown.
TEST_F(ScreenFlowTest, QuitDuringLoadingWaitsForTheThread)
{
    app.slow = true;
    app.StartLocation("one", {});
    const std::shared_ptr<LocationLoadingThread> thread = app.GetLocationLoadingThread();
    ASSERT_NE(thread, nullptr);
    while (thread->GetProgress().done.load() < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(app.GetLoadingThreadsRunning(), 1);
    app.Quit();
    EXPECT_TRUE(app.IsQuitPending());
    EXPECT_TRUE(thread->IsStopRequested());
    EXPECT_FALSE(app.IsShuttingDown()) << "not before the thread has stopped";
    for (int i = 0; i < 10000 && !app.IsShuttingDown(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_FALSE(app.IsQuitPending());
    EXPECT_FALSE(thread->IsRunning());
    EXPECT_EQ(thread->TakeGameBoard(), nullptr);
    EXPECT_EQ(app.GetGameBoard(), nullptr);
    EXPECT_EQ(app.GetLoadingThreadsRunning(), 0);
}

// A location that fails to load half-way is reported by name and the main menu comes back.
TEST_F(ScreenFlowTest, ALocationThatFailsToLoad)
{
    app.slow = true;
    app.fail = true;
    app.release = true;
    app.StartLocation("one", {});
    FramesUntilLoaded();
    EXPECT_EQ(app.GetGameBoard(), nullptr);
    EXPECT_TRUE(Shown(app.GetMainScreen()));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("The location \"one\" could not be loaded"), std::string::npos)
        << boxes.Boxes()[0].text;

    app.StartLocation("nowhere", {});
    EXPECT_EQ(app.GetLocationLoadingScreen(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].text.find("The location \"nowhere\" is not in the game structure"),
        std::string::npos)
        << boxes.Boxes()[1].text;
}

// A location whose description cannot be read keeps its step: the game stops there with a box
// that names the file and goes back to the main menu, never on to the steps after it; the mended
// file lets the location start.
TEST_F(ScreenFlowTest, ALocationWhoseFileCannotBeReadHoldsTheGameAtItsStep)
{
    Write("locations/GameStructure.xml",
        R"(<GameStructure><Location path="one"/><Parallax path="PX_wave"/></GameStructure>)");
    Write("locations/one/Location.xml", R"(<Location paral)");
    app.ReloadGameStructure();
    const std::size_t startUpBoxes = boxes.Boxes().size();
    app.ContinueGame();
    app.RemoveMainScreen();
    app.ContinueGame();
    EXPECT_EQ(app.GetLocationLoadingScreen(), nullptr);
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr) << "the step after it is not played";
    EXPECT_TRUE(Shown(app.GetMainScreen()));
    ASSERT_EQ(boxes.Boxes().size(), startUpBoxes + 1);
    EXPECT_NE(boxes.Boxes().back().text.find("\"./locations/one/Location.xml\" cannot be read: the location "
                                             "\"one\" cannot be played until the file is mended"),
        std::string::npos)
        << boxes.Boxes().back().text;
    EXPECT_FALSE(IsSceneFinished("PX_wave"));

    Write("locations/one/Location.xml",
        R"(<Location parallax="PX_one"><Levels><Level path="a"/></Levels></Location>)");
    app.ReloadGameStructure();
    app.RemoveMainScreen();
    app.ContinueGame();
    EXPECT_NE(app.GetLocationLoadingScreen(), nullptr);
    EXPECT_EQ(app.GetCurrentStepName(), "one");
    FramesUntilLoaded();
}

// The game update goes out only while a location is on the screen and ready, and never while a
// location loads.
TEST_F(ScreenFlowTest, GameUpdateOnlyForAReadyLocationOnTheScreen)
{
    CountUpdates updates;
    Frame();
    auto* board = new Game_Board;
    app.mGameBoard = board;
    Frame();
    EXPECT_EQ(updates.count, 0) << "no location";
    board->mLocationBoard = new LocationBoard("one");
    Frame();
    EXPECT_EQ(updates.count, 0) << "not on the screen";
    app.GetWidgetManager()->AddChild(board);
    Frame();
    EXPECT_EQ(updates.count, 1);
    EXPECT_FLOAT_EQ(updates.seconds, 0.02f);
    delete board->mLocationBoard;
    board->mLocationBoard = new WaitingLocation;
    Frame();
    EXPECT_EQ(updates.count, 1) << "the location is not ready";
}

// The quit confirmation stays in front of screens added after it; a cut-scene asked for by the
// game shows over everything and does not go on with the game.
TEST_F(ScreenFlowTest, QuitConfirmationInFrontAndCutSceneRequests)
{
    app.ContinueGame();
    app.mQuitDialog = new QuitDialog;
    app.GetWidgetManager()->AddChild(app.mQuitDialog);
    Tesk::EmitGlobal(GameEvent_MM { "PX_wave" });
    ParallaxBoard* board = app.GetCutSceneBoard();
    ASSERT_TRUE(Shown(board));
    EXPECT_EQ(board->GetName(), "PX_wave");
    EXPECT_FALSE(board->GoesOnWithTheGame());
    EXPECT_EQ(app.GetWidgetManager()->LastChild(), board);
    Frame();
    EXPECT_EQ(app.GetWidgetManager()->LastChild(), app.mQuitDialog);
    Frame();
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr) << "over, and taken off";
    EXPECT_TRUE(Shown(app.GetMainScreen()));
}

} // namespace

} // namespace ScreenFlowTest
