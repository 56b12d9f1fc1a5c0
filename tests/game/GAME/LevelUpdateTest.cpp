/*
 * Tests what a level does in one update step: counting down queued skips, asking for its begin
 * dialog, running the location's tutorial timer and moving the orb. The fixture writes two small
 * levels to a temporary folder and links a stub location, a board and a cursor. Tests then build a
 * level, make it active on the stub and drive it by hand with chosen time steps. Results are read
 * from the recorded dialog events, the stub's counters and the level's own fields.
 */
#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/Game_Board.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/core/Debug.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace LevelUpdateTest {

namespace {

// A location whose pause, active level, orb and close-tutorial question the tests set.
class TestLocation : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return active; }
    bool IsPaused() const override { return paused; }
    Orb* GetOrb() const override { return orb; }
    bool IsTutorialCloseDialogShown() const override { return questionShown; }
    void ShowTutorialCloseDialog() override
    {
        // Marks the question as open, as a real dialog would be, so the level's next check sees
        // it; the counter would reveal a second request.
        questionShown = true;
        ++questions;
    }

    Level_Board* active = nullptr;
    bool paused = false;
    Orb* orb = nullptr;
    bool questionShown = false;
    int questions = 0;
};

// Listens on the global dialog generator for as long as the fixture lives and keeps the file names
// in the order they were sent. Nothing is played here.
class Dialogs : public Tesk::Subscriber<GameEvent_Dialog> {
public:
    Dialogs() { Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0); }
    ~Dialogs() override { Tesk::Subscriber<GameEvent_Dialog>::UnsubscribeAll(); }
    void OnEvent(GameEvent_Dialog& event) override
    {
        // Keeps what follows the last separator, so "farm/barn/Dialogs/dialog_begin.xml" becomes
        // "dialog_begin.xml". With no separator, npos + 1 wraps to 0 and the whole path stays.
        paths.push_back(event.path.substr(event.path.find_last_of("/\\") + 1));
    }

    std::vector<std::string> paths;
};

// Level "barn" of location "farm", whose skip reaction shows a dialog and queues another skip
// half a second later, and its popup "loft".
class LevelUpdateTest : public ::testing::Test {
protected:
    LevelUpdateTest()
    {
        SetAppTitle("Level");
        // The reaction queues a skip of the same level, so a skip that runs out leaves one dialog
        // and one new entry of 0.5 s behind.
        log.Dir().Write("farm/barn/gameobjects.xml", R"(<GameObjects></GameObjects>
<SkipPoint><Dialog path="skipped.xml"/><SkipPoint level_name="barn" delay="0.5"/></SkipPoint>)");
        // The rect is a centre and a size: 512 - 400/2 = 312 and 384 - 300/2 = 234, so the popup
        // covers (312, 234) to (712, 534).
        log.Dir().Write("farm/loft/gameobjects.xml", R"(<GameObjects rect="512,384,400,300"></GameObjects>)");
        info.Name = "farm";
        info.Directory = log.Dir().Str() + "/farm/";
        location.mBoard = &board;
        board.mCursor = &cursor;
    }
    ~LevelUpdateTest() override { SetAppTitle(""); }

    std::unique_ptr<Level_Board> Build(const LocationLevelEntry& entry)
    {
        auto level = std::make_unique<Level_Board>(&location, info, entry, nullptr);
        level->Load(nullptr);
        return level;
    }
    // Hands the update to this level alone instead of sending it through the generator. Unlike a
    // direct Update call, this path also checks that the level is the active one.
    static void Step(Level_Board& level, float dt)
    {
        Game_Update update { dt };
        level.OnEvent(update);
    }
    static std::vector<float> Delays(const Level_Board& level)
    {
        std::vector<float> delays;
        for (const GameEvent_SkipPoint& record : level.mPendingSkips) {
            delays.push_back(record.delay);
        }
        return delays;
    }

    // Members are destroyed in reverse order, so the log and its folder outlast the rest. Levels
    // are locals of the tests and go before the location, board and cursor they point to.
    TestSupport::ScopedLog log { "LevelUpdateTest" };
    MemoryImageFactories images;
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo info { 0 };
    TestLocation location;
    Game_Board board;
    Level_Cursor cursor { "farm" };
    Dialogs dialogs;
    // The third field makes a level a popup: set for loft, clear for barn.
    const LocationLevelEntry barn { "barn", "", false, false, false };
    const LocationLevelEntry loft { "loft", "", true, false, false };
};

TEST_F(LevelUpdateTest, QueuedSkipsRunOutInTheirStepAndOnesQueuedMeanwhileWaitForTheNext)
{
    std::unique_ptr<Level_Board> level = Build(barn);
    level->mPendingSkips = { { "barn", 0.5f }, { "barn", 1.0f } };
    // The first skip reaches 0 and fires; the second drops from 1.0 to 0.5. The entry queued by
    // the reaction keeps its full 0.5, because it must not lose time in the step that created it.
    level->Update(0.5f);
    EXPECT_EQ(dialogs.paths, (std::vector<std::string> { "skipped.xml" }));
    EXPECT_EQ(Delays(*level), (std::vector<float> { 0.5f, 0.5f })); // the second, and the one it queued
    level->Update(0.5f);
    // Both entries ran out this time: one earlier dialog plus two makes three, and each reaction
    // queued a replacement.
    EXPECT_EQ(dialogs.paths.size(), 3u);
    EXPECT_EQ(Delays(*level), (std::vector<float> { 0.5f, 0.5f }));
}

TEST_F(LevelUpdateTest, OnlyTheActiveLevelWorksAndAPausedLocationStopsEverything)
{
    std::unique_ptr<Level_Board> level = Build(barn);
    level->mPendingSkips = { { "barn", 1.0f } };
    Step(*level, 0.25f); // not the active level
    EXPECT_EQ(Delays(*level), (std::vector<float> { 1.0f }));
    EXPECT_TRUE(dialogs.paths.empty());

    location.active = level.get();
    location.paused = true;
    Step(*level, 0.25f);
    // Update is called directly as well, since the pause has to hold on that path too, not just
    // behind the active-level check.
    level->Update(0.25f);
    EXPECT_EQ(Delays(*level), (std::vector<float> { 1.0f }));
    EXPECT_TRUE(level->mBeginDialogPending);

    location.paused = false;
    Step(*level, 0.25f);
    // One unpaused step does both jobs: the skip falls from 1.0 to 0.75 and the begin dialog is
    // asked for.
    EXPECT_EQ(Delays(*level), (std::vector<float> { 0.75f }));
    EXPECT_EQ(dialogs.paths, (std::vector<std::string> { "dialog_begin.xml" }));
}

TEST_F(LevelUpdateTest, ABeginDialogCountsAsPlayedOnlyWhenItsFileCanPlay)
{
    struct Case {
        const char* what;
        const char* file; // null: the level has none
        bool stillPending;
    };
    const Case cases[] = {
        { "no begin dialog", nullptr, false },
        { "a speaker of no character",
            R"(<Dialog><Speaker id="x"><Text text="A" time="1"/></Speaker></Dialog>)", true },
        { "nothing to say", "<Dialog></Dialog>", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case, so that a case without one really finds none.
        std::filesystem::remove_all(log.Dir().Path() / "farm/barn/Dialogs");
        if (c.file != nullptr)
            log.Dir().Write("farm/barn/Dialogs/dialog_begin.xml", c.file);
        dialogs.paths.clear();
        std::unique_ptr<Level_Board> level = Build(barn);
        location.active = level.get();
        Step(*level, 0.25f);
        // The second step shows that a flag still pending does not make the level ask again.
        Step(*level, 0.25f);
        EXPECT_EQ(dialogs.paths, (std::vector<std::string> { "dialog_begin.xml" })) << "asked for once";
        EXPECT_EQ(level->mBeginDialogPending, c.stillPending);
    }
}

// The level looks into its begin dialog's file before asking for it; the dialog manager reads it
// again to play it. A fault of the file is written to the log once, by the read that plays it.
TEST_F(LevelUpdateTest, AFaultOfTheBeginDialogFileIsLoggedOnce)
{
    // The XML breaks off inside a tag, so both the level's look and the manager's read meet the
    // fault.
    log.Dir().Write("farm/barn/Dialogs/dialog_begin.xml",
        R"(<Dialog><Character id="a" path="a.xml"/><Speaker id="a"><Text te)");
    std::unique_ptr<Level_Board> level = Build(barn);
    location.active = level.get();
    Step(*level, 0.25f);
    ASSERT_EQ(dialogs.paths, (std::vector<std::string> { "dialog_begin.xml" }));
    // The manager takes only paths inside the game's folder.
    const TestSupport::WorkingDirectory game(log.Dir().Str());
    app.GetDialogManager().HandleDialogEvent(
        GameEvent_Dialog("farm/barn/Dialogs/dialog_begin.xml", 0.0f, false, false));
    // Log lines may still be buffered; without the flush the file could be read too early.
    Debug::FlushLog();
    const std::string content = log.Content();
    // Holds just the tail of the path, so a line from either read matches, whether its path was
    // absolute or relative. Equal first and last positions then mean a single match.
    const std::string fault = "barn/Dialogs/dialog_begin.xml\": ";
    EXPECT_NE(content.find(fault), std::string::npos) << content;
    EXPECT_EQ(content.find(fault), content.rfind(fault)) << content;
}

TEST_F(LevelUpdateTest, TheTutorialQuestionComesAfterOneAndAHalfSecondsOfTheActiveLevel)
{
    std::unique_ptr<Level_Board> level = Build(barn);
    location.active = level.get();
    Step(*level, 1.0f); // the begin dialog's step does not count
    EXPECT_EQ(location.mTutorialTimer, 0.0f);
    Step(*level, 0.5f);
    // The timer is now at 0.5 + 0.5 = 1.0, still short of 1.5. These steps are exact in binary,
    // which allows the exact comparisons below.
    Step(*level, 0.5f);
    EXPECT_EQ(location.questions, 0);
    Step(*level, 0.5f);
    EXPECT_EQ(location.questions, 1);
    Step(*level, 0.5f);
    EXPECT_EQ(location.questions, 1);
    // While the question is open the timer stands still: 1.5, not 2.0.
    EXPECT_EQ(location.mTutorialTimer, 1.5f);

    // With the question closed again, the finished tutorial is the one thing left that can hold
    // the timer.
    location.questionShown = false;
    location.mTutorialDone = true;
    Step(*level, 0.5f);
    EXPECT_EQ(location.mTutorialTimer, 1.5f);
}

TEST_F(LevelUpdateTest, TheOrbFollowsThePointerOverANormalLevelOnly)
{
    Orb orb;
    location.orb = &orb;
    Fw::WidgetManager screen(nullptr);
    std::unique_ptr<Level_Board> popup = Build(loft);
    screen.AddChild(popup.get());
    location.active = popup.get();
    // The pointer is set on the widget manager, not on the board, and both levels are stepped with
    // the same position, so the popup flag decides whether the orb moves.
    screen.mPointerX = 300;
    screen.mPointerY = 200;
    Step(*popup, 0.02f);
    ASSERT_NE(orb.GetOrbPosition(), nullptr);
    EXPECT_EQ(orb.GetOrbPosition()->position.x, 0.0f);

    std::unique_ptr<Level_Board> level = Build(barn);
    screen.AddChild(level.get());
    location.active = level.get();
    Step(*level, 0.02f);
    EXPECT_EQ(orb.GetOrbPosition()->position.x, 300.0f);
    EXPECT_EQ(orb.GetOrbPosition()->position.y, 200.0f);
    // The levels are destroyed before the manager, which was declared first, so they are taken out
    // while they still exist.
    screen.RemoveChild(level.get());
    screen.RemoveChild(popup.get());
}

} // namespace

} // namespace LevelUpdateTest
