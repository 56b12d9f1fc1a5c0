/*
 * Checks how a saved LevelRecord is applied to a level built from its XML file. The fixture writes
 * the file, lets the level's settings create the objects from it, and each test fills a record and
 * passes it to PreStartCheckLinks. That call gives the saved states to the live objects in list
 * order, restores flags and queues, and tells of records that do not fit through message boxes,
 * which a fake collects. States and BadIndexReports boil the outcome down to values that are easy
 * to compare.
 */
#include "game/GAME/Level_Board.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Profile/LevelRecord.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level "cellar" with three objects: a (two states, the second hidden), b and c.
class LevelRestoreTest : public ::testing::Test {
protected:
    // The file has to be written before Init, which creates the objects from the location's
    // directory. Init is checked with EXPECT because ASSERT returns from the function and cannot
    // be used in a constructor.
    LevelRestoreTest()
    {
        SetAppTitle("Level");
        log.Dir().Write("loc/cellar/gameobjects.xml", R"(<GameObjects>
  <GameObject name="a" type="ClickObj"><Collision><CollisionRect rect="100,100,20,20"/></Collision>
    <State name="shown"/><State name="hidden" visible="false"/>
    <MouseClick><BeltPackItem id="coin" do="born"/></MouseClick></GameObject>
  <GameObject name="b" type="ClickObj"><Collision><CollisionRect rect="200,100,20,20"/></Collision>
    <State name="one"/><State name="two"/></GameObject>
  <GameObject name="c" type="ClickObj"><Collision><CollisionRect rect="300,100,20,20"/></Collision>
    <State name="one"/><State name="two"/></GameObject>
</GameObjects>)");
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        LocationLevelEntry entry { "cellar", "", true, true, false };
        EXPECT_TRUE(level.GetSettings().Init(location, entry, level.GetObjects()));
        record.Name = "cellar";
    }
    // The title is shared by the whole process, so it is cleared for the tests that follow.
    ~LevelRestoreTest() override { SetAppTitle(""); }

    // Boxes that tell of saved objects the level file does not have, or that show a developer's
    // report (a source file).
    int BadIndexReports() const
    {
        int count = 0;
        for (const auto& box : boxes.Boxes()) {
            // A box that matches both texts still counts once.
            count += box.text.find("more than the file gives the level") != std::string::npos
                    || box.text.find(".cpp") != std::string::npos
                ? 1
                : 0;
        }
        return count;
    }

    // The current state of each object in list order, counted from 0, with -1 for an object that
    // is done.
    std::vector<int> States()
    {
        std::vector<int> states;
        for (const GameObjectPtr& object : level.GetObjects()) {
            states.push_back(object->IsDone() ? -1 : object->GetCurrentState());
        }
        return states;
    }

    // Members are built from top to bottom, so the directory and the fake message box exist before
    // the app and the level, and outlive them.
    TestSupport::ScopedLog log { "LevelRestoreTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo location { 0 };
    Level_Board level { "cellar", nullptr };
    LevelRecord record;
};

TEST_F(LevelRestoreTest, ExtraRecordsAreToldOnceWithTheLevelFile)
{
    // Five records meet three objects, so 5 - 3 = 2 are left over and share one box. None of the
    // names o0 to o4 is in the file, yet the first three records still set a, b and c to state 1:
    // these are matched by position.
    for (int i = 0; i < 5; ++i) {
        GameObjectRecord saved("cellar.o" + std::to_string(i), false);
        saved.State = 1;
        record.GameObjects.push_back(saved);
    }
    level.PreStartCheckLinks(record);
    EXPECT_EQ(BadIndexReports(), 1);
    EXPECT_NE(
        boxes.Boxes().back().text.find("loc/cellar/gameobjects.xml\": the saved game holds 2 object(s) more"),
        std::string::npos)
        << boxes.Boxes().back().text;
    EXPECT_EQ(States(), (std::vector<int> { 1, 1, 1 }));
}

// A level whose own file is missing or empty is told once, with the file, as a level that cannot be
// entered; its saved objects are no developer's report each. A search level's list, still there,
// is not read: without the level's objects it would count every find as found.
TEST_F(LevelRestoreTest, ALevelWithoutItsFileIsToldOnceNotOncePerSavedObject)
{
    const struct {
        std::string name;
        bool emptied;
        bool search;
    } levels[] = { { "missing", false, false }, { "emptied", true, false }, { "shelves", false, true },
        { "yard", true, true } };
    for (const auto& [name, emptied, search] : levels) {
        SCOPED_TRACE(name);
        // Written empty in this case; otherwise the file is not created at all, which leads to the
        // other message.
        if (emptied)
            log.Dir().Write("loc/" + name + "/gameobjects.xml", "");
        if (search)
            log.Dir().Write("loc/" + name + "/ISpy.xml",
                "<GameObjects><Group name=\"SPY_PIPE\"><Object name=\"pipe\"/></Group></GameObjects>");
        // Boxes pile up over the four cases. The count is taken before the level is built, so a
        // box from the constructor and one from the restore would both be noticed.
        const std::size_t before = boxes.Boxes().size();
        Level_Board shelves(
            nullptr, location, LocationLevelEntry { name, "", false, false, search }, nullptr);
        EXPECT_FALSE(shelves.IsPlayable());
        LevelRecord saved;
        saved.Name = name;
        // Fourteen saved objects meet a level with none, the case that could bring a report for
        // every one of them.
        for (int i = 0; i < 14; ++i)
            saved.GameObjects.emplace_back(name + ".o" + std::to_string(i), false);
        shelves.PreStartCheckLinks(saved);
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        const std::string text = boxes.Boxes().back().text;
        EXPECT_NE(text.find("loc/" + name + "/gameobjects.xml"), std::string::npos) << text;
        EXPECT_NE(text.find(emptied ? "the file is empty" : "the file is missing"), std::string::npos)
            << text;
        EXPECT_NE(text.find("cannot be entered until the file is mended"), std::string::npos) << text;
        EXPECT_EQ(shelves.mISpyList, nullptr);
    }
    EXPECT_EQ(BadIndexReports(), 0);
}

TEST_F(LevelRestoreTest, DeletedAndMismatchingStatelessRecordsDoNotAdvance)
{
    GameObjectRecord a("cellar.a", false);
    a.State = 1;
    GameObjectRecord gone("cellar.gone", false);
    gone.State = GameObjectRecord::kDone;
    GameObjectRecord b("cellar.b", false);
    b.State = GameObjectRecord::kDone;
    GameObjectRecord c("cellar.c", false);
    c.State = 1;
    // a takes state 1. The deleted record and the done record of the unknown gone use up no
    // object, so b's own record marks it done (-1) and c takes state 1. Five records for three
    // objects therefore leave nothing over to report.
    record.GameObjects = { a, GameObjectRecord("cellar.deleted", true), gone, b, c };
    level.PreStartCheckLinks(record);
    EXPECT_EQ(States(), (std::vector<int> { 1, -1, 1 }));
    EXPECT_EQ(BadIndexReports(), 0);
}

TEST_F(LevelRestoreTest, TheDoneRecordOfAnObjectNotCreatedLeavesTheNextObjectAsSaved)
{
    GameObjectRecord a("cellar.a", false);
    a.State = 1;
    GameObjectRecord gone("cellar.gone", false);
    gone.State = GameObjectRecord::kDone;
    GameObjectRecord b("cellar.b", false);
    b.State = 1;
    GameObjectRecord c("cellar.c", false);
    c.State = 0;
    // If gone used up an object, b would become done and c would get b's state 1. The different
    // states for b and c make such a shift visible.
    record.GameObjects = { a, gone, b, c };
    level.PreStartCheckLinks(record);
    EXPECT_EQ(States(), (std::vector<int> { 1, 1, 0 }));
    EXPECT_EQ(BadIndexReports(), 0);
}

TEST_F(LevelRestoreTest, FlagsQueuesAndVisibility)
{
    // A level that was already started must not open its begin dialog again.
    record.started = true;
    record.CurrentPhotoName = "cellar.portrait";
    record.PSys = { 2, 5 };
    record.GE_SkipPoints.push_back({ "cellar", 1.0f });
    // Empty entries are enough, as just the number of queued containers is compared.
    record.GE_Containers.resize(2);
    GameObjectRecord a("cellar.a", false);
    a.State = 1;
    // Only a has a record; b and c get none and are not looked at.
    record.GameObjects = { a };
    level.PreStartCheckLinks(record);
    EXPECT_FALSE(level.mBeginDialogPending);
    EXPECT_EQ(level.mWantedPhoto, "cellar.portrait");
    EXPECT_EQ(level.mFinishedPSys, (std::vector<std::int32_t> { 2, 5 }));
    EXPECT_EQ(level.mPendingSkips.size(), 1u);
    EXPECT_EQ(level.mPendingContainers.size(), 2u);
    // The restored state's flags hold: its second state hides it.
    EXPECT_FALSE(level.GetObjects()[0]->mVisible);
    // State 1 is the one the level file names hidden, with visible set to false.
    EXPECT_EQ(level.GetObjects()[0]->GetCurrentState(), 1);
}

TEST_F(LevelRestoreTest, SkippedPopupAndPuzzleMode)
{
    // Both flags are set, and being skipped wins: clicks are off and there is no skip button, even
    // though the record also asks for puzzle mode with its button.
    record.PuzzleSkiped = true;
    record.PuzzleMode = true;
    record.PuzzleButtonAdded = true;
    level.Load(nullptr);
    level.PreStartCheckLinks(record);
    EXPECT_TRUE(level.mSkipped);
    EXPECT_FALSE(level.mClicksEnabled);
    EXPECT_EQ(level.GetSkipButton(), nullptr);

    // A new level, since the first one is already marked as skipped. The record changes in
    // PuzzleSkiped alone, so that flag accounts for the different outcome.
    Level_Board puzzle { "cellar", nullptr };
    puzzle.Load(nullptr);
    record.PuzzleSkiped = false;
    puzzle.PreStartCheckLinks(record);
    EXPECT_TRUE(puzzle.mPuzzleMode);
    EXPECT_TRUE(puzzle.IsSkipButtonShown()); // the buttons come back
    EXPECT_TRUE(puzzle.mClicksEnabled);
}

TEST_F(LevelRestoreTest, OnlyANormalLoadReadsVisibilityHere)
{
    // Reading the visibility places the item that a's click gives at a (the board centre before).
    for (const char* type : { "Deferred", "Normal" }) {
        Velk::AppProps props;
        props.Set("LocationLoadType", std::string(type));
        SetAppProps(&props);
        // The same level serves both rounds, so Deferred has to come first: once Normal has moved
        // the coin, it would no longer be at the centre.
        level.PreStartCheckLinks(record);
        const GameEvent_BeltPack& coin = level.GetObjects()[0]->GetInfo().mouseClick.mBeltPackItems.at(0);
        // 100 is the x of a's collision rectangle in the level file; 512 is the centre that the
        // coin keeps while visibility is not read.
        EXPECT_EQ(coin.x, std::string(type) == "Normal" ? 100.0f : 512.0f) << type;
        // props ends with this round of the loop, so the global pointer to it must be cleared
        // first.
        SetAppProps(nullptr);
    }
}

TEST_F(LevelRestoreTest, OrbRecordOfAnotherModeIsIgnored)
{
    Fw::XMLElement element;
    element.mAttributes = { { "name", "lamp" }, { "color", "0,0,0,255" } };
    level.mOrbMode = std::make_unique<OrbMode>();
    level.mOrbMode->ReadAttributes(element, "cellar", location.Directory + "cellar/");
    // The saved name is built from the level, the orb's name and Orb. Here torch does not match
    // the lamp read above, so the command is dropped and int_param stays 0.
    record.OrbMode.name = "cellar.torch.Orb";
    record.OrbMode.command = GameEvent_VisualMode::set_flags;
    record.OrbMode.int_param = 2;
    level.PreStartCheckLinks(record);
    EXPECT_EQ(level.mOrbMode->GetStateCommand(1).int_param, 0);

    // The name is all that changes, so the 2 that now arrives shows that the name alone held the
    // command back.
    record.OrbMode.name = "cellar.lamp.Orb";
    level.PreStartCheckLinks(record);
    EXPECT_EQ(level.mOrbMode->GetStateCommand(1).int_param, 2); // the window is open again
}

} // namespace
