/*
 * Drives a GameApp without a window and checks how it routes pausing, the quit confirmation,
 * profile settings, drawing and teardown to its screens. A board that writes its saves and its
 * deletion into a list of strings stands in for the level, and a test subclass opens the
 * application's protected members. The fixture puts board and HUD into the application by hand,
 * the tests call one entry point such as SetPaused or ShowQuitDialog, and then they read the list,
 * the HUD or the widget manager. The last two tests build their own applications, because they
 * depend on when one is made or destroyed.
 */
#include "game/App/GameApp.h"

#include "game/FrontEnd/QuitDialog.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Profile/ProfileRecord.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what the application does to the board.
class RecordingBoard : public Game_Board {
public:
    // Keeps a reference to the caller's list, so the list must outlive the board: the destructor
    // still writes to it.
    explicit RecordingBoard(std::vector<std::string>& events)
        : mEvents(events)
    {
    }
    ~RecordingBoard() override
    {
        // The suffixes capture the state at the moment of deletion. A board still attached to a
        // parent widget adds "on screen", and an application still reachable through Instance()
        // adds "while published", so one string tells the order of the teardown.
        mEvents.push_back(std::string("board deleted") + (mParent ? " on screen" : "")
            + (GameApp::Instance() ? " while published" : ""));
    }
    // Only notes the flag and does not call the base class, so a save shows up as "saved 1" in the
    // list.
    void SaveGameState(int flag) override { mEvents.push_back("saved " + std::to_string(flag)); }

private:
    std::vector<std::string>& mEvents;
};

// The application with its screens in reach of the tests.
class GameAppTestApp : public GameApp {
public:
    using GameApp::DrawAfterWidgets;
    using GameApp::DrawBeforeWidgets;
    using GameApp::mAspectCorrection;
    using GameApp::MaySkipRepeatedFrames;
    using GameApp::mCutSceneBoard;
    using GameApp::mGameBoard;
    using GameApp::mSceneGroup;
    using GameApp::mStartUpFailed;
    using GameApp::mStartWindowed;
    using GameApp::mTimeSinceDraw;
};

// Members are destroyed in reverse order, so the application goes first, while the HUD, the event
// list, the message box and the log still exist. Keep app last: a board deleted with it writes to
// events.
class GameAppTest : public ::testing::Test {
protected:
    ~GameAppTest() override
    {
        // The HUD is a member of the fixture and not a heap object, so it is taken out of the
        // widget manager while both are alive. The application then goes down without a pointer to
        // it among its widgets.
        if (hud.mParent != nullptr)
            app.GetWidgetManager()->RemoveChild(&hud);
    }

    // A running level with its HUD on the screen.
    RecordingBoard& StartLevel()
    {
        auto* board = new RecordingBoard(events);
        board->mHud = &hud;
        app.mGameBoard = board;
        // A test may call this more than once; the HUD is added only while it has no parent. The
        // board itself is not added to the widget manager, only stored in mGameBoard.
        if (hud.mParent == nullptr)
            app.GetWidgetManager()->AddChild(&hud);
        return *board;
    }

    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    std::vector<std::string> events;
    Gui_Board hud;
    GameAppTestApp app;
};

TEST_F(GameAppTest, PanFollowsThePointerAcrossTheScreen)
{
    // The expected values fit (x - 512) / 512 * coefficient, held to -1..1. For x = 768 and 1.0
    // that is 0.5; for x = 0 and 3.0 it is -3, held to -1; a negative coefficient swaps the sides,
    // so x = 256 and -1.0 gives 0.5.
    const struct {
        float x, coefficient, pan;
    } cases[] = {
        { 0, 0.15f, -0.15f },
        { 512, 0.15f, 0.0f },
        { 1024, 0.15f, 0.15f },
        { 768, 1.0f, 0.5f },
        { 0, 3.0f, -1.0f },
        { 1024, 3.0f, 1.0f },
        { 2048, 1.0f, 1.0f },
        { 256, -1.0f, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GameApp::PanByCursor(c.x, c.coefficient), c.pan) << c.x << " " << c.coefficient;
}

TEST_F(GameAppTest, LosingTheFocusInALevelPausesTheHud)
{
    StartLevel();
    // Any type other than 0 will do here: the check below needs to see the pause put the cursor
    // back to 0.
    app.SetCursorType(13);
    app.SetPaused(true, false);
    EXPECT_TRUE(app.IsFocusPaused());
    EXPECT_TRUE(hud.IsPaused());
    EXPECT_EQ(app.GetCursorType(), 0);
}

TEST_F(GameAppTest, TheHudIsLeftAloneWhereAPauseMustNotOpen)
{
    const struct {
        const char* what;
        bool pause, fromDialog;
        int exitRequest;
        bool withHud;
    } cases[] = {
        { "resuming", false, false, 0, true },
        { "from a dialog", true, true, 0, true },
        { "the board is leaving", true, false, 1, true },
        { "no HUD", true, false, 0, false },
    };
    // Each case differs from a plain loss of focus in one condition that keeps the HUD out of the
    // pause. The focus flag must follow the pause argument all the same, and the cursor must stay
    // at 13.
    for (const auto& c : cases) {
        Gui_Board fresh;
        RecordingBoard& board = StartLevel();
        board.mHud = c.withHud ? &fresh : nullptr;
        board.mExitRequest = c.exitRequest;
        app.SetCursorType(13);
        app.SetPaused(c.pause, c.fromDialog);
        EXPECT_EQ(app.IsFocusPaused(), c.pause) << c.what;
        EXPECT_FALSE(fresh.IsPaused()) << c.what;
        EXPECT_EQ(app.GetCursorType(), 13) << c.what;
        // StartLevel overwrites mGameBoard without freeing it, and the board points to a HUD that
        // ends with this pass of the loop, so the board is deleted here and the pointer cleared.
        delete app.mGameBoard;
        app.mGameBoard = nullptr;
    }
}

TEST_F(GameAppTest, DontUsePauseIgnoresTheFocusInDeveloperModeOnly)
{
    Velk::AppProps props;
    props.Set("DontUsePause", true);
    SetAppProps(&props);
    const bool developer = Velk::gDeveloperMode.exchange(true);
    StartLevel();
    app.SetPaused(true, false);
    EXPECT_TRUE(app.IsFocusPaused()) << "the focus is still recorded";
    EXPECT_FALSE(hud.IsPaused());

    Velk::gDeveloperMode = false;
    // The focus is already recorded as lost from the first call, so this also shows that a
    // repeated pause still reaches the HUD.
    app.SetPaused(true, false);
    EXPECT_TRUE(hud.IsPaused());
    Velk::gDeveloperMode = developer;
    // The properties are a local object, so the application's pointer to them is cleared before
    // they go out of scope.
    SetAppProps(nullptr);
}

TEST_F(GameAppTest, ACutScenePausesOnlyItsMovie)
{
    StartLevel();
    log.Dir().Write("pxs/PX_intro/board.xml", "<Board/>");
    // The board is found by a path relative to the working directory, so the directory is changed
    // before the loose files are opened and the board is made.
    const TestSupport::WorkingDirectory cwd(log.Dir().Str());
    VFS::MP files(true);
    app.mCutSceneBoard = new ParallaxBoard("PX_intro", true, 0.0f);
    ASSERT_NE(app.mCutSceneBoard->GetMovie(), nullptr);
    app.SetPaused(true, false);
    EXPECT_EQ(app.mCutSceneBoard->GetMovie()->GetPauseLevel(), 1);
    EXPECT_FALSE(hud.IsPaused());
    app.SetPaused(false, false);
    EXPECT_EQ(app.mCutSceneBoard->GetMovie()->GetPauseLevel(), 0);
}

TEST_F(GameAppTest, TheQuitConfirmationSavesPausesAndCloses)
{
    StartLevel();
    app.ShowQuitDialog();
    QuitDialog* dialog = app.GetQuitDialog();
    ASSERT_NE(dialog, nullptr);
    // Comparing the whole list also proves that the confirmation saved the level once and not
    // twice.
    EXPECT_EQ(events, std::vector<std::string> { "saved 1" });
    EXPECT_TRUE(app.GetWidgetManager()->IsParentOf(dialog));
    EXPECT_TRUE(app.IsFocusPaused());
    EXPECT_FALSE(hud.IsPaused()) << "the confirmation is no in-game menu";

    app.ShowQuitDialog();
    EXPECT_EQ(app.GetQuitDialog(), dialog) << "one confirmation at a time";
    app.SetPaused(true, false);
    EXPECT_FALSE(hud.IsPaused()) << "losing the focus behind the confirmation";

    app.CloseQuitDialog();
    EXPECT_EQ(app.GetQuitDialog(), nullptr);
    // The HUD was the only widget before the dialog came, so finding it last shows that the dialog
    // has left the widget manager.
    EXPECT_EQ(app.GetWidgetManager()->LastChild(), &hud) << "off the screen, the level's HUD on top again";
    EXPECT_FALSE(app.IsFocusPaused());
}

TEST_F(GameAppTest, NoQuitConfirmationAfterAFailedStart)
{
    app.mStartUpFailed = true;
    app.ShowQuitDialog();
    EXPECT_EQ(app.GetQuitDialog(), nullptr);
}

TEST_F(GameAppTest, ProfileSettingsReachTheApplication)
{
    ProfileRecord record("player");
    // Volumes are percentages in the record and fractions in the application: 40 becomes 0.4.
    // FullScreen arrives inverted, as mStartWindowed.
    record.MusicVolume = 40;
    record.SoundVolume = 100;
    record.CustomCursors = false;
    record.FullScreen = true;
    record.AspectCorrected = true;
    app.ApplyProfileSettings(record);
    EXPECT_FLOAT_EQ(app.GetMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(app.GetSoundVolume(), 1.0f);
    EXPECT_FALSE(app.mStartWindowed) << "no window yet: the start mode is set";
    EXPECT_TRUE(app.mAspectCorrection);
}

TEST_F(GameAppTest, TheRunningLevelIsSavedWhenTheGameEnds)
{
    StartLevel();
    app.Shutdown();
    // The second call must not save again; the list would then hold "saved 1" twice.
    app.Shutdown();
    EXPECT_EQ(events, std::vector<std::string> { "saved 1" });
}

TEST_F(GameAppTest, TheSceneGroupIsDrawnUnderTheWidgetsWithTheTimeSinceTheLastDrawing)
{
    Fw::ImagePtr pixel(new Fw::MemoryImage);
    const std::uint32_t white = 0xFFFFFFFFu;
    pixel->SetBits(&white, 1, 1, true);
    Tesk::SGxSpritePtr sprite(new Tesk::SGxSprite(pixel));
    auto* framer = new Tesk::SGxSpriteSimpleFramer(10, ClampMode::Looped);
    sprite->AddParam(framer);
    app.mSceneGroup = new Tesk::SGxVecGroup;
    app.mSceneGroup->AddChild(sprite);
    TestSupport::RecordingRender render;
    Graphics g(&render);

    // One cel at 10 frames a second: the frame is the time's tenths, modulo 1.
    app.mTimeSinceDraw = 0.02f;
    app.DrawBeforeWidgets(g);
    EXPECT_NEAR(framer->frame, 0.2f, 1e-4f);
    EXPECT_EQ(render.calls.size(), 1u);
    // The time is used before the widgets and set back to 0 after them, so a drawing that left out
    // this call would count the same time again.
    app.DrawAfterWidgets(g);
    EXPECT_EQ(app.mTimeSinceDraw, 0.0f);

    // The sprite has already run 0.02 s. Held to 1 s, the total is 1.02 s, or 10.2 frames, which
    // leaves 0.2; without the limit it would be 30.05 s, or 300.5 frames, which leaves 0.5.
    app.mTimeSinceDraw = 30.03f;
    app.DrawBeforeWidgets(g);
    EXPECT_NEAR(framer->frame, 0.2f, 1e-3f) << "a long pause counts as 1 s, not 30.03 s (frame 0.5)";
}

TEST_F(GameAppTest, EachDrawingTicksTheAnimaClock)
{
    // Without the tick the anima controls of the levels' objects never advance.
    TestSupport::RecordingRender render;
    Graphics g(&render);
    for (int frame = 0; frame < 2; ++frame) {
        const std::uint32_t before = GetAnimaClock();
        // The pause gives the clock time to move on. Two rounds show that it ticks at each drawing
        // and not just at the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.DrawBeforeWidgets(g);
        EXPECT_NE(GetAnimaClock(), before) << frame;
    }
}

// Frame shots read the back buffer in the middle of a frame: while the game takes them it draws
// every frame, also one that repeats the frame on the screen.
TEST(GameAppFrameShotsTest, FrameShotsTurnTheSkippingOfRepeatedFramesOff)
{
    TestSupport::ScopedLog log;
    const struct {
        const char* shots; // QUORVIN_FRAME_SHOTS, null: unset
        bool skipping;
    } cases[] = { { nullptr, true }, { "", true }, { "folder", false } };
    for (const auto& c : cases) {
        if (c.shots == nullptr)
            unsetenv("QUORVIN_FRAME_SHOTS");
        else
            setenv("QUORVIN_FRAME_SHOTS", *c.shots ? (log.Dir().Str() + "/" + c.shots).c_str() : "", 1);
        // Made anew for each case after the variable is set, so the result holds whether the
        // application reads it at construction or later. A variable set to empty text counts as
        // unset.
        const GameAppTestApp app;
        EXPECT_EQ(app.MaySkipRepeatedFrames(), c.skipping) << (c.shots ? c.shots : "unset");
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    unsetenv("QUORVIN_FRAME_SHOTS");
}

TEST(GameAppLifeTest, ScreensGoOffScreenWhileTheApplicationIsStillPublished)
{
    TestSupport::ScopedLog log;
    // Declared outside the inner block, since the board writes its last entry while the
    // application is being destroyed.
    std::vector<std::string> events;
    {
        GameAppTestApp app;
        auto* board = new RecordingBoard(events);
        app.mGameBoard = board;
        app.GetWidgetManager()->AddChild(board);
        app.ShowQuitDialog();
        // Drops the save made by ShowQuitDialog, so only the teardown is left to compare. The
        // expected text has no "on screen": the board was added to the widget manager above and
        // must be taken out before it is deleted.
        events.clear();
    }
    EXPECT_EQ(events, std::vector<std::string> { "board deleted while published" });
    EXPECT_EQ(GameApp::Instance(), nullptr);
}

} // namespace
