// The location with its levels under a running game application: building (progress, finished
// levels, a stop request), starting from the saved state, moving between levels and popups, the
// delayed jumps, the transition that activates the new level and swallows clicks, and saving.
#include "game/GAME/LocationBoard.h"

#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/Dialogues/DialogManager.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/TaskList.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/FakeSoundManager.h"
#include "support/GameEventLog.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"
#include "velk/core/Threads.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Location loc: normal levels a, b and c, each followed by a popup level.
const char* const kLocationFile
    = R"(<Location><Levels><Level path="a"/><Level path="p1" popup=""/><Level path="b"/>)"
      R"(<Level path="p2" popup=""/><Level path="c"/><Level path="p3" popup=""/></Levels></Location>)";

class TestApp : public GameApp {
public:
    using GameApp::VariableUpdate;
};

class LocationBoardTest : public ::testing::Test {
protected:
    LocationBoardTest()
    {
        log.Dir().Write("locations/loc/Location.xml", kLocationFile);
        // Every level has its own file (a level without one cannot be entered).
        for (const char* level : { "a", "p1", "b", "p2", "c", "p3" })
            log.Dir().Write(std::string("locations/loc/") + level + "/gameobjects.xml", "<GameObjects/>");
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

// A location that goes leaves its levels to the application's later deletion: until then they
// reach no location.
TEST_F(LocationBoardTest, LevelsLeftForLaterDeletionForgetTheirLocation)
{
    std::unique_ptr<LocationBoard> location = Started();
    const std::vector<Level_Board*> levels = location->GetLevels();
    ASSERT_FALSE(levels.empty());
    location.reset();
    for (const Level_Board* level : levels)
        EXPECT_EQ(level->GetLocation(), nullptr) << level->GetName();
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

// A saved place whose level lacks its file: the player starts in the first level that can be
// played, no jump leads into the one without its file, and the saved place stays as it was until
// the player moves.
TEST_F(LocationBoardTest, APlaceWithoutItsFileIsNotEnteredAndStaysSaved)
{
    std::filesystem::remove(log.Dir().Path() / "locations/loc/c/gameobjects.xml");
    GetCurrentProfileForWrite().Progress.GetLocationRecord("loc").CurrentLevel = 2;
    std::unique_ptr<LocationBoard> location = Started();
    EXPECT_EQ(Current(*location), "a");
    // Told once, with the file; no box per saved object.
    std::string told;
    int levelFileBoxes = 0;
    for (const Plat::FakeMessageBox::Box& box : boxes.Boxes()) {
        if (box.text.find("gameobjects.xml") != std::string::npos) {
            told += box.text + "\n";
            ++levelFileBoxes;
        }
    }
    EXPECT_EQ(levelFileBoxes, 1) << told;
    EXPECT_NE(told.find("loc/c/gameobjects.xml\": the file is missing"), std::string::npos) << told;
    location->SaveState(false);
    EXPECT_EQ(GetCurrentProfileForWrite().Progress.GetLocationRecord("loc").CurrentLevel, 2);

    Tesk::EmitGlobal(GameEvent_JumpLevel("c", false, 0, 0, 0));
    EXPECT_EQ(Current(*location), "a") << "the level without its file is not entered";
    Tesk::EmitGlobal(GameEvent_JumpLevel("b", false, 0, 0, 0));
    EXPECT_EQ(Current(*location), "b");
    location->SaveState(false);
    EXPECT_EQ(GetCurrentProfileForWrite().Progress.GetLocationRecord("loc").CurrentLevel, 1)
        << "the player moved";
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

// A description cut short builds the levels before the cut. The saved place (the current level and
// the open popup) indexes the lists of levels, so it stays as saved, as do the records of the
// levels after the cut, and the mended file brings the player back there.
TEST_F(LocationBoardTest, ACutDescriptionKeepsTheSavedPlaceForTheMendedFile)
{
    LocationRecord& saved = GetCurrentProfileForWrite().Progress.GetLocationRecord("loc");
    saved.CurrentLevel = 2;
    saved.OpenedPopupLevel = 2;
    saved.GetLevelRecord("c").started = true;
    log.Dir().Write("locations/loc/Location.xml",
        R"(<Location><Levels><Level path="a"/><Level path="p1" popup=""/><Level path="b"/>)");
    app.ReloadGameStructure();
    {
        std::unique_ptr<LocationBoard> location = Started();
        EXPECT_EQ(location->GetLevelNames(), (std::vector<std::string> { "a", "b", "p1" }));
        EXPECT_EQ(Shown(*location), "a");
        location->JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
        location->JumpToLevel(GameEvent_JumpLevel("p1", true, 0, -1, 0));
        location->SaveState(true);
    }
    ProfileRecord record = GetCurrentProfile();
    EXPECT_EQ(record.Progress.GetLocationRecord("loc").CurrentLevel, 2);
    EXPECT_EQ(record.Progress.GetLocationRecord("loc").OpenedPopupLevel, 2);
    EXPECT_TRUE(record.Progress.GetLevelRecord("loc", "c").started);

    log.Dir().Write("locations/loc/Location.xml", kLocationFile);
    app.ReloadGameStructure();
    std::unique_ptr<LocationBoard> location = Started();
    EXPECT_EQ(Shown(*location), "c p3");
}

// The dialogs that reactions ask for, in order.
class DialogJournal : public Tesk::Subscriber<GameEvent_Dialog> {
public:
    DialogJournal() { Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0); }
    ~DialogJournal() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_Dialog& event) override
    {
        lines.push_back(event.path.substr(event.path.find_last_of("/\\") + 1));
    }
    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    std::vector<std::string> lines;
};

// Level a holds a chest that says something as it opens, and a box popup with a coin in it;
// the location has a task list of two tasks. The in-level screen owns the location, as in the game.
class LocationPlayTest : public LocationBoardTest {
protected:
    LocationPlayTest()
    {
        log.Dir().Write("locations/loc/a/gameobjects.xml", R"(<GameObjects>
  <GameObject name="chest" type="ClickObj">
    <Collision><CollisionRect rect="100,100,100,100"/></Collision>
    <State name="shut"/>
    <State name="open"><Dialog path="chest_open.xml"/></State>
  </GameObject>
  <GameObject name="coin" type="ClickObj">
    <Collision><CollisionRect rect="50,50,20,20"/></Collision>
    <State name="lying"/>
  </GameObject>
  <Container name="box" rect="400,300,200,100">
    <Object name="coin"/>
    <Open><Dialog path="box_open.xml"/></Open>
    <Close><Dialog path="box_close.xml"/></Close>
  </Container>
</GameObjects>)");
        log.Dir().Write("locations/loc/TaskList.xml",
            R"(<TaskList><Task text="find_coin" born="start"/><Task text="open_chest" born="coin"/></TaskList>)");
    }
    ~LocationPlayTest() override
    {
        if (board)
            app.GetWidgetManager()->RemoveChild(board->mLocationBoard);
    }

    // A new in-level screen with the location built and started from the profile, on the screen.
    LocationBoard& Play()
    {
        if (board)
            app.GetWidgetManager()->RemoveChild(board->mLocationBoard);
        board = std::make_unique<Game_Board>();
        board->mLocationBoard = new LocationBoard(board.get(), "loc", nullptr);
        LocationBoard& location = *board->mLocationBoard;
        location.SetBounds(0, 0, 1024, 768);
        EXPECT_TRUE(location.Start(nullptr));
        app.GetWidgetManager()->AddChild(&location);
        return location;
    }
    Level_Board& LevelA() { return *board->mLocationBoard->GetNormalLevels().front(); }
    // The chest of level a; null once the level has let go of it.
    GameObject* Chest()
    {
        const auto found = LevelA().FindGameObject("a.chest");
        return found != LevelA().GetObjects().end() ? found->get() : nullptr;
    }

    DialogJournal journal;
    std::unique_ptr<Game_Board> board;
};

TEST_F(LocationPlayTest, TheTaskListOfTheLocationIsLoadedWithIt)
{
    Play();
    const TaskList* tasks = board->GetTaskList();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->taskCount, 2);
    ASSERT_EQ(tasks->GetTasks().size(), 2u);
    EXPECT_EQ(tasks->GetTasks()[1].id, "open_chest");
}

TEST_F(LocationPlayTest, SavingClosesOpenPopupsAndARestartRunsNoActionOfTheRestoredStates)
{
    Play();
    Send(GameEvent_Container { "a.box", true, 0.0f });
    Container* box = LevelA().FindContainer("a.box");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsOpen());
    ASSERT_NE(Chest(), nullptr);
    Chest()->SetStateByName("open");
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "box_open.xml", "chest_open.xml" }));

    // The save closes the popup first: its Close reaction runs once, and the record says closed.
    journal.lines.clear();
    board->SaveGameState(1);
    EXPECT_FALSE(box->IsOpen());
    EXPECT_FALSE(LevelA().IsParentOf(box));
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "box_close.xml" }));

    // Back at the location: the chest is open again, without saying so a second time.
    journal.lines.clear();
    Play();
    ASSERT_NE(Chest(), nullptr);
    EXPECT_EQ(Chest()->GetStateText(), "[2]open");
    EXPECT_EQ(journal.Count("chest_open.xml"), 0) << "its actions ran when the player opened it";
    EXPECT_FALSE(LevelA().FindContainer("a.box")->IsOpen());

    // A state entered in play after the start runs its actions again.
    Send(GameEvent_Container { "a.box", true, 0.0f });
    EXPECT_EQ(journal.Count("box_open.xml"), 1);
}

TEST_F(LocationPlayTest, ALevelLeftWithAnOpenPopupTakesItAlongAndStopsItsHints)
{
    LocationBoard& location = Play();
    Send(GameEvent_Container { "a.box", true, 0.0f });
    Level_Board& a = LevelA();
    Container& box = *a.FindContainer("a.box");
    a.GetHint()->ShowAtTarget();
    a.GetTupac()->ShowAtTarget();

    location.JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
    EXPECT_FALSE(a.IsParentOf(&box)) << "the popup left the screen with its level";
    EXPECT_TRUE(a.GetHint()->IsIdle());
    EXPECT_TRUE(a.GetTupac()->IsIdle());
    EXPECT_EQ(journal.Count("box_close.xml"), 1);

    location.JumpToLevel(GameEvent_JumpLevel("a", false, 0, 0, 0));
    EXPECT_FALSE(box.IsOpen()) << "coming back opens nothing";
    EXPECT_EQ(journal.Count("box_open.xml"), 1);
}

// The location's own dialog texts reach the dialog manager while the location lives: a dialog
// that only they hold plays. A popup's close button ends that dialog, as its help button ends one,
// and closes the popup.
TEST_F(LocationPlayTest, ThePopupsCloseButtonEndsTheDialogThatTheLocationsTextsPlay)
{
    log.Dir().Write("localized/en/strings/Dialogs/Location_loc.str.xml",
        R"(<StringTable><String id="LOC_GREETING" text="The cove keeps its secrets."/></StringTable>)");
    log.Dir().Write("locations/loc/p1/Dialogs/greeting.xml",
        R"(<Dialog><Character id="k"/><Speaker id="k"><Text text="LOC_GREETING" time="30"/></Speaker></Dialog>)");
    LocationBoard& location = Play();
    location.JumpToLevel(GameEvent_JumpLevel("p1", true, 0, -1, 0));
    Level_Board* popup = location.GetOpenPopupLevel();
    ASSERT_NE(popup, nullptr);
    Send(GameEvent_Dialog("./locations/loc/p1/Dialogs/greeting.xml", 0, false, false));
    Run(location, 0.1f);
    const GameDialog::DialogManager& dialogs = app.GetDialogManager();
    ASSERT_EQ(dialogs.GetCurrentDialogName(), "./locations/loc/p1/Dialogs/greeting.xml");

    popup->ButtonDepress(Level_Board::kCloseButtonId);
    EXPECT_FALSE(dialogs.HasDialog(true));
    EXPECT_FALSE(location.IsPopupOpen());

    board.reset();
    EXPECT_EQ(dialogs.GetStringTable(), nullptr) << "the texts go with their location";
}

// A HUD whose hint button writes down when it is suspended and resumed.
class SuspendRecordingHud : public Gui_Board {
public:
    void SuspendHint(bool suspend) override
    {
        suspends.push_back(suspend);
        Gui_Board::SuspendHint(suspend);
    }

    std::vector<bool> suspends;
};

// The in-level screen's HUD and hand, taken back before the screen goes.
class LocationHudTest : public LocationPlayTest {
protected:
    ~LocationHudTest() override
    {
        if (board) {
            board->mHud = nullptr;
            board->mCursor = nullptr;
        }
    }
    LocationBoard& PlayWithHud()
    {
        LocationBoard& location = Play();
        board->mHud = &hud;
        board->mCursor = &cursor;
        return location;
    }

    SuspendRecordingHud hud;
    Level_Cursor cursor { "loc" };
};

// The hint meter rests while a popup level is open: opening, moving between popups, closing and
// a jump away from an open popup tell the HUD.
TEST_F(LocationHudTest, TheHintButtonRestsWhileAPopupLevelIsOpen)
{
    LocationBoard& location = PlayWithHud();
    location.JumpToLevel(GameEvent_JumpLevel("p1", true, 0, -1, 0));
    location.SwitchPopupLevel(1);
    location.SwitchPopupLevel(0);
    EXPECT_EQ(hud.suspends, (std::vector<bool> { true, true, false }));

    hud.suspends.clear();
    location.JumpToLevel(GameEvent_JumpLevel("p1", true, 0, -1, 0));
    location.JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
    EXPECT_FALSE(location.IsPopupOpen());
    EXPECT_EQ(hud.suspends, (std::vector<bool> { true, false }));
}

// Only the belt packs are kept from hovering, and only while the current level's lens is shown
// or the hand carries something.
TEST_F(LocationHudTest, TheBeltPacksDoNotHoverUnderTheLensOrWithAFullHand)
{
    log.Dir().Write("locations/loc/b/gameobjects.xml", R"(<GameObjects>
  <GameObject name="shell" type="ClickObj">
    <Collision><CollisionRect rect="10,10,20,20"/></Collision>
    <State name="lying"/>
  </GameObject>
</GameObjects>
<VisualMode name="lens"/>)");
    LocationBoard& location = PlayWithHud();
    const Fw::Widget* packs = &board->GetBeltPackManager();
    EXPECT_FALSE(location.IsHoverBlocked(packs));
    location.JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
    Level_Board& b = *location.GetCurrentLevel();
    ASSERT_NE(b.mVisualMode, nullptr);
    const auto showLens = [&b](bool shown) {
        GameEvent_VisualMode record;
        record.name = "b.lens";
        record.command = GameEvent_VisualMode::set_flags;
        record.int_param = shown ? 1 : 0;
        b.mVisualMode->OnVisualMode(record);
    };
    EXPECT_FALSE(location.IsHoverBlocked(packs));
    showLens(true);
    EXPECT_TRUE(location.IsHoverBlocked(packs));
    EXPECT_FALSE(location.IsHoverBlocked(&hud)) << "other widgets hover";
    showLens(false);
    EXPECT_FALSE(location.IsHoverBlocked(packs));

    Selected_Obj& hand = cursor.GetSelectedObj();
    ASSERT_TRUE(hand.Select(dynamic_cast<GameObjectPro*>(b.FindGameObject("b.shell")->get())));
    EXPECT_TRUE(location.IsHoverBlocked(packs));
    EXPECT_FALSE(location.IsHoverBlocked(&hud));
    hand.Deselect();
    EXPECT_FALSE(location.IsHoverBlocked(packs));
}

// With something in the hand, a click over the HUD puts it back; the left release of a HUD button
// (the hint, the menu) then still does its work, any other click is taken.
TEST_F(LocationHudTest, AHudButtonReleasedWithAFullHandPutsTheThingBackAndActs)
{
    log.Dir().Write("locations/loc/b/gameobjects.xml", R"(<GameObjects>
  <GameObject name="net" type="CaptureObj">
    <Collision><CollisionRect rect="10,10,20,20"/></Collision>
    <State name="hanging"/>
  </GameObject>
</GameObjects>)");
    LocationBoard& location = PlayWithHud();
    location.JumpToLevel(GameEvent_JumpLevel("b", false, 0, 0, 0));
    Run(location, 1.5f); // past the way's transition
    Selectable* net
        = dynamic_cast<GameObjectPro*>(location.GetCurrentLevel()->FindGameObject("b.net")->get());
    Selected_Obj& hand = cursor.GetSelectedObj();
    hud.Pauseable::Pause(true); // the HUD then answers for every point of the screen
    const struct {
        int button;
        int source;
        bool taken;
    } cases[] = {
        { 0, HookInterface::kHudButtons, false },
        { 1, HookInterface::kHudButtons, true },
        { 0, HookInterface::kHud, true },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(hand.Select(net));
        EXPECT_EQ(location.MouseHook(900, 600, c.button, 1, c.source), c.taken)
            << "button " << c.button << " from " << c.source;
        EXPECT_EQ(hand.GetSelected(), nullptr) << "the net is put back";
    }
    hud.Pauseable::Pause(false);
}

// The camera's notice: a level that comes to want a photo lights the HUD's photo button, and the
// player who takes that photo with the button puts the notice out. Once the photo has been shown,
// the level runs its reaction to it.
TEST_F(LocationHudTest, TakingTheWantedPhotoPutsOutTheCamerasNotice)
{
    log.Dir().Write("locations/loc/a/gameobjects.xml", R"(<GameObjects>
  <GameObject name="chest" type="ClickObj">
    <Collision><CollisionRect rect="100,100,100,100"/></Collision>
    <State name="shut"/>
    <State name="open"><SetPhoto name="portrait.png"/></State>
  </GameObject>
</GameObjects>
<Photos><Photo name="portrait.png" path="photos/portrait.png"><Dialog path="portrait_taken.xml"/></Photo></Photos>)");
    log.Dir().Write("locations/!Photo/photos/portrait.png", TestSupport::SolidPngBytes(40, 30, 0xFF806040));
    const MemoryImageFactories images;
    TestSupport::Log heard;
    const TestSupport::Hear<GameEvent_Button> buttons(heard);
    LocationBoard& location = PlayWithHud();
    Gui_Board photoHud(board.get());
    board->mHud = &photoHud;
    heard.clear();

    ASSERT_NE(Chest(), nullptr);
    Chest()->SetStateByName("open");
    EXPECT_EQ(heard, TestSupport::Log { "Button photo need" });
    EXPECT_EQ(location.GetCurrentLevel()->GetWantedPhoto(), "portrait.png");

    photoHud.OnGuiButton("photo");
    EXPECT_EQ(heard, (TestSupport::Log { "Button photo need", "Button photo no_need" }));
    EXPECT_EQ(location.GetCamera().GetState(), PhotoCamera::kFlash) << "the prepared photo is taken";
    EXPECT_TRUE(location.GetCamera().HasPhoto("portrait.png"));

    Run(location, 3.5f);
    EXPECT_EQ(journal.Count("portrait_taken.xml"), 1);
    EXPECT_EQ(location.GetCurrentLevel()->GetWantedPhoto(), "");
    board->mHud = &hud;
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

namespace {

// Levels a and c each with one object, a with an ambient track; sound files under ./sounds/ played
// by fake voices, ambient tracks updated by the test as the application would.
class LocationSoundsTest : public LocationBoardTest {
protected:
    LocationSoundsTest()
    {
        for (const char* level : { "a", "c" }) {
            log.Dir().Write(std::string("locations/loc/") + level + "/gameobjects.xml",
                R"(<GameObjects><GameObject name="thing" type="ClickObj"><Collision><CollisionRect rect="100,100,20,20"/></Collision><State name="s"/></GameObject></GameObjects>)");
        }
        log.Dir().Write("locations/loc/a/AmbientTrack.amb.xml",
            R"(<AmbientTrack path="../../../sounds/"><Ambient path="wind" interval="0, 0"/></AmbientTrack>)");
        for (const char* sound : { "surf", "gulls", "creak", "wind" })
            log.Dir().Write(std::string("sounds/") + sound + ".ogg", "fake");
        Tesk::AmbientSoundManager::SetInstance(&ambient);
    }
    ~LocationSoundsTest() override { Tesk::AmbientSoundManager::SetInstance(nullptr); }

    static Level_Board& Level(const LocationBoard& location, const std::string& name)
    {
        for (Level_Board* level : location.GetNormalLevels()) {
            if (level->GetName() == name)
                return *level;
        }
        throw std::runtime_error("no level " + name);
    }
    static Sound_GameObject& Sounds(const LocationBoard& location, const std::string& name)
    {
        return Level(location, name).GetObjects().front()->GetSounds();
    }
    // The object plays the file looped at that volume while its level is shown.
    static void Loop(Sound_GameObject& sounds, const char* path, float volume)
    {
        ObjectSoundInfo sound(path);
        sound.looped = true;
        sound.volume = { volume, -1.0f, volume };
        sounds.LoadSound(path);
        sounds.ExecuteSound(sound, false);
    }
    static Fw::SoundInstance* Voice(Sound_GameObject& sounds, const std::string& path)
    {
        for (const SoundContPtr& sound : sounds.GetPlaying()) {
            if (sound->mPath == path)
                return sound->GetInstance();
        }
        return nullptr;
    }
    // Location and ambient tracks for that many seconds.
    void RunWithTracks(LocationBoard& location, float seconds)
    {
        for (float t = 0; t < seconds - 0.001f; t += 0.1f) {
            ambient.UpdateAll(0.1f);
            location.Advance(10);
        }
    }

    TestSupport::FakeSoundManager sounds;
    Tesk::AmbientSoundManager ambient { &sounds };
};

TEST_F(LocationSoundsTest, AJumpCarriesTheSoundsBothLevelsPlayAndFadesTheOthers)
{
    std::unique_ptr<LocationBoard> location = Build();
    app.GetWidgetManager()->AddChild(location.get());
    Loop(Sounds(*location, "a"), "surf", 0.8f);
    Loop(Sounds(*location, "a"), "gulls", 0.6f);
    Loop(Sounds(*location, "c"), "surf", 0.4f);
    Loop(Sounds(*location, "c"), "creak", 1.0f);
    ASSERT_TRUE(location->Start(nullptr));
    Fw::SoundInstance* surf = Voice(Sounds(*location, "a"), "surf");
    Fw::SoundInstance* gulls = Voice(Sounds(*location, "a"), "gulls");
    ASSERT_NE(surf, nullptr) << "the shown level plays its looped sounds";
    ASSERT_NE(gulls, nullptr);
    EXPECT_EQ(Voice(Sounds(*location, "c"), "creak"), nullptr) << "a hidden level is silent";

    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 1.0f, 0));
    EXPECT_TRUE(Sounds(*location, "a").GetPlaying().empty()) << "the old level's loops are handed over";
    ASSERT_NE(Voice(Sounds(*location, "c"), "creak"), nullptr) << "the new level's own loop starts";
    EXPECT_EQ(Voice(Sounds(*location, "c"), "surf"), nullptr) << "the carried surf is not started twice";
    Run(*location, 0.5f);
    EXPECT_FLOAT_EQ(surf->GetVolume(), 0.6f) << "half-way from 0.8 to 0.4";
    EXPECT_FLOAT_EQ(gulls->GetVolume(), 0.3f) << "half-way to silence";

    Run(*location, 0.7f);
    ASSERT_FALSE(location->GetTransition().IsRunning());
    EXPECT_EQ(Voice(Sounds(*location, "c"), "surf"), surf) << "the same voice goes on in the new level";
    EXPECT_TRUE(surf->IsPlaying());
    EXPECT_FLOAT_EQ(surf->GetVolume(), 0.4f);
    EXPECT_FALSE(gulls->IsPlaying());
    EXPECT_TRUE(location->GetTransition().GetHandOvers().empty());

    // A jump back while the next transition still runs finishes the hand-over of the first.
    location->JumpToLevel(GameEvent_JumpLevel("a", false, 0, 1.0f, 0));
    Run(*location, 0.3f);
    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 1.0f, 0));
    Run(*location, 1.2f);
    EXPECT_EQ(Voice(Sounds(*location, "c"), "surf"), surf);
    EXPECT_TRUE(surf->IsPlaying());
    EXPECT_EQ(Sounds(*location, "c").GetPlaying().size(), 2u) << "surf and creak, once each";

    // A developer step has no transition: the loops of the level left stop at once.
    location->StepLevel(false);
    EXPECT_EQ(Voice(Sounds(*location, "c"), "surf"), nullptr);
    EXPECT_EQ(Voice(Sounds(*location, "c"), "creak"), nullptr);
}

// The loading thread reads the track while the main thread updates the tracks it has.
TEST_F(LocationSoundsTest, ALevelBuiltOnTheLoadingThreadBringsItsTrack)
{
    app.JumpToLocation("loc", "a");
    for (int i = 0; i < 10000 && app.GetLocationLoadingScreen(); ++i) {
        ambient.UpdateAll(0.02f);
        app.VariableUpdate(2.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(app.GetGameBoard(), nullptr);
    const LocationBoard& location = *app.GetGameBoard()->mLocationBoard;
    ASSERT_EQ(Current(location), "a");
    Tesk::TheAmbientTrack* track = Level(location, "a").GetAmbientTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->IsFadingOut()) << "the shown level's track fades in";
    ambient.UpdateAll(0.1f);
    EXPECT_GT(track->GetVolume(), 0.0f);

    // The in-level screen's exit silences the level at once.
    app.GetGameBoard()->BeginExit(Game_Board::kExitToMainMenu);
    EXPECT_TRUE(track->IsStopped());
    EXPECT_EQ(track->GetPlayingCount(), 0);
}

TEST_F(LocationSoundsTest, LeavingTheLocationInATransitionSilencesWhatFadesOut)
{
    std::unique_ptr<LocationBoard> location = Build();
    app.GetWidgetManager()->AddChild(location.get());
    Loop(Sounds(*location, "a"), "gulls", 0.6f);
    ASSERT_TRUE(location->Start(nullptr));
    Fw::SoundInstance* gulls = Voice(Sounds(*location, "a"), "gulls");
    ASSERT_NE(gulls, nullptr);
    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 1.0f, 0));
    Run(*location, 0.3f);
    app.GetWidgetManager()->RemoveChild(location.get());
    location.reset();
    EXPECT_FALSE(gulls->IsPlaying()) << "a looped voice would play on for ever";
}

TEST_F(LocationSoundsTest, TheAmbientTrackFollowsItsLevelAndHoldsBackItsRelease)
{
    std::unique_ptr<LocationBoard> location = Build();
    app.GetWidgetManager()->AddChild(location.get());
    ASSERT_TRUE(location->Start(nullptr));
    Tesk::TheAmbientTrack* track = Level(*location, "a").GetAmbientTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(Level(*location, "c").GetAmbientTrack(), nullptr) << "no file, no track";
    RunWithTracks(*location, 1.1f);
    EXPECT_FLOAT_EQ(track->GetVolume(), 1.0f) << "faded in over the transition time";
    EXPECT_EQ(track->GetPlayingCount(), 1);

    // The level destroys itself and the player moves on later: it goes once it is left and its
    // track has faded out.
    Send(GameEvent_Destroy { "a", false });
    RunWithTracks(*location, 0.2f);
    EXPECT_EQ(Current(*location), "a") << "kept while shown";
    location->JumpToLevel(GameEvent_JumpLevel("c", false, 0, 0.2f, 0));
    RunWithTracks(*location, 0.7f);
    EXPECT_FALSE(location->GetTransition().IsRunning());
    EXPECT_TRUE(track->IsFadingOut());
    EXPECT_EQ(location->GetNormalLevels().size(), 3u) << "kept while its track fades";
    RunWithTracks(*location, 0.5f);
    EXPECT_EQ(location->GetLevelNames(), std::vector<std::string>({ "b", "c", "p1", "p2", "p3" }));
    EXPECT_EQ(Current(*location), "c") << "the index moved down with the level before it";
    EXPECT_TRUE(GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "a").completed);
}

} // namespace
