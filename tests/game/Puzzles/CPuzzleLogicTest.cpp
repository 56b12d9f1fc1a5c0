#include "game/Puzzles/CPuzzleLogic.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Four cells a, b, c, d of level "hall" (location "loc") on a 2 x 2 grid, each a click object with
// only its unnamed default state; "lamp" is an ordinary object their Places talk to. The grid's level
// positions are 100 apart; a and b start on each other's solved positions.
const char* const kObjects = R"(<GameObjects>
  <GameObject name="a" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision></GameObject>
  <GameObject name="b" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision></GameObject>
  <GameObject name="c" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision></GameObject>
  <GameObject name="d" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision></GameObject>
  <GameObject name="lamp" type="ClickObj"><Collision><CollisionRect rect="500,500,40,40"/></Collision>
    <State name="off"/><State name="on"/></GameObject>
</GameObjects>)";

std::string Puzzle(const std::string& head, const std::string& cells)
{
    return "<PuzzleStruct " + head + ">\n" + cells + R"(
  <Grid>
    <Cell CellPos="1,1" LevelPos="100,100"/><Cell CellPos="1,2" LevelPos="200,100"/>
    <Cell CellPos="2,1" LevelPos="100,200"/><Cell CellPos="2,2" LevelPos="200,200"/>
  </Grid>
</PuzzleStruct>)";
}

const char* const kHead = R"(Type="WithRearrange" GridSize="2,2")";
const char* const kCells = R"(
  <Cell Name="a"><Grid GridPos="1,2"/><Right GridPos="1,1"/>
    <Place GridPos="1,1"><SetState obj_name="lamp" state_name="on"/><SetState obj_name="other.lamp" state_name="on"/></Place>
  </Cell>
  <Cell Name="b"><Grid GridPos="1,1"/><Right GridPos="1,2"/></Cell>
  <Cell Name="c"><Grid GridPos="2,1"/><Right GridPos="2,1"/></Cell>
  <Cell Name="d"><Grid GridPos="2,2"/><Right GridPos="2,2"/></Cell>)";

class CPuzzleLogicTest : public ::testing::Test {
protected:
    CPuzzleLogicTest()
    {
        SetAppTitle("Puzzle");
        log.Dir().Write("loc/hall/gameobjects.xml", kObjects);
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        profiles = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        GetProfileManager()->CreateProfile("Ann", true);
    }
    ~CPuzzleLogicTest() override
    {
        level.reset();
        SetAppTitle("");
    }

    // The puzzle file as reports name it.
    std::string File() const { return log.Dir().Str() + "/loc/hall/Puzzle.xml"; }

    // The level built and started with this Puzzle.xml, as its location starts it.
    CPuzzleLogic* Start(const std::string& puzzle)
    {
        log.Dir().Write("loc/hall/Puzzle.xml", puzzle);
        level.reset();
        const LocationLevelEntry entry { "hall", "", false, true, false };
        level = std::make_unique<Level_Board>(nullptr, location, entry, nullptr);
        level->PreStartCheckLinks(Record());
        return level->mPuzzle.get();
    }
    CPuzzleLogic& Started(const std::string& file = Puzzle(kHead, kCells))
    {
        CPuzzleLogic* puzzle = Start(file);
        if (puzzle == nullptr) {
            throw std::runtime_error("no puzzle");
        }
        return *puzzle;
    }

    static LevelRecord& Record()
    {
        return GetCurrentProfileForWrite().Progress.GetLevelRecord("loc", "hall");
    }

    GameObjectPro& Object(const std::string& name)
    {
        return dynamic_cast<GameObjectPro&>(**level->FindGameObject("hall." + name));
    }
    std::string StateOf(const std::string& name)
    {
        GameObjectPro& object = Object(name);
        return object.GetInfo().states[static_cast<std::size_t>(object.GetCurrentState())]->name;
    }
    // The player's click on a cell: the object's own click reaction.
    void Click(const std::string& name) { Object(name).RunMouseClick(); }
    // The cells' current grid positions as "x,y", in cell order.
    static std::vector<std::string> Positions(const CPuzzleLogic& puzzle)
    {
        std::vector<std::string> out;
        for (const PuzzleCell& cell : puzzle.GetCells()) {
            out.push_back(std::to_string(cell.Current().x) + "," + std::to_string(cell.Current().y));
        }
        return out;
    }
    // Updates until the two picked cells have landed (at most 200 steps of 20 ms).
    static void Land(CPuzzleLogic& puzzle)
    {
        for (int i = 0; i < 200 && puzzle.GetSelection().size() == 2; ++i) {
            puzzle.Update(0.02f);
        }
    }
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // True when one report (from the first'th on) holds every part.
    bool Reported(const std::vector<std::string>& parts, std::size_t first = 0) const
    {
        const std::vector<std::string> texts = Reports();
        for (std::size_t i = first; i < texts.size(); ++i) {
            const std::string& text = texts[i];
            bool all = true;
            for (const std::string& part : parts) {
                all = all && text.find(part) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

    TestSupport::ScopedLog log { "CPuzzleLogicTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    LocationInfo location { 0 };
    std::unique_ptr<ProfileManagerHolder> profiles;
    std::unique_ptr<Level_Board> level;
};

TEST_F(CPuzzleLogicTest, TheFileGivesTypeGridAndCells)
{
    CPuzzleLogic& puzzle = Started(Puzzle(
        R"(Type="TagAlternative" GridSize="2,2" FlyVelocity="250" ShiftOnZ="5" SwapPuzzleObjectsSound="swap.ogg")",
        kCells));
    EXPECT_EQ(puzzle.GetType(), CPuzzleLogic::kTagAlternative);
    EXPECT_EQ(puzzle.GetGridSize(), (SCellPos { 2, 2 }));
    EXPECT_FLOAT_EQ(puzzle.GetFlyVelocity(), 250.0f);
    EXPECT_FLOAT_EQ(puzzle.GetShiftOnZ(), 5.0f);
    ASSERT_EQ(puzzle.GetCells().size(), 4u);
    const PuzzleCell& a = puzzle.GetCells()[0];
    EXPECT_EQ(a.name, "hall.a");
    EXPECT_EQ(a.object, &Object("a"));
    EXPECT_EQ(a.right, (SCellPos { 0, 0 }));
    EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,1", "0,0", "1,0", "1,1" }));
    // Names without a level are the level's; others stay as written.
    ASSERT_EQ(a.places.size(), 1u);
    const GameObjectState& place = *a.places.at({ 1, 1 });
    ASSERT_EQ(place.mSetStates.size(), 2u);
    EXPECT_EQ(place.mSetStates[0].obj_name, "hall.lamp");
    EXPECT_EQ(place.mSetStates[1].obj_name, "other.lamp");
    // The cells stand where the grid puts them.
    EXPECT_FLOAT_EQ(Object("a").GetPos().x, 200.0f);
    EXPECT_FLOAT_EQ(Object("a").GetPos().y, 100.0f);
    EXPECT_FLOAT_EQ(Object("c").GetPos().y, 200.0f);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CPuzzleLogicTest, GridIndexChecksEachCoordinate)
{
    CPuzzleLogic& puzzle = Started(Puzzle(R"(Type="WithRearrange" GridSize="3,4")", ""));
    const struct {
        SCellPos pos;
        int index;
    } cases[] = {
        { { 0, 0 }, 0 },
        { { 1, 0 }, 4 }, // CellPos 2,1
        { { 2, 3 }, 11 },
        { { 0, 4 }, -1 }, // CellPos 1,5: its column is outside, not the next row
        { { 3, 0 }, -1 },
        { { -1, 2 }, -1 },
        { { 1, -1 }, -1 },
        { { -2, 5 }, -1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(puzzle.GridIndex(c.pos), c.index) << c.pos.x << "," << c.pos.y;
    }
}

TEST_F(CPuzzleLogicTest, BadFilesAreReportedNamingTheFile)
{
    const struct {
        const char* head;
        const char* what;
        bool loads;
    } cases[] = {
        { R"(Type="WithRearrange" GridSize="0,0")", "GridSize 0,0", false },
        { R"(Type="WithRearrange" GridSize="1000,1000")", "GridSize 1000,1000", false },
        { R"(Type="WithRearrange" GridSize="3")", "GridSize '3'", false },
        { R"(Type="WithRearrange")", "GridSize ''", false },
        { R"(Type="WithRearrange" GridSize="2,x")", "GridSize '2,x'", false },
        { R"(Type="WithRearrange" GridSize="2,2" FlyVelocity="0")", "FlyVelocity 0", true },
        { R"(Type="WithRearrange" GridSize="2,2" FlyVelocity="-40")", "FlyVelocity -40", true },
        { R"(Type="WithRearange" GridSize="2,2")", "Type 'WithRearange'", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::size_t before = Reports().size();
        CPuzzleLogic* puzzle = Start(Puzzle(c.head, kCells));
        EXPECT_EQ(puzzle != nullptr, c.loads);
        EXPECT_TRUE(Reported({ File(), c.what }, before)) << ::testing::PrintToString(Reports());
        if (puzzle != nullptr) {
            EXPECT_FLOAT_EQ(puzzle->GetFlyVelocity(), 500.0f);
        }
    }
}

TEST_F(CPuzzleLogicTest, BadCellsAreReportedAndLeftOut)
{
    CPuzzleLogic& puzzle = Started(Puzzle(kHead, R"(
  <Cell Name="a"><Grid GridPos="1"/><Right GridPos="1,1"/></Cell>
  <Cell Name="ghost"><Grid GridPos="2,1"/><Right GridPos="2,1"/></Cell>
  <Cell Name="b"><Grid GridPos="1,2"/><Right GridPos=""/></Cell>
  <Grid><Cell CellPos="3,1" LevelPos="1,1"/><Cell CellPos="1,1" LevelPos="5"/></Grid>)"));
    EXPECT_TRUE(Reported({ File(), "GridPos '1'" }));
    EXPECT_TRUE(Reported({ File(), "GridPos ''" }));
    EXPECT_TRUE(Reported({ File(), "CellPos 3,1" }));
    EXPECT_TRUE(Reported({ File(), "LevelPos '5'" }));
    EXPECT_TRUE(Reported({ File(), "'hall.ghost'", "no game object" }));
    EXPECT_TRUE(Reported({ File(), "'hall.a'", "no Grid position" }));
    ASSERT_EQ(puzzle.GetCells().size(), 3u);
    EXPECT_TRUE(puzzle.GetCells()[0].Current().IsNone());
    EXPECT_EQ(puzzle.GetCells()[1].object, nullptr);
    EXPECT_TRUE(puzzle.GetCells()[2].right.IsNone());
    // Play, solving and saving pass the bad cells by.
    Click("a");
    Click("b");
    EXPECT_EQ(puzzle.GetSelection(), (std::vector<int> { 2 })); // a, on no position, swaps with nothing
    for (int i = 0; i < 10; ++i) {
        puzzle.Update(0.02f);
    }
    level->SaveLevelState(false);
    EXPECT_TRUE(Record().PuzzleLogic.empty());
}

TEST_F(CPuzzleLogicTest, PlacesAreKeyedByThePairAndADuplicateIsReported)
{
    CPuzzleLogic& puzzle = Started(Puzzle(R"(Type="WithRearrange" GridSize="12,12")", R"(
  <Cell Name="a"><Grid GridPos="1,1"/><Right GridPos="1,1"/>
    <Place GridPos="1,12"><TaskList id="first"/></Place>
    <Place GridPos="11,2"><TaskList id="second"/></Place>
    <Place GridPos="1,12"><TaskList id="again"/></Place>
  </Cell>)"));
    const PuzzleCell& a = puzzle.GetCells()[0];
    ASSERT_EQ(a.places.size(), 2u);
    ASSERT_EQ(a.places.at({ 1, 12 })->mTaskLists.size(), 2u); // the repeated Place's actions join the first
    EXPECT_EQ(a.places.at({ 1, 12 })->mTaskLists[1].task, "again");
    ASSERT_EQ(a.places.at({ 11, 2 })->mTaskLists.size(), 1u);
    EXPECT_EQ(a.places.at({ 11, 2 })->mTaskLists[0].task, "second");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported({ File(), "Cell 'hall.a'", "GridPos 1,12" }));
    EXPECT_FALSE(app.IsStartUpFailed()); // the game goes on
}

TEST_F(CPuzzleLogicTest, BindingGivesTheSixStatesAndTheClick)
{
    log.Dir().Write("loc/hall/gameobjects.xml", R"(<GameObjects>
  <GameObject name="a" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision></GameObject>
  <GameObject name="own" type="ClickObj"><Collision><CollisionRect rect="0,0,40,40"/></Collision>
    <State name="Select" visible="false"/><State name="idle"/></GameObject>
</GameObjects>)");
    Started(Puzzle(kHead, R"(<Cell Name="a"><Grid GridPos="1,1"/><Right GridPos="1,1"/></Cell>
  <Cell Name="own"><Grid GridPos="1,2"/><Right GridPos="1,2"/></Cell>)"));
    const auto describe = [](const GameObjectInfo& info) {
        std::vector<std::string> out;
        for (const GameObjectStatePtr& state : info.states) {
            std::string text = state->name + (state->enable ? " e" : "") + (state->right ? " r" : "")
                + (state->visible ? "" : " hidden") + (state->enable_to_hint ? " h" : "");
            for (const AnimationAction& action : state->mAnimations) {
                text += " " + action.id + "@" + std::to_string(static_cast<int>(action.play_rate))
                    + action.state;
            }
            out.push_back(text);
        }
        return out;
    };
    GameObjectInfo& a = Object("a").GetInfo();
    EXPECT_EQ(describe(a),
        (std::vector<std::string> { "Deselect e Select@-1play", "Disabled", "Reserved1",
            "Select e Select@1play", "Right r", "Reserved2" }));
    ASSERT_EQ(a.mouseClick.mSetStates.size(), 1u);
    EXPECT_EQ(a.mouseClick.mSetStates[0].obj_name, "hall.a");
    EXPECT_EQ(a.mouseClick.mSetStates[0].offset, 3);
    EXPECT_TRUE(a.mouseClick.mSetStates[0].state_name.empty());
    // Its own Select stays; the animations go to whatever state is last at each step.
    EXPECT_EQ(describe(Object("own").GetInfo()),
        (std::vector<std::string> { "Deselect e", "Disabled", "Reserved1", "Select e hidden", "Right r",
            "Reserved2", "idle e Select@-1play Select@1play" }));
}

TEST_F(CPuzzleLogicTest, PositionsAreSavedSwappedAndRestored)
{
    {
        CPuzzleLogic& puzzle = Started();
        // Untouched, the puzzle saves nothing.
        level->SaveLevelState(false);
        EXPECT_TRUE(Record().PuzzleLogic.empty());
        Click("c");
        Click("d");
        Land(puzzle);
        EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,1", "0,0", "1,1", "1,0" }));
        level->SaveLevelState(false);
        level->SaveLevelState(false); // written afresh, not appended
        EXPECT_EQ(
            Record().PuzzleLogic, (std::vector<VFS::GridPoint> { { 1, 0 }, { 0, 0 }, { 1, 1 }, { 0, 1 } }));
    }
    CPuzzleLogic& puzzle = Started();
    EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,1", "0,0", "1,1", "1,0" }));
    EXPECT_TRUE(puzzle.IsChanged());
    EXPECT_FLOAT_EQ(Object("d").GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(Object("d").GetPos().y, 200.0f);
}

// A saved list that does not fit the file (a cell more or less, a position off the grid) is used
// as far as it fits, unless that piles two cells on one position and leaves the puzzle unsolvable:
// then the cells start where the file puts them. Either way it is reported and stays in the record,
// swaps or not, for the day the file fits it again.
TEST_F(CPuzzleLogicTest, ASavedListThatDoesNotFitIsUsedAsFarAsItFitsAndKept)
{
    const std::vector<std::string> fromTheFile { "0,1", "0,0", "1,0", "1,1" };
    const struct {
        const char* what;
        std::vector<VFS::GridPoint> saved;
        std::vector<std::string> positions;
    } cases[] = {
        { "one more", { { 1, 0 }, { 0, 0 }, { 1, 1 }, { 0, 1 }, { 0, 1 } }, { "0,1", "0,0", "1,1", "1,0" } },
        { "one missing, its cell's place free", { { 1, 0 }, { 0, 1 }, { 0, 0 } },
            { "0,1", "1,0", "0,0", "1,1" } },
        { "one outside the grid, its cell's place free", { { 1, 0 }, { 7, 7 }, { 1, 1 }, { 0, 1 } },
            { "0,1", "0,0", "1,1", "1,0" } },
        { "duplicate", { { 1, 0 }, { 0, 0 }, { 0, 1 }, { 0, 1 } }, fromTheFile },
        { "one missing, its cell's place taken", { { 1, 0 }, { 0, 0 }, { 1, 1 } }, fromTheFile },
        { "one outside the grid, its cell's place taken", { { 1, 0 }, { 0, 0 }, { 7, 1 }, { 0, 1 } },
            fromTheFile },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record().PuzzleLogic = c.saved;
        CPuzzleLogic& puzzle = Started();
        EXPECT_EQ(Positions(puzzle), c.positions);
        EXPECT_EQ(puzzle.IsChanged(), c.positions != fromTheFile);
        // d stands where its grid position puts it: (1,1) at 200,200, (1,0) at 100,200.
        EXPECT_FLOAT_EQ(Object("d").GetPos().x, c.positions[3] == "1,1" ? 200.0f : 100.0f);
        EXPECT_FLOAT_EQ(Object("d").GetPos().y, 200.0f);
        // A report met again in the run is not repeated: any report so far may hold it.
        EXPECT_TRUE(Reported({ File(), std::to_string(c.saved.size()) + " saved cell positions do not fit",
            c.positions == fromTheFile ? "it starts afresh" : "those that fit are used" }))
            << ::testing::PrintToString(Reports());
        // a and b stay off their own places: no case is solved by the swap.
        Click("c");
        Click("d");
        Land(puzzle);
        level->SaveLevelState(false);
        EXPECT_EQ(Record().PuzzleLogic, c.saved);
    }
}

// A puzzle file cut short, or one with a bad GridSize, gives the level no puzzle with one report;
// the positions saved before stay untouched, and come back once the file is mended.
TEST_F(CPuzzleLogicTest, APuzzleFileThatDoesNotLoadKeepsTheSavedPositions)
{
    const std::string whole = Puzzle(kHead, kCells);
    const struct {
        const char* what;
        std::string file;
        const char* reported;
    } cases[] = {
        { "cut short", whole.substr(0, whole.find("<Cell Name=\"c\"")), "the level has no puzzle" },
        { "bad GridSize", Puzzle(R"(Type="WithRearrange" GridSize="0,0")", kCells), "GridSize 0,0" },
    };
    const std::vector<VFS::GridPoint> saved { { 1, 0 }, { 0, 0 }, { 1, 1 }, { 0, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record().PuzzleLogic = saved;
        const std::size_t before = Reports().size();
        EXPECT_EQ(Start(c.file), nullptr);
        ASSERT_EQ(Reports().size(), before + 1) << ::testing::PrintToString(Reports());
        EXPECT_TRUE(Reported({ File(), c.reported }, before)) << Reports().back();
        level->SaveLevelState(false);
        EXPECT_EQ(Record().PuzzleLogic, saved);
        EXPECT_EQ(Positions(Started(whole)), (std::vector<std::string> { "0,1", "0,0", "1,1", "1,0" }));
    }
}

TEST_F(CPuzzleLogicTest, ClicksPickUpPutDownAndSwap)
{
    struct Case {
        const char* head;
        std::vector<const char*> clicks;
        std::vector<int> selection;
        std::vector<std::string> states; // of a, b, c, d
    };
    const char* const neighbours = R"(Type="TagAlternative" GridSize="2,2")";
    const char* const never = R"(Type="Rearrange" GridSize="2,2")";
    const std::vector<Case> cases = {
        { kHead, { "a" }, { 0 }, { "Select", "Deselect", "Deselect", "Deselect" } },
        { kHead, { "a", "a" }, {}, { "Deselect", "Deselect", "Deselect", "Deselect" } },
        { kHead, { "a", "d" }, { 0, 3 }, { "Disabled", "Disabled", "Disabled", "Disabled" } },
        // Neighbours only: b on (0,0) and d on (1,1) are not neighbours; d becomes the picked cell.
        { neighbours, { "b", "d" }, { 3 }, { "Deselect", "Deselect", "Deselect", "Select" } },
        { neighbours, { "b", "c" }, { 1, 2 }, { "Disabled", "Disabled", "Disabled", "Disabled" } },
        { never, { "a", "b" }, { 1 }, { "Deselect", "Select", "Deselect", "Deselect" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head) + " " + ::testing::PrintToString(c.clicks));
        CPuzzleLogic& puzzle = Started(Puzzle(c.head, kCells));
        puzzle.Update(0.0f);
        const float restingZ = Object("b").GetPos().z;
        for (const char* name : c.clicks) {
            Click(name);
        }
        EXPECT_EQ(puzzle.GetSelection(), c.selection);
        EXPECT_EQ(
            (std::vector<std::string> { StateOf("a"), StateOf("b"), StateOf("c"), StateOf("d") }), c.states);
        // Picked cells are lifted, the others lie.
        for (int i = 0; i < 4; ++i) {
            const bool picked = std::find(c.selection.begin(), c.selection.end(), i) != c.selection.end();
            EXPECT_FLOAT_EQ(puzzle.GetCells()[static_cast<std::size_t>(i)].object->GetPos().z,
                restingZ - (picked ? 20.0f : 0.0f))
                << i;
        }
    }
}

TEST_F(CPuzzleLogicTest, AFlightMovesTenUnitsAnUpdateThenTheLandingRunsThePlace)
{
    CPuzzleLogic& puzzle = Started();
    TestSupport::Log events;
    puzzle.Update(0.02f);
    Click("a"); // on (0,1) at 200,100
    Click("b"); // on (0,0) at 100,100
    TestSupport::HearAll<GameEvent_ChangeState> hear { events };
    const Selectable::Position a0 = Object("a").GetPos();
    const Selectable::Position b0 = Object("b").GetPos();
    puzzle.Update(0.02f);
    EXPECT_FLOAT_EQ(Object("a").GetPos().x, a0.x - 10.0f);
    EXPECT_FLOAT_EQ(Object("b").GetPos().x, b0.x + 10.0f);
    // Each flies along the straight line, its depth towards the other's.
    const Selectable::Position a1 = Object("a").GetPos();
    const float moved = std::hypot(a1.x - a0.x, a1.y - a0.y, a1.z - a0.z);
    EXPECT_NEAR(moved, 10.0f, 1e-3f);
    for (int i = 1; i < 9; ++i) {
        puzzle.Update(0.02f);
    }
    EXPECT_EQ(puzzle.GetSelection().size(), 2u);
    EXPECT_TRUE(events.empty());
    puzzle.Update(0.02f); // the tenth update lands both
    EXPECT_TRUE(puzzle.GetSelection().empty());
    EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,0", "0,1", "1,0", "1,1" }));
    // a's Place on 1,1 runs first, with the puzzle's tag; then every cell lies down again.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "ChangeState hall.lamp from PuzzleLogic");
    EXPECT_EQ(events[1], "ChangeState other.lamp from PuzzleLogic");
    EXPECT_EQ(StateOf("lamp"), "on");
    EXPECT_EQ(StateOf("a"), "Deselect");
    EXPECT_FLOAT_EQ(Object("a").GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(Object("a").GetPos().z, a0.z + 20.0f); // both lie down again
    EXPECT_TRUE(puzzle.IsChanged());
}

TEST_F(CPuzzleLogicTest, SolvedSendsTheSkipPointOnceThenRight)
{
    CPuzzleLogic& puzzle = Started();
    puzzle.Update(0.02f);
    Click("a");
    Click("b");
    Land(puzzle);
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_SkipPoint, GameEvent_ChangeState> hear { events };
    puzzle.Update(0.02f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "SkipPoint hall");
    EXPECT_EQ(events.size(), 5u); // and the four cells sent "Right"
    EXPECT_EQ(StateOf("c"), "Right");
    events.clear();
    for (int i = 0; i < 5; ++i) {
        puzzle.Update(0.02f);
    }
    Send(GameEvent_SkipPoint { "hall", 0.0f }); // no second skip either
    for (int i = 0; i < 5; ++i) {
        puzzle.Update(0.02f);
    }
    EXPECT_EQ(events, (std::vector<std::string> { "SkipPoint hall" }));
    EXPECT_FALSE(puzzle.IsSkipping());
}

TEST_F(CPuzzleLogicTest, ASkipFliesEveryCellHomeAndEndsOneUpdateAfterTheLastArrival)
{
    CPuzzleLogic& puzzle = Started();
    puzzle.Update(0.02f);
    Click("c"); // picked up: it keeps its lifted depth
    Send(GameEvent_SkipPoint { "elsewhere", 0.0f });
    EXPECT_FALSE(puzzle.IsSkipping());
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_SkipPoint> hear { events };
    level->SkipPuzzle(); // the level's skip button
    EXPECT_TRUE(puzzle.IsSkipping());
    EXPECT_EQ(StateOf("a"), "Right");
    // a and b are 100 apart: ten updates of 10 units.
    int updates = 0;
    while (updates < 100 && Positions(puzzle)[0] != "0,0") {
        puzzle.Update(0.02f);
        ++updates;
    }
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,0", "0,1", "1,0", "1,1" }));
    EXPECT_FLOAT_EQ(Object("a").GetPos().x, 100.0f);
    EXPECT_FLOAT_EQ(Object("b").GetPos().x, 200.0f);
    const float cz = Object("c").GetPos().z;
    for (int i = 0; i < 5; ++i) {
        puzzle.Update(0.02f);
    }
    EXPECT_FLOAT_EQ(Object("c").GetPos().z, cz);
    // Only the level's own skip point: the puzzle sends none of its own.
    EXPECT_EQ(events, (std::vector<std::string> { "SkipPoint hall" }));
}

TEST_F(CPuzzleLogicTest, APuzzleSolvedBeforeARestartIsNotReportedAgain)
{
    {
        CPuzzleLogic& puzzle = Started();
        puzzle.Update(0.02f);
        Click("a");
        Click("b");
        Land(puzzle);
        puzzle.Update(0.02f); // solved: the level completes its skip
        EXPECT_TRUE(level->mSkipped);
        level->SaveLevelState(false);
    }
    EXPECT_TRUE(Record().PuzzleSkiped);
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_SkipPoint, GameEvent_ChangeState> hear { events };
    CPuzzleLogic& puzzle = Started();
    EXPECT_EQ(Positions(puzzle), (std::vector<std::string> { "0,0", "0,1", "1,0", "1,1" }));
    for (int i = 0; i < 5; ++i) {
        puzzle.Update(0.02f);
    }
    EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
    EXPECT_EQ(StateOf("a"), "Right");
}

TEST_F(CPuzzleLogicTest, ALevelWithoutPuzzleFileHasNoPuzzle)
{
    level = std::make_unique<Level_Board>(
        nullptr, location, LocationLevelEntry { "hall", "", false, true, false }, nullptr);
    level->PreStartCheckLinks(Record());
    EXPECT_EQ(level->mPuzzle, nullptr);
    EXPECT_TRUE(Reports().empty());
}

} // namespace
