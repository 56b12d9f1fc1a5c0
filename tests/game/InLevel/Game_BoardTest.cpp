/*
 * Checks the in-game board: building it in steps on the loading thread, attaching it to the
 * screen, and then running its cursor, fades, dialogs, diary and carried belt pack items frame by
 * frame. TestBoard replaces the location, the HUD and the belt pack loading with versions that
 * write to a shared log, so the order of calls can be compared as a list of strings. The usual
 * order is properties first, then Init, then AddChild on the screen, then Advance. Init turns
 * profile saving off and attaching turns it on again. Properties, developer mode and the belt pack
 * items are global, so the fixtures reset them.
 */
#include "game/InLevel/Game_Board.h"

#include "InLevelFixture.h"
#include "game/Diary/Diary.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/BeltPackDeveloperWidget.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/DeveloperDisplay.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/Ruvo_TaskList.h"
#include "game/InLevel/TaskList.h"
#include "game/InLevel/Tooltip.h"
#include "game/Inventory/BeltPackItemInfo.h"
#include "game/Inventory/BeltPackRecord.h"
#include "game/Inventory/BeltPackWidget.h"
#include "game/Profile/LocationRecord.h"
#include "support/GameObjectFixtures.h"
#include "support/ImageFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using Log = std::vector<std::string>;

// A location that records what the board asks of it.
class RecordingLocation : public LocationBoard {
public:
    // Keeps a reference to the test's log, which therefore has to outlive the board.
    RecordingLocation(std::string name, Log& log)
        : LocationBoard(std::move(name))
        , log(log)
    {
    }
    ~RecordingLocation() override
    {
        // Written while the location is being destroyed: whether the board still has its HUD at
        // that moment tells which of the two goes first.
        log.push_back(
            mBoard != nullptr && mBoard->mHud != nullptr ? "location before HUD" : "location after HUD");
    }
    bool Start(LoadProgress*) override
    {
        log.push_back("start");
        return true;
    }
    void UseHint() override { log.push_back("hint asked"); }
    void SaveState(bool leaving) override
    {
        log.push_back(leaving ? "save leaving" : "save staying");
        // Asking for the profile in order to write marks it as changed, so a test can see whether
        // the autosave came after this call.
        GetCurrentProfileForWrite();
    }
    bool IsPaused() const override { return paused; }

    Log& log;
    bool paused = false;
};

class RecordingHud : public Gui_Board {
public:
    explicit RecordingHud(Log& log, Game_Board* board = nullptr, HookInterface* hook = nullptr)
        : Gui_Board(board, 0, nullptr, hook)
        , log(log)
    {
    }
    ~RecordingHud() override { log.push_back("HUD gone"); }
    void DisableButtons(bool disable) override
    {
        // Logged and then passed on, so that the real buttons rest as well and tests can ask them.
        log.push_back(disable ? "disable buttons" : "enable buttons");
        Gui_Board::DisableButtons(disable);
    }
    Log& log;
};

// The board with its location, HUD and belt packs replaced, its place in the game structure set
// by the test, and its exits and cursor changes recorded.
class TestBoard : public Game_Board {
public:
    explicit TestBoard(Log& log)
        : log(log)
    {
    }

    Log& log;
    // -1 stands for a location that is not in the game structure.
    int index = -1;
    // The three hooks run while Init builds the matching part. They do nothing by default, so they
    // can be called without a check.
    std::function<void()> onLocation = [] {};
    std::function<void()> onHud = [] {};
    std::function<void()> onBeltPacks = [] {};
    std::vector<int> exits;
    std::vector<int> cursors;
    int cursor = 0;

protected:
    LocationBoard* CreateLocationBoard(const std::string& name, LoadProgress&) override
    {
        // Runs before the location exists, so a stop raised here still leaves a location behind.
        onLocation();
        return new RecordingLocation(name, log);
    }
    Gui_Board* CreateHud(int locationIndex, LoadProgress&, HookInterface* hook) override
    {
        log.push_back("HUD at " + std::to_string(locationIndex));
        onHud();
        return new RecordingHud(log, this, hook);
    }
    void LoadBeltPacks(const std::string& name) override
    {
        // Only the call is noted; a test that needs packs sets them up itself.
        log.push_back("belt packs of " + name);
        onBeltPacks();
    }
    int LocationIndex(const std::string&) const override { return index; }
    // Records the action and does not carry it out, so the board lives on after its exit.
    void RunPendingExit(int action) override { exits.push_back(action); }
    int GetCursorType() const override { return cursor; }
    void SetCursorType(int type) override
    {
        // Remembers the type as well, since the board compares its choice with the current cursor
        // and would otherwise set it again each frame.
        cursors.push_back(type);
        cursor = type;
    }
};

class Tutorials : public Tesk::Subscriber<GameEvent_SwitchTutorial> {
public:
    // Listens from construction to destruction. The destructor has to unsubscribe, or the global
    // generator would go on calling a dead object.
    Tutorials() { Tesk::Generator<GameEvent_SwitchTutorial>::Instance().Subscribe(this, 0); }
    ~Tutorials() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_SwitchTutorial& event) override { seen.push_back(event.on); }
    std::vector<bool> seen;
};

class Game_BoardTest : public InLevelFixture {
protected:
    Game_BoardTest()
    {
        SetAppProps(&props);
        // Maps the mouse one to one, so the positions in the tests are board positions.
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    }
    ~Game_BoardTest() override
    {
        // props is a member and dies with the fixture, so the global pointer to it must be cleared
        // first. Developer mode would otherwise leak into the next test.
        SetAppProps(nullptr);
        Velk::gDeveloperMode = false;
    }

    // Init bound to the test's stop flag, as on the loading thread.
    bool Init(TestBoard& board)
    {
        // The board can see the test's stop flag only between Bind and Unbind.
        progress.Bind(stop, 0, 0);
        const bool built = board.Init("yard", progress);
        progress.Unbind();
        return built;
    }
    RecordingLocation& Location(TestBoard& board)
    {
        // The cast holds because TestBoard creates no other kind of location.
        return static_cast<RecordingLocation&>(*board.mLocationBoard);
    }
    // The children of a container, front-most last.
    static std::vector<Fw::Widget*> Children(const Fw::WidgetContainer& container)
    {
        std::vector<Fw::Widget*> children;
        for (Fw::Widget* child = container.FirstChild(); child; child = container.NextChild(child))
            children.push_back(child);
        return children;
    }

    Velk::AppProps props;
    Fw::WidgetManager screen { nullptr };
    LoadProgress progress;
    std::atomic<bool> stop { false };
    // Hides the log of the same name in InLevelFixture, which is why tests that write files spell
    // out InLevelFixture::log.
    Log log;
};

TEST_F(Game_BoardTest, StopRequestsLeaveTheLaterPartsAbsentAndAttachingStillWorks)
{
    struct Case {
        int stopAfterStep;
        bool hud, beltPacks, started, developerWidget;
    };
    // A stop raised while a part is being made lets that part finish and leaves out those after
    // it. For example, a stop during the HUD at step 8 keeps the HUD but loads no belt packs. 0
    // means no stop.
    const Case cases[] = {
        { 6, false, false, false, false },
        { 8, true, false, false, false },
        { 10, true, true, false, false },
        { 0, true, true, true, true },
    };
    for (const Case& c : cases) {
        log.clear();
        stop = false;
        {
            TestBoard board(log);
            // Keeps a stop that is already set and adds the one this case asks for.
            board.onLocation = [&] { stop = stop || c.stopAfterStep == 6; };
            board.onHud = [&] { stop = stop || c.stopAfterStep == 8; };
            board.onBeltPacks = [&] { stop = stop || c.stopAfterStep == 10; };
            // Init succeeds just when nothing stopped it.
            EXPECT_EQ(Init(board), c.stopAfterStep == 0) << c.stopAfterStep;
            EXPECT_EQ(holder.Get().IsSavingEnabled(), c.stopAfterStep != 0)
                << "an unfinished board is never attached";
            ASSERT_NE(board.mLocationBoard, nullptr);
            // The location knows its board even if the stop came while it was being made.
            EXPECT_EQ(board.mLocationBoard->mBoard, &board);
            EXPECT_EQ(board.mHud != nullptr, c.hud) << c.stopAfterStep;
            EXPECT_EQ(std::count(log.begin(), log.end(), "belt packs of yard") == 1, c.beltPacks)
                << c.stopAfterStep;
            EXPECT_EQ(std::count(log.begin(), log.end(), "start") == 1, c.started) << c.stopAfterStep;
            EXPECT_EQ(board.mBeltPackDeveloper != nullptr, c.developerWidget) << c.stopAfterStep;
            // Where the developer widget exists it is held by the board but not shown as its
            // child.
            EXPECT_EQ(
                board.mBeltPackDeveloper != nullptr && board.mBeltPackDeveloper->mParent != nullptr, false);

            // Attaching a half-built board must work, with the cursor and the final overlay in
            // place.
            screen.AddChild(&board);
            EXPECT_TRUE(board.mAttached);
            ASSERT_NE(board.mCursor, nullptr);
            EXPECT_EQ(board.mCursor->mParent, &board);
            EXPECT_EQ(board.GetCompleteWidget().mParent, &board);
            EXPECT_EQ(Children(board).back(), &board.GetCompleteWidget()) << "the overlay lies on top";
            EXPECT_EQ(board.GetBeltPackManager().mParent != nullptr, c.hud) << "ordered only with a HUD";
            board.Advance(2.0f);
            EXPECT_TRUE(holder.Get().IsSavingEnabled());
        }
        // The board went out of scope while still attached, and must have taken itself off the
        // screen.
        EXPECT_EQ(screen.FirstChild(), nullptr);
    }
}

TEST_F(Game_BoardTest, InitTurnsProfileSavingOffUntilTheBoardIsAttached)
{
    TestBoard board(log);
    // Looks at the saving state in the middle of Init, while the HUD is being made.
    board.onHud = [&] { log.push_back(holder.Get().IsSavingEnabled() ? "saving on" : "saving off"); };
    ASSERT_TRUE(Init(board));
    EXPECT_EQ(std::count(log.begin(), log.end(), "saving off"), 1);
    EXPECT_FALSE(holder.Get().IsSavingEnabled());
    EXPECT_EQ(progress.total.load(), 2);
    EXPECT_EQ(progress.done.load(), 3);
    // Saving comes back with the attaching and not at the end of Init.
    screen.AddChild(&board);
    EXPECT_TRUE(holder.Get().IsSavingEnabled());
}

TEST_F(Game_BoardTest, AMissingResourceDuringInitIsReportedAndSavingComesBack)
{
    TestBoard board(log);
    // Stands for a font missing from the resources, thrown from inside the creation of the HUD.
    board.onHud = [] { throw Fw::ResourceManagerException("No font \"FONT_GUI_LEVEL_NAME\""); };
    // The exception must not leave Init; it becomes a report that names both the resource and the
    // location.
    EXPECT_FALSE(Init(board));
    EXPECT_EQ(Reported("FONT_GUI_LEVEL_NAME"), 1);
    EXPECT_EQ(Reported("\"yard\""), 1);
    // A failed board will not be attached, so Init has to turn saving on again itself.
    EXPECT_TRUE(holder.Get().IsSavingEnabled());
    EXPECT_EQ(board.mHud, nullptr);
}

TEST_F(Game_BoardTest, ZOrderPropertiesOrderTheChildren)
{
    struct Case {
        const char* name;
        int guiZ;
        bool ruvo;
    };
    for (const Case& c : { Case { "defaults", -1, false }, Case { "HUD lowest", -5, false },
             Case { "Ruvo task list on the board", -1, true } }) {
        // Takes away the value set in the pass before, so that an unset property really is tested.
        props.Clear();
        // -1 is the default for a missing property and is left unset here.
        if (c.guiZ != -1)
            props.Set("ZOrder_GUI", c.guiZ);
        props.Set("Ruvo", c.ruvo);
        TestBoard board(log);
        ASSERT_TRUE(Init(board));
        screen.AddChild(&board);
        const std::vector<Fw::Widget*> children = Children(board);
        // Gives the place among the children; a larger one lies further in front.
        const auto position = [&](Fw::Widget* widget) {
            return std::find(children.begin(), children.end(), widget) - children.begin();
        };
        Fw::Widget* hud = board.mHud;
        Fw::Widget* packs = &board.GetBeltPackManager();
        // With -5 the HUD falls behind the packs. With the default both are equal and the packs
        // come first.
        if (c.guiZ == -5)
            EXPECT_LT(position(hud), position(packs)) << c.name;
        else
            EXPECT_LT(position(packs), position(hud)) << c.name;
        EXPECT_LT(position(hud), position(board.mCursor)) << c.name;
        // In this mode the task list is a child of the board, otherwise of the HUD, and just one
        // of the two exists.
        if (c.ruvo) {
            EXPECT_EQ(board.mTaskList, nullptr);
            ASSERT_NE(board.mRuvoTaskList, nullptr);
            EXPECT_EQ(board.mRuvoTaskList->mParent, &board) << c.name;
            EXPECT_EQ(board.GetTaskList(), board.mRuvoTaskList);
        } else {
            ASSERT_NE(board.mTaskList, nullptr);
            EXPECT_EQ(board.mTaskList->mParent, board.mHud) << c.name;
            EXPECT_EQ(board.GetTaskList(), board.mTaskList);
        }
    }
}

TEST_F(Game_BoardTest, TheFirstLocationEndsTheFirstStartInEitherVariant)
{
    for (const bool ruvo : { false, true }) {
        props.Set("Ruvo", ruvo);
        GetCurrentProfileForWrite().FirstStart = true;
        // The line above marks the profile as changed, so the flag is cleared to see whether Init
        // sets it.
        GetCurrentProfile().Changed = false;
        TestBoard board(log);
        ASSERT_TRUE(Init(board));
        EXPECT_FALSE(GetCurrentProfile().FirstStart) << "Ruvo " << ruvo;
        EXPECT_TRUE(GetCurrentProfile().Changed) << "Ruvo " << ruvo; // the next autosave keeps it
    }
}

TEST_F(Game_BoardTest, TheTutorialIsOfferedOnlyInTheFirstLocation)
{
    struct Case {
        int index;
        bool developerSkips;
        bool profileDone;
        bool done;
        bool switchedOff;
    };
    // A location at index 0, or outside the game structure, leaves the question open. A later one,
    // or the developer's setting, marks the tutorial as done and switches it off by event. If the
    // profile already says done, no event is sent.
    const Case cases[] = {
        { 0, false, false, false, false },
        { 0, false, true, true, false },
        { -1, false, false, false, false },
        { 1, false, false, true, true },
        { 0, true, false, true, true },
    };
    for (const Case& c : cases) {
        log.clear();
        props.Set("DontAskTutorial", c.developerSkips);
        Velk::gDeveloperMode = c.developerSkips;
        GetCurrentProfileForWrite().Progress.TutorialDone = c.profileDone;
        TestBoard board(log);
        board.index = c.index;
        ASSERT_TRUE(Init(board));
        // Made after Init and before the attaching, because the event is sent when the board goes
        // on the screen.
        Tutorials tutorials;
        screen.AddChild(&board);
        EXPECT_EQ(board.mLocationBoard->mTutorialDone, c.done) << c.index;
        EXPECT_EQ(tutorials.seen, c.switchedOff ? std::vector<bool> { false } : std::vector<bool> {})
            << c.index;
        EXPECT_EQ(log.front(), "HUD at " + std::to_string(c.index));
    }
}

// The first location is not the game's first step when a cut-scene comes before it: the question is
// not asked there, and the tutorial is switched off.
TEST_F(Game_BoardTest, NoTutorialQuestionAfterACutSceneStep)
{
    InLevelFixture::log.Dir().Write(
        "locations/yard/Location.xml", R"(<Location><Levels><Level path="a"/></Levels></Location>)");
    InLevelFixture::log.Dir().Write("locations/GameStructure.xml",
        R"(<GameStructure><Parallax path="PX_intro"/><Location path="yard"/></GameStructure>)");
    const TestSupport::WorkingDirectory cwd(InLevelFixture::log.Dir().Str());
    VFS::MP files(true);
    // The structure is read again now that the working directory and the file system lead to the
    // files written above.
    app.ReloadGameStructure();
    // Makes sure the cut-scene was read as a step; without it the location would count as the
    // first one.
    ASSERT_EQ(app.GetGameStructure().GetSteps().size(), 2u);
    TestBoard board(log);
    // Still the first location by index, so the difference comes from the step before it.
    board.index = 0;
    ASSERT_TRUE(Init(board));
    Tutorials tutorials;
    screen.AddChild(&board);
    EXPECT_TRUE(board.mLocationBoard->mTutorialDone);
    EXPECT_EQ(tutorials.seen, std::vector<bool> { false });
}

TEST_F(Game_BoardTest, SavingPassesTheFlagOnAndAutosavesLast)
{
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    log.clear();
    // 1 saves on leaving and 0 while the game goes on.
    board.SaveGameState(1);
    board.SaveGameState(0);
    EXPECT_EQ(log, (Log { "save leaving", "save staying" }));
    EXPECT_FALSE(GetCurrentProfile().Changed) << "the profile was written after the location";
}

TEST_F(Game_BoardTest, DestructionTakesTheLocationBeforeTheHud)
{
    {
        TestBoard board(log);
        ASSERT_TRUE(Init(board));
        screen.AddChild(&board);
        // Cleared inside the scope, so what remains is written by the destructors.
        log.clear();
    }
    EXPECT_EQ(log, (Log { "location before HUD", "HUD gone" }));
}

TEST_F(Game_BoardTest, ExitFadesRunTheirActionOnce)
{
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    board.BeginExit(Game_Board::kExitContinue);
    // One hundred hundredths, one second into the fade.
    board.Advance(100.0f);
    board.BeginExit(Game_Board::kExitContinue);
    EXPECT_FLOAT_EQ(board.mExitFadeTime, 1.0f) << "the same exit again does not restart the fade";
    // Another exit replaces the request and starts its fade from 0.
    board.BeginExit(Game_Board::kExitToMainMenu);
    EXPECT_FLOAT_EQ(board.mExitFadeTime, 0.0f);
    EXPECT_EQ(board.mExitRequest, Game_Board::kExitToMainMenu);
    // Three seconds in all, well past the end of the fade, so an action that ran again each frame
    // would show up more than once.
    for (int step = 0; step < 150; ++step)
        board.Advance(2.0f);
    EXPECT_EQ(board.exits, (std::vector<int> { Game_Board::kExitToMainMenu }));
}

TEST_F(Game_BoardTest, APausedLocationFreezesTheVeils)
{
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    board.Advance(50.0f);
    EXPECT_FLOAT_EQ(board.mStartVeilTime, 0.5f);
    // Asked for before the pause, so that both veils are under way when it begins.
    board.BeginExit(Game_Board::kExitRestart);
    Location(board).paused = true;
    board.Advance(50.0f);
    EXPECT_FLOAT_EQ(board.mStartVeilTime, 0.5f);
    EXPECT_FLOAT_EQ(board.mExitFadeTime, 0.0f);
    Location(board).paused = false;
    // Five seconds in one step: the veil's time is held at its length of 2, and the exit fade ends
    // and runs its action in the same call.
    board.Advance(500.0f);
    EXPECT_FLOAT_EQ(board.mStartVeilTime, 2.0f);
    EXPECT_EQ(board.exits, (std::vector<int> { Game_Board::kExitRestart }));
}

TEST_F(Game_BoardTest, CompletingTheLocationFinishesItOnce)
{
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    board.CompleteLocation();
    EXPECT_TRUE(board.mLocationBoard->IsFinished());
    EXPECT_EQ(board.mExitRequest, Game_Board::kExitContinue);
    // One second into the fade. A second completion must not start it over, which the time checked
    // below shows.
    board.Advance(100.0f);
    board.CompleteLocation();
    EXPECT_FLOAT_EQ(board.mExitFadeTime, 1.0f);
}

TEST_F(Game_BoardTest, TheCursorChangesOnlyWhenItsChoiceDoes)
{
    TestBoard board(log);
    // Any type other than the one the board will choose, so that the first frame has to set it.
    board.cursor = 5;
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    board.Advance(2.0f);
    board.Advance(2.0f);
    // While the cursor is held the board sets none, although the type is changed to 7 behind its
    // back and the location is modal.
    board.mCursorHeld = true;
    Location(board).mModalState = 1;
    board.cursor = 7;
    board.Advance(2.0f);
    // One entry for three frames: the second frame chose the same type, and the third was held.
    EXPECT_EQ(board.cursors, (std::vector<int> { 0 }));
}

// While the tutorial question waits for its answer the HUD's buttons rest, so that the in-game
// menu cannot open over it; answered, they work again.
TEST_F(Game_BoardTest, TheHudRestsWhileTheTutorialQuestionShows)
{
    GetCurrentProfileForWrite().Progress.TutorialDone = false;
    TestBoard board(log);
    board.index = 0;
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    board.Advance(2.0f);
    // Drops what the first frame logged, so that the list starts with the question.
    log.clear();
    LocationBoard& location = Location(board);
    location.ShowTutorialCloseDialog();
    ASSERT_TRUE(location.IsTutorialCloseDialogShown());
    board.Advance(2.0f);
    board.Advance(2.0f);
    // Two frames and one entry: the buttons are told when the state changes, not each frame.
    EXPECT_EQ(log, Log { "disable buttons" });
    TutorialCloseDlg* dialog = location.GetTutorialCloseDialog();
    dialog->ButtonDepress(TutorialCloseDlg::kNo);
    // The dialog needs some frames to close. The limit of 60 ends the loop if it does not.
    for (int i = 0; i < 60 && location.IsTutorialCloseDialogShown(); ++i)
        dialog->Advance(2);
    ASSERT_FALSE(location.IsTutorialCloseDialogShown());
    board.Advance(2.0f);
    EXPECT_EQ(log, (Log { "disable buttons", "enable buttons" }));
    screen.RemoveChild(&board);
}

TEST_F(Game_BoardTest, InRuvoModeTheDiaryKeepsDialogsWaiting)
{
    // The diary needs a readable file, or it would not open and the test would show nothing.
    InLevelFixture::log.Dir().Write("locations/!Diary/Diary.xml", "<Diary/>");
    const TestSupport::WorkingDirectory cwd(InLevelFixture::log.Dir().Str());
    VFS::MP files(true);
    props.Set("Ruvo", true);
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    // The event asks whether a dialog may show now; without the open diary the answer is yes.
    EXPECT_TRUE(Tesk::EmitGlobal(GameDialog::GameEvent_IsMustShowDialog {}).answer);
    board.ToggleDiary();
    ASSERT_NE(board.mDiary, nullptr);
    EXPECT_TRUE(board.mDiary->IsShown());
    EXPECT_FALSE(Tesk::EmitGlobal(GameDialog::GameEvent_IsMustShowDialog {}).answer);
    // Closes the diary, so that the modal state set next is what keeps the level from the front.
    board.ToggleDiary();
    board.mLocationBoard->mModalState = 2;
    EXPECT_FALSE(board.IsLevelInFront());
    props.Set("Ruvo", false);
    EXPECT_TRUE(board.IsLevelInFront()) << "the property is read at each use";
}

// A diary file that is missing or damaged leaves no book to show: the diary button says so and
// the level stays in front, with no dimmed screen to be stuck behind.
TEST_F(Game_BoardTest, ADiaryWithoutItsFileIsNotOpenedAndTheButtonSaysItIsUnavailable)
{
    const TestSupport::WorkingDirectory cwd(InLevelFixture::log.Dir().Str());
    VFS::MP files(true);
    props.Set("Ruvo", true);
    // The empty string means that no file is written; the second text is broken because Pages is
    // not closed. This order matters, as a written file would stay for the next pass.
    for (const char* file : { "", "<Diary><Pages></Diary>" }) {
        SCOPED_TRACE(file);
        if (*file != '\0')
            InLevelFixture::log.Dir().Write("locations/!Diary/Diary.xml", file);
        TestBoard board(log);
        ASSERT_TRUE(Init(board));
        screen.AddChild(&board);
        // The diary object is created even so, but it is neither shown nor made a child of the
        // board.
        board.ToggleDiary();
        ASSERT_NE(board.mDiary, nullptr);
        EXPECT_FALSE(board.mDiary->IsShown());
        EXPECT_EQ(board.mDiary->mParent, nullptr);
        EXPECT_TRUE(board.IsLevelInFront());
        // Said once in the run, whichever fault came first.
        EXPECT_EQ(Reported("The diary is unavailable: locations/!Diary/Diary.xml"), 1);
        screen.RemoveChild(&board);
    }
}

TEST_F(Game_BoardTest, TooltipLinesAreSpacedAndKeptOnScreen)
{
    RecordingFont font;
    // Shifts the tooltip 10 pixels to the right of the given position, so it would start at 1010.
    props.Set("GUI_TooltipPos", Fw::TPoint<int> { 10, 0 });
    TestSupport::RecordingRender render;
    Graphics g(&render);
    DrawTooltip(g, &font, "ab\\ncdef\\nxyz", 1000.0f, 5.0f);
    ASSERT_EQ(font.Texts(), (std::vector<std::string> { "ab", "cdef", "xyz" }));
    for (std::size_t i = 0; i < 3; ++i) {
        // The widest line, "cdef", takes 40 pixels, so the three lines start together at 984.
        EXPECT_FLOAT_EQ(font.drawn[i].x, 1024.0f - 40.0f) << "kept inside by its widest line";
        // The given y of 5 is raised to 24, and the lines follow at 48 and 72.
        EXPECT_FLOAT_EQ(font.drawn[i].y, 24.0f + 24.0f * static_cast<float>(i))
            << "one line spacing down at least";
    }
    // Under the black text, a light plate from above the first line's top to below the last
    // line's bottom, five pixels round.
    ASSERT_FALSE(render.calls.empty());
    // The first call recorded lies beneath what is drawn after it, so it must be the plate.
    const TestSupport::RecordingRender::Call& plate = render.calls.front();
    // Starts with extremes the wrong way round, so the first corner replaces them all.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (std::size_t i = 0; i < plate.vertices.size(); ++i) {
        left = std::min(left, plate.Target(i).x);
        right = std::max(right, plate.Target(i).x);
        top = std::min(top, plate.Target(i).y);
        bottom = std::max(bottom, plate.Target(i).y);
        EXPECT_GE(plate.Color(i) & 0xFF, 0xC0u) << "a light plate under dark text";
    }
    EXPECT_FLOAT_EQ(left, 984.0f - 5.0f);
    EXPECT_FLOAT_EQ(right, 1024.0f + 5.0f);
    EXPECT_FLOAT_EQ(top, 24.0f - 16.0f - 5.0f);
    // Counted from the first line: two spacings of 24 to the last line, 4 below it, and the margin
    // of 5.
    EXPECT_FLOAT_EQ(bottom, 24.0f + 48.0f + 4.0f + 5.0f);
}

TEST_F(Game_BoardTest, TheBeltPackDeveloperWidgetShowsOnlyInDeveloperMode)
{
    TestBoard board(log);
    ASSERT_TRUE(Init(board));
    screen.AddChild(&board);
    // Outside developer mode the press has no effect, though the widget has been built.
    board.ToggleBeltPackDeveloperWidget();
    EXPECT_EQ(board.mBeltPackDeveloper->mParent, nullptr);
    Velk::gDeveloperMode = true;
    board.ToggleBeltPackDeveloperWidget();
    EXPECT_EQ(board.mBeltPackDeveloper->mParent, &board);
    board.ToggleBeltPackDeveloperWidget();
    EXPECT_EQ(board.mBeltPackDeveloper->mParent, nullptr);
}

// A started board in developer mode, drawing its overlays into a recording renderer.
class Game_BoardOverlayTest : public Game_BoardTest {
protected:
    // Done in SetUp because a fatal assertion cannot be used in a constructor.
    void SetUp() override
    {
        ASSERT_TRUE(Init(board));
        screen.AddChild(&board);
    }

    // A member for the sake of its initialiser: it turns developer mode on after the base fixture
    // is ready and before the board below is made. It must stay in front of board.
    bool developer = (Velk::gDeveloperMode = true);
    TestBoard board { log };
    TestSupport::RecordingRender render;
    Graphics g { &render };
};

TEST_F(Game_BoardOverlayTest, TheSecondOverlayModeShowsTheLocationHint)
{
    // The hint overlay darkens the whole screen; mode 1 draws nothing without a pointer target.
    for (int mode = 1; mode <= 2; ++mode) {
        app.CycleHideObjectsMode();
        render.calls.clear();
        board.DrawDeveloperOverlays(g);
        EXPECT_EQ(!render.calls.empty(), mode == 2) << mode;
    }
    // Two more steps lead from mode 2 back to 0 and leave the application as it was found.
    app.CycleHideObjectsMode();
    app.CycleHideObjectsMode();
    EXPECT_EQ(app.GetHideObjectsMode(), 0);
}

TEST_F(Game_BoardOverlayTest, DeveloperStatisticsFollowThePresses)
{
    board.DrawDeveloperOverlays(g);
    EXPECT_TRUE(render.calls.empty()) << "nothing switched on";
    // Holds the presses not yet handled. Each drawn frame takes one, so four of them go through
    // the kinds 1, 2, 3 and back to 0, and the fifth frame changes nothing.
    DeveloperDisplay::gSoundInfoMode = 4;
    std::vector<int> kinds;
    for (int frame = 0; frame < 5; ++frame) {
        board.DrawDeveloperOverlays(g);
        kinds.push_back(board.mSoundInfoKind);
    }
    EXPECT_EQ(kinds, (std::vector<int> { 1, 2, 3, 0, 0 })) << "one press a frame";
    render.calls.clear();
    board.DrawDeveloperOverlays(g);
    EXPECT_TRUE(render.calls.empty()) << "the backdrop goes with the last kind";
    DeveloperDisplay::gMusicInfoMode = 3;
    board.DrawDeveloperOverlays(g);
    EXPECT_EQ(DeveloperDisplay::gMusicInfoMode.load(), 0) << "three presses come back to none";
}

// The board with one belt pack holding two units of a key, and the hand of its cursor.
class Game_BoardCarryTest : public Game_BoardTest {
protected:
    Game_BoardCarryTest()
    {
        // The item table is global, so it is emptied both here and in the destructor.
        GetBeltPackItems().clear();
        BeltPackItemInfo& key = GetBeltPackItems().emplace_back();
        key.id = "key";
        key.location = "yard";
        key.node = new Tesk::BeltPackItemNode(0, {}, new Tesk::SGxNode);
        // Two items tied to game objects of the level, for the test about pointing at linked
        // items.
        for (const char* linked : { "lamp", "map" }) {
            BeltPackItemInfo& item = GetBeltPackItems().emplace_back();
            item.id = linked;
            item.location = "yard";
            item.link_game_obj = std::string("yard.") + linked;
            // The number is the item's index in the table, 1 and 2 here, after the key at 0.
            item.node = new Tesk::BeltPackItemNode(
                static_cast<int>(GetBeltPackItems().size()) - 1, {}, new Tesk::SGxNode);
        }
        // The positions are set before Init, while the HUD and the packs are still to be built
        // from them.
        props.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
        props.Set("GUI_BtnMenuPos", Fw::TPoint<int>(40, 20));
        props.Set("GUI_BtnHintPos", Fw::TPoint<int>(930, 630));
        // The last number of each entry is the units: two of the key and one of each linked item.
        // It must be in the record before the packs are set up.
        GetBeltPackLocationRecord("yard").BeltPackItems = { { 0, 0, 2 }, { 0, 1, 1 }, { 0, 2, 1 } };
        EXPECT_TRUE(Init(board));
        screen.AddChild(&board);
        board.GetBeltPackManager().SetupBeltPacks(board.GetLocationHook(), "yard");
        // Ties the pointer controller to the cursor's hand, so that a drop in the level reaches
        // the carried item.
        level.AttachToHand(&Hand());
        level.SetEnabled(true);
        Frame();
    }
    ~Game_BoardCarryTest() override
    {
        // The controller refers to the hand, which belongs to the board's cursor, so it lets go
        // before the board is destroyed.
        level.Detach();
        owned.reset(); // the packs go before the item table they read
        GetBeltPackItems().clear();
    }

    Selected_Obj& Hand() { return board.mCursor->GetSelectedObj(); }
    Tesk::BeltPackWidget& Pack() { return *board.GetBeltPackManager().GetPacks().at(0); }
    const Tesk::ItemSlot& Slot() { return Pack().GetImpl().slots.at(0); }
    // The pointer over the slot inside the pack.
    void PointAt(int slot)
    {
        // Slot positions are given on the board, while the pack expects them from its own corner.
        const Vector3 at = Pack().GetSlotPosition(slot);
        Pack().OnMouseMove(
            static_cast<int>(at.x) - Pack().GetRect().mX, static_cast<int>(at.y) - Pack().GetRect().mY);
    }
    // One frame of 10 ms: the packs, then the board.
    void Frame()
    {
        for (const auto& pack : board.GetBeltPackManager().GetPacks())
            pack->Advance(1.0f);
        board.Advance(1.0f);
    }

    // Held by pointer so that the destructor can end the board early; board must not be used after
    // that.
    std::unique_ptr<TestBoard> owned = std::make_unique<TestBoard>(log);
    TestBoard& board = *owned;
    // The pointer controller of a level with nothing on it.
    GameObj_SelectionManager level;
};

// A game object of the player's.
class PlayersObject : public Selectable {
public:
    // Can be selected at any time, so it can fill the hand in place of a belt pack unit.
    const std::string& GetName() const override { return name; }
    bool CanSelect(const SelectionPointerState&) override { return true; }
    float GetZ() override { return 1.0f; }
    std::string name = "yard.rope";
};

TEST_F(Game_BoardCarryTest, ATakenUnitGoesIntoTheHandAndAFullHandSendsItBackNextFrame)
{
    Pack().TakeSlot(0);
    Frame();
    ASSERT_NE(Hand().GetSelected(), nullptr);
    EXPECT_EQ(Hand().GetSelected()->GetName(), "BeltPack.key");
    // One of the two units is out and one remains in the slot.
    EXPECT_EQ(Slot().present, 1);
    // -1 puts back what was taken.
    Pack().TakeSlot(-1);
    Frame();
    EXPECT_EQ(Hand().GetSelected(), nullptr) << "an emptied pack hand empties the cursor's hand";
    EXPECT_EQ(Hand().MakeDrawNode(), nullptr);

    PlayersObject rope;
    // The hand is now full with something that does not come from the pack.
    ASSERT_TRUE(Hand().Select(&rope));
    log.clear();
    Pack().TakeSlot(0);
    Frame();
    EXPECT_EQ(Hand().GetSelected(), &rope) << "the hand refuses a second thing";
    EXPECT_TRUE(Pack().HasTakenItem()) << "the unit stays out for this frame";
    Frame();
    EXPECT_FALSE(Pack().HasTakenItem());
    EXPECT_EQ(Slot().present, 2);
    Frame();
    EXPECT_EQ(Hand().GetSelected(), &rope) << "the player keeps the object in the hand";
    // The buttons rest while the unit is out and work again once it is back, even though the rope
    // is still in the hand.
    EXPECT_EQ(log, (Log { "disable buttons", "enable buttons" }));
}

TEST_F(Game_BoardCarryTest, AnIdleLevelLeavesNothingToSaveAndANewUnitDoes)
{
    // Writes out what the setup changed, so the flag starts clear.
    AutosaveProfile();
    ASSERT_FALSE(GetCurrentProfile().Changed);
    // A fifth of a second without input; a frame that wrote the same pack contents back to the
    // profile would set the flag.
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    EXPECT_FALSE(GetCurrentProfile().Changed) << "an idle level leaves the profile file alone";

    GameEvent_BeltPack born;
    // Announces one more key to the pack, and this change has to reach the profile.
    born.action = GameEvent_BeltPack::born;
    born.id = "key";
    Tesk::EmitGlobal(born);
    Frame();
    EXPECT_TRUE(GetCurrentProfile().Changed);
}

TEST_F(Game_BoardCarryTest, ADropOnNothingSendsTheUnitBackAndFreesTheHand)
{
    Pack().TakeSlot(0);
    Frame();
    // A point with no object beneath it, so the drop finds nothing to apply the unit to.
    level.MouseMove(500, 300);
    EXPECT_TRUE(level.MouseUp(500, 300, 0)) << "the drop is taken";
    Frame();
    EXPECT_FALSE(Pack().HasTakenItem());
    EXPECT_EQ(Slot().present, 2);
    Frame();
    EXPECT_EQ(Hand().GetSelected(), nullptr);
    EXPECT_EQ(Hand().MakeDrawNode(), nullptr) << "no picture left at the pointer";

    // The freed hand takes the next unit.
    Pack().TakeSlot(0);
    Frame();
    ASSERT_NE(Hand().GetSelected(), nullptr);
    EXPECT_EQ(Hand().GetSelected()->GetName(), "BeltPack.key");
}

// A unit taken from the belt holds the HUD's buttons but the hint lamp: the lamp goes on filling,
// and one left click on it puts the unit back and asks for the hint. Put back, the unit frees the
// buttons again.
TEST_F(Game_BoardCarryTest, OneClickOnTheHintLampWithAUnitInTheHandPutsItBackAndAsksTheHint)
{
    Gui_Board& hud = *board.mHud;
    ASSERT_NE(hud.GetMenuButton(), nullptr);
    CFillingButton& lamp = *hud.GetHintButton();
    // Spans 900 to 960 and 600 to 660, so the click at 930, 630 hits its middle.
    lamp.SetBounds(900, 600, 60, 60);
    lamp.mNormalImage = TestSupport::MakeFilled(60, 60, 0xFF605020);
    lamp.SetFillTime(10.0f);
    // Half a second short of full. The 60 frames of 10 ms below give 0.6 s.
    lamp.SetFill(9.5f);
    Pack().TakeSlot(0);
    Frame();
    ASSERT_NE(Hand().GetSelected(), nullptr);
    EXPECT_FALSE(hud.GetMenuButton()->IsEnabled());
    EXPECT_TRUE(lamp.IsEnabled()) << "the lamp shows its charge while the unit is in the hand";
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        // The test advances the lamp itself, next to the frame of packs and board.
        lamp.Advance(1.0f);
    }
    ASSERT_TRUE(lamp.IsFull()) << "the lamp fills while the unit is in the hand";

    log.clear();
    // Goes through the screen like a real click, so the whole path from the mouse to the lamp is
    // covered.
    screen.MouseMove(930, 630);
    Frame();
    screen.MouseDown(930, 630, Fw::ClickLeft);
    screen.MouseUp(930, 630, Fw::ClickLeft);
    // The log has no "enable buttons" yet, since the buttons follow in the next frame.
    EXPECT_EQ(log, Log { "hint asked" }) << "one click gives the hint";
    // The hand is empty at once, while the pack takes its unit back with the frame below.
    EXPECT_EQ(Hand().GetSelected(), nullptr);
    Frame();
    EXPECT_FALSE(Pack().HasTakenItem()) << "the unit is back in its slot";
    EXPECT_EQ(Slot().present, 2);
    EXPECT_TRUE(hud.GetMenuButton()->IsEnabled());
}

// The HUD spans the screen, but a left press where it shows nothing belongs to the level under it:
// the carried unit stays in the hand for the level to apply. A right press drops it anywhere.
TEST_F(Game_BoardCarryTest, ALeftPressBesideTheHudKeepsTheCarriedUnitARightPressDropsIt)
{
    LocationBoard& location = *board.mLocationBoard;
    Pack().TakeSlot(0);
    Frame();
    ASSERT_NE(Hand().GetSelected(), nullptr);
    struct Case {
        int x, y, button;
        bool taken;
    };
    // The left press has to come first, because the right one empties the hand.
    const Case cases[] = {
        { 500, 300, 0, false }, // over the level, beside every HUD picture
        { 500, 300, 1, true },
    };
    for (const Case& c : cases) {
        screen.MouseMove(c.x, c.y);
        Frame();
        // The result tells whether the press was used up; false passes it on to the level.
        EXPECT_EQ(location.MouseHook(c.x, c.y, c.button, 1, HookInterface::kLevel), c.taken)
            << c.x << "," << c.y;
        EXPECT_EQ(Hand().GetSelected() == nullptr, c.taken) << c.x << "," << c.y << " button " << c.button;
    }
}

TEST_F(Game_BoardCarryTest, LinkedItemsMoveTheirObjectsAndTheLeaveComesBeforeTheEnter)
{
    Log heard;
    TestSupport::HearAll<GameEvent_HintState> hear(heard);
    std::vector<GameObjectPtr> objects;
    // The names are those the linked items carry, which is how a slot finds its object.
    for (const char* name : { "yard.lamp", "yard.map" }) {
        GameObjectInfo& info = objects.emplace_back(TestSupport::MakeObject(name, { "still" }))->GetInfo();
        // Each object announces its own name on enter and leave, so the events show which object
        // was meant and in what order.
        info.mouseEnter.mHintStates.push_back(std::string("enter ") + name);
        info.mouseLeave.mHintStates.push_back(std::string("leave ") + name);
    }
    // Drops anything sent while the objects were made.
    heard.clear();
    Pack().MouseEnter();
    PointAt(1);
    Frame();
    PointAt(2);
    Frame();
    // The lamp is left before the map is entered; the other way round, the lamp's leave could undo
    // what the map's enter has set.
    EXPECT_EQ(heard,
        (Log { "HintState enter yard.lamp", "HintState leave yard.lamp", "HintState enter yard.map" }));
}

} // namespace
