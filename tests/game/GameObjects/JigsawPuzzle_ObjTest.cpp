#include "game/GameObjects/JigsawPuzzle_Obj.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationInfo.h"
#include "game/Profile/GameObjectRecord.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A piece whose collision box is centred on (x, y), with neighbours given as "name:dx,dy".
std::string Piece(const std::string& name, int x, int y, const std::vector<std::string>& neighbours)
{
    std::string xml = "<GameObject name=\"" + name + "\" type=\"JigsawPuzzleObj\"><State name=\"s\"/>"
        + "<Collision><CollisionRect rect=\"" + std::to_string(x) + "," + std::to_string(y)
        + ",40,40\"/></Collision>";
    for (const std::string& n : neighbours) {
        const std::size_t colon = n.find(':');
        xml += "<Neighboor name=\"" + n.substr(0, colon) + "\" point=\"" + n.substr(colon + 1) + "\"/>";
    }
    return xml + "</GameObject>";
}

// Levels named "bench" built from their pieces, every piece loaded into its level and registered
// with the level's pointer controller, as the level's build does. The level's JigsawPuzzleDone
// reaction sends the hint state "solved".
class JigsawPuzzle_ObjTest : public ::testing::Test {
protected:
    JigsawPuzzle_ObjTest() { SetAppTitle("Jigsaw"); }
    ~JigsawPuzzle_ObjTest() override { SetAppTitle(""); }

    Level_Board& Build(const std::vector<std::string>& pieces, const std::string& mode)
    {
        std::string xml = "<GameObjects>";
        for (const std::string& piece : pieces) {
            xml += piece;
        }
        xml += "</GameObjects>" + mode
            + "<JigsawPuzzleDone><SetHintState name=\"solved\"/></JigsawPuzzleDone>";
        log.Dir().Write("loc/bench/gameobjects.xml", xml);
        LocationInfo location { 0 };
        location.Name = "loc";
        location.Directory = log.Dir().Str() + "/loc/";
        levels.push_back(std::make_unique<Level_Board>("bench", nullptr));
        Level_Board& level = *levels.back();
        EXPECT_TRUE(
            level.GetSettings().Init(location, { "bench", "", false, false, true }, level.GetObjects()));
        for (const GameObjectPtr& object : level.GetObjects()) {
            object->Load(&level);
            level.GetSelectionManager().AddSelectable(dynamic_cast<JigsawPuzzle_Obj*>(object.get()));
        }
        return level;
    }
    JigsawPuzzle_Obj& Get(const std::string& name)
    {
        return dynamic_cast<JigsawPuzzle_Obj&>(
            *levels.back()->GetSelectionManager().FindByName("bench." + name));
    }
    // A release of the pointer on the piece: the hovered piece takes a left click.
    void Drop(const std::string& name)
    {
        GameObj_SelectionManager& manager = levels.back()->GetSelectionManager();
        manager.SetEnabled(true);
        manager.SetHovered(&Get(name));
        Get(name).OnClick(manager, 0);
    }
    void Place(const std::string& name, float x, float y) { Get(name).SetPos(x, y, 0); }
    std::set<std::string> Group(const std::string& name)
    {
        std::set<std::string> names;
        for (const JigsawPuzzle_Obj* piece : Get(name).GetConnected()) {
            names.insert(piece->GetPlainName());
        }
        return names;
    }
    void ExpectAt(const std::string& name, float x, float y)
    {
        EXPECT_FLOAT_EQ(Get(name).GetPos().x, x) << name;
        EXPECT_FLOAT_EQ(Get(name).GetPos().y, y) << name;
    }
    int Solved() const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), "HintState solved"));
    }
    // Updates of 0.1 s until nothing flies, at most limit of them; the count used.
    int Fly(int limit = 1000)
    {
        int steps = 0;
        const auto flying = [this] {
            for (const GameObjectPtr& object : levels.back()->GetObjects()) {
                if (dynamic_cast<JigsawPuzzle_Obj&>(*object).IsFlying()) {
                    return true;
                }
            }
            return false;
        };
        while (flying() && steps < limit) {
            for (const GameObjectPtr& object : levels.back()->GetObjects()) {
                object->Update(0.1f);
            }
            ++steps;
        }
        return steps;
    }

    TestSupport::ScopedLog log { "JigsawPuzzle_ObjTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    std::vector<std::unique_ptr<Level_Board>> levels;
    TestSupport::Log events;
    TestSupport::Hear<GameEvent_HintState> hear { events };
};

const std::string kMode
    = R"(<JigsawPuzzleMode delta="10" speed="100" auto_solve_obj_name="a" auto_solve_obj_pos="100,100,0"/>)";

// a | b | c in a row, 50 pixels apart when assembled.
std::vector<std::string> Row()
{
    return { Piece("a", 100, 100, { "b:50,0" }), Piece("b", 300, 300, { "a:-50,0", "c:50,0" }),
        Piece("c", 500, 500, { "b:-50,0" }) };
}

TEST_F(JigsawPuzzle_ObjTest, APieceSnapsOnlyWhenDroppedStrictlyWithinDelta)
{
    struct Case {
        float ex;
        float ey;
        bool snaps;
    };
    for (const Case& c : { Case { 10, 0, false }, Case { 0, -10, false }, Case { 9.5f, -9.5f, true },
             Case { -9.99f, 0, true } }) {
        Build(Row(), kMode);
        Place("b", 150 + c.ex, 100 + c.ey);
        Drop("b");
        EXPECT_EQ(Group("a").size(), c.snaps ? 1u : 0u) << c.ex << "," << c.ey;
        ExpectAt("a", 100, 100); // the neighbour stays
        if (c.snaps) {
            ExpectAt("b", 150, 100);
            EXPECT_TRUE(Get("a").GetNeighbours()[0].connected);
            EXPECT_TRUE(Get("b").GetNeighbours()[0].connected);
            EXPECT_FALSE(Get("b").GetNeighbours()[1].connected);
        } else {
            ExpectAt("b", 150 + c.ex, 100 + c.ey);
        }
    }
}

TEST_F(JigsawPuzzle_ObjTest, JoinedGroupsSpreadSoEveryPieceListsEveryOtherAndMoveTogether)
{
    Build({ Piece("a", 100, 100, { "b:50,0" }), Piece("b", 150, 100, { "a:-50,0", "c:50,0" }),
              Piece("c", 600, 300, { "b:-50,0", "d:50,0" }), Piece("d", 653, 297, { "c:-50,0" }) },
        kMode);
    Drop("b"); // b with a
    Drop("d"); // d with c
    EXPECT_EQ(Group("a"), (std::set<std::string> { "b" }));
    EXPECT_EQ(Group("c"), (std::set<std::string> { "d" }));
    ExpectAt("d", 650, 300);
    // c's group is dragged next to b and let go.
    Get("c").MoveBy(-396, -197);
    ExpectAt("d", 254, 103);
    EXPECT_EQ(Solved(), 0);
    Drop("c");
    for (const char* name : { "a", "b", "c", "d" }) {
        EXPECT_EQ(Group(name).size(), 3u) << name;
        EXPECT_EQ(Group(name).count(name), 0u) << name;
    }
    ExpectAt("c", 200, 100);
    ExpectAt("d", 250, 100);
    EXPECT_EQ(Solved(), 1);
    // Dragging any piece moves the whole group.
    Get("a").MoveBy(5, 6);
    ExpectAt("d", 255, 106);
    ExpectAt("b", 155, 106);
}

TEST_F(JigsawPuzzle_ObjTest, APieceDroppedIntoAGapJoinsBothSidesMovedOnlyByTheFirst)
{
    Build({ Piece("a", 100, 100, { "b:50,0" }), Piece("b", 300, 300, { "a:-50,0", "c:50,0" }),
              Piece("c", 201, 100, { "b:-50,0" }) },
        kMode);
    Place("b", 155, 104);
    Drop("b");
    ExpectAt("b", 150, 100); // placed against a; c is 1 pixel off, still within delta
    ExpectAt("c", 201, 100);
    EXPECT_EQ(Group("b"), (std::set<std::string> { "a", "c" }));
    EXPECT_EQ(Group("c"), (std::set<std::string> { "a", "b" }));
    EXPECT_EQ(Solved(), 1);
}

// A neighbour already in the group (reached round the other side) cannot be placed against: the
// move goes to the first neighbour outside the group.
TEST_F(JigsawPuzzle_ObjTest, ANeighbourAlreadyInTheGroupLeavesThePlacingToTheNextOne)
{
    // a's record of c comes first, and c has no record back, so it stays unjoined once c is in
    // the group through b.
    Build({ Piece("a", 0, 0, { "c:50,50", "x:0,50" }), Piece("b", 0, 0, { "a:-50,0", "c:0,50" }),
              Piece("c", 0, 0, { "b:0,-50" }), Piece("x", 0, 0, { "a:0,-50" }) },
        kMode);
    Place("a", 100, 100);
    Place("x", 103, 154);
    Place("b", 152, 101);
    Drop("b");
    Place("c", 153, 148);
    Drop("c");
    ExpectAt("c", 150, 150);
    ASSERT_EQ(Group("a"), (std::set<std::string> { "b", "c" }));
    ASSERT_FALSE(Get("a").GetNeighbours()[0].connected);

    Drop("a");
    ExpectAt("x", 103, 154); // the neighbour stays
    ExpectAt("a", 103, 104);
    ExpectAt("b", 153, 104);
    ExpectAt("c", 153, 154);
    EXPECT_TRUE(Get("a").GetNeighbours()[0].connected);
    EXPECT_TRUE(Get("a").GetNeighbours()[1].connected);
    EXPECT_EQ(Solved(), 1);
}

TEST_F(JigsawPuzzle_ObjTest, AOnePiecePuzzleIsCompleteAndEveryClickRunsTheDoneReaction)
{
    Build({ Piece("a", 100, 100, {}) }, kMode);
    EXPECT_TRUE(Get("a").IsComplete());
    Drop("a");
    Drop("a");
    EXPECT_EQ(Solved(), 2);
}

TEST_F(JigsawPuzzle_ObjTest, SkippingFliesEveryPieceIntoPlaceOnceNeighbourByNeighbour)
{
    Level_Board& level = Build(Row(), kMode);
    Place("a", 300, 100);
    Send(GameEvent_SkipPoint { "elsewhere", 0 });
    EXPECT_FALSE(Get("a").IsFlying());
    Send(GameEvent_SkipPoint { "bench", 0 });
    EXPECT_TRUE(Get("a").IsFlying());
    EXPECT_LT(Fly(), 1000);
    ExpectAt("a", 100, 100);
    ExpectAt("b", 150, 100);
    ExpectAt("c", 200, 100);
    EXPECT_TRUE(Get("c").IsComplete());
    EXPECT_GE(Solved(), 1);
    // The auto-solve piece left the skip event: a second skip moves nothing.
    Get("a").MoveBy(40, 0);
    level.SkipPuzzle();
    EXPECT_EQ(Fly(), 0);
    ExpectAt("a", 140, 100);
}

TEST_F(JigsawPuzzle_ObjTest, FlightsArriveByWindowOrByPassingTheTarget)
{
    struct Case {
        const char* mode;
        float startX;
        float startY;
    };
    // Straight right, straight down with steps of 50 pixels that jump over the window, no
    // movement at all, and a speed the level reported as wrong (arrives at once).
    const std::string fast
        = R"(<JigsawPuzzleMode delta="10" speed="500" auto_solve_obj_name="a" auto_solve_obj_pos="100,100,0"/>)";
    const std::string still
        = R"(<JigsawPuzzleMode delta="10" speed="0" auto_solve_obj_name="a" auto_solve_obj_pos="100,100,0"/>)";
    for (const Case& c : { Case { kMode.c_str(), 33, 100 }, Case { fast.c_str(), 100, 7 },
             Case { kMode.c_str(), 100, 100 }, Case { still.c_str(), 700, 20 } }) {
        Build({ Piece("a", 0, 0, {}) }, c.mode);
        Place("a", c.startX, c.startY);
        Send(GameEvent_SkipPoint { "bench", 0 });
        EXPECT_LE(Fly(), 20) << c.startX << "," << c.startY;
        ExpectAt("a", 100, 100);
    }
}

TEST_F(JigsawPuzzle_ObjTest, APieceWithoutARecordBackFliesOntoItsNeighbour)
{
    Build({ Piece("a", 100, 100, { "b:50,0", "ghost:1,1" }), Piece("b", 400, 400, {}) }, kMode);
    Send(GameEvent_SkipPoint { "bench", 0 });
    Fly();
    ExpectAt("b", 100, 100);
    EXPECT_TRUE(Get("b").IsPlaced());
}

TEST_F(JigsawPuzzle_ObjTest, NeighboursThatNameNoPieceAndABadDeltaDoNoHarm)
{
    const std::string zero
        = R"(<JigsawPuzzleMode delta="0" speed="100" auto_solve_obj_name="a" auto_solve_obj_pos="100,100,0"/>)";
    Build({ Piece("a", 100, 100, { "b:50,0", "nobody:5,5" }), Piece("b", 150, 101, { "a:-50,0" }) }, zero);
    Drop("a"); // b lies a pixel off: a delta clamped to 1 does not take it
    EXPECT_TRUE(Group("a").empty());
    Place("b", 150.5f, 100);
    Drop("a");
    EXPECT_EQ(Group("a"), (std::set<std::string> { "b" }));
}

TEST_F(JigsawPuzzle_ObjTest, RestoredPiecesComeBackWithPositionsGroupsAndJoinedNeighbours)
{
    Build(Row(), kMode);
    Place("b", 152, 98);
    Drop("b");
    Get("b").MoveBy(10, 20);
    std::vector<GameObjectRecord> saved(3);
    for (int i = 0; i < 3; ++i) {
        levels.back()->GetObjects()[i]->SaveState(saved[i]);
    }
    EXPECT_TRUE(saved[1].CP_Save);
    EXPECT_FLOAT_EQ(saved[1].CP_x, 160.0f);
    EXPECT_EQ(saved[0].JigsawPuzzleObjs, (std::vector<std::string> { "b" }));
    ASSERT_EQ(saved[1].Neighboors.size(), 2u);
    EXPECT_TRUE(saved[1].Neighboors[0].connected);

    Build(Row(), kMode);
    saved[2].JigsawPuzzleObjs.push_back("lost"); // a name that finds no piece is skipped
    for (int i = 0; i < 3; ++i) {
        levels.back()->GetObjects()[i]->LoadState(saved[i]);
        levels.back()->GetObjects()[i]->ReplayVisualCommands();
    }
    ExpectAt("a", 110, 120);
    ExpectAt("b", 160, 120);
    EXPECT_EQ(Group("b"), (std::set<std::string> { "a" }));
    EXPECT_TRUE(Group("c").empty());
    EXPECT_TRUE(Get("a").GetNeighbours()[0].connected);
    // The joined neighbours are not tested again; c still joins the restored group.
    Get("a").MoveBy(-10, -20);
    ExpectAt("b", 150, 120 - 20);
    Place("c", 205, 95);
    Drop("c");
    ExpectAt("c", 200, 100);
    EXPECT_EQ(Group("a"), (std::set<std::string> { "b", "c" }));
}

} // namespace
