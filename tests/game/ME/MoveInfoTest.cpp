#include "game/ME/MoveInfo.h"

#include "CutSceneFixture.h"

#include <cmath>

namespace {

class MoveInfoTest : public CutSceneFixture {
protected:
    MoveInfoTest()
        : CutSceneFixture("MoveInfoTest")
    {
    }
    MoveInfo Load(const std::string& parts, const std::string& boardAttributes = {})
    {
        WriteBoard("PX_test", parts, boardAttributes);
        MoveInfo board;
        EXPECT_TRUE(board.Load("./pxs/PX_test"));
        return board;
    }
};

// Parts in document order with their types; music and skip switches make no part; a loop of
// "True" is no loop; an anima outside a scene is ignored; two Texts of a scene accumulate and the
// later coefficient wins; an SGxObj without path adds nothing; children of other parts count for
// nothing.
TEST_F(MoveInfoTest, TheBoardTable)
{
    const MoveInfo board = Load(R"(
        <Music id="9" path="ending" loop="True"/>
        <DisableSkip id="8"/>
        <Anima path="stray.png"/>
        <BorderIn id="1"><Anima path="lost.png"/></BorderIn>
        <Scene id="2" play_time="5">
            <Anima path="lamp.png" pos="10,20,-3" cols="8" fps="8"/>
            <Anima path="sea.png" name="night.png"/>
            <SGxObj path="boat.xml"/>
            <SGxObj/>
            <PSystem id="PS_SPRAY" rect="1,2,30,40" z="-5" speed="-3,1" switchable=""/>
            <Texts letter_coeff="0.1" table="Other"><String value="A"/></Texts>
            <Texts letter_coeff="0.2"><String value="B"/><String value="C"/></Texts>
            <StaticTexts><String value="TITLE"/></StaticTexts>
        </Scene>
        <Wait/><TransitionIn/><TransitionOut/><BorderOut/><Clear/>)",
        R"(effect_time="0.5" time_to_skip="3")");
    EXPECT_EQ(board.musicPath, "ending");
    EXPECT_FALSE(board.musicLoop);
    EXPECT_TRUE(board.skipDisabled);
    EXPECT_FLOAT_EQ(board.effectTime, 0.5f);
    EXPECT_FLOAT_EQ(board.timeToSkip, 3.0f);
    ASSERT_EQ(board.parts.size(), 7u);
    const int types[] = { 1, 5, 6, 3, 4, 2, 7 };
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(board.parts[i]->type, types[i]) << i;
    EXPECT_EQ(board.parts[0]->id, 1);
    EXPECT_TRUE(board.parts[0]->animas.empty());

    const PartInfo& scene = *board.parts[1];
    EXPECT_EQ(scene.id, 2);
    EXPECT_FLOAT_EQ(scene.playTime, 5.0f);
    ASSERT_EQ(scene.animas.size(), 2u);
    EXPECT_EQ(scene.animas.front().path, "lamp.png");
    EXPECT_EQ(scene.animas.front().folder, "./pxs/PX_test\\");
    EXPECT_EQ(scene.animas.front().cols, 8);
    EXPECT_FLOAT_EQ(scene.animas.front().z, -3.0f);
    EXPECT_EQ(scene.animas.back().name, "night.png");
    ASSERT_EQ(scene.sceneObjects.size(), 1u);
    EXPECT_EQ(scene.sceneObjects[0], "./pxs/PX_test\\boat.xml");
    ASSERT_EQ(scene.psystems.size(), 1u);
    const ScenePSystemInfo& spray = scene.psystems[0];
    EXPECT_EQ(spray.id, "PS_SPRAY");
    EXPECT_EQ(spray.rect[2], 30);
    EXPECT_EQ(spray.rect[3], 40);
    EXPECT_FLOAT_EQ(spray.z, -5.0f);
    EXPECT_FLOAT_EQ(spray.speed[0], -3.0f);
    EXPECT_TRUE(spray.switchable);
    EXPECT_EQ(scene.texts, (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_FLOAT_EQ(scene.letterCoeff, 0.2f);
    EXPECT_EQ(scene.table, "Other");
    EXPECT_EQ(scene.staticTexts, (std::vector<std::string> { "TITLE" }));
    EXPECT_FLOAT_EQ(board.parts[2]->letterCoeff, 0.048f) << "the default";
}

TEST_F(MoveInfoTest, OnlyExactlyTrueLoops)
{
    EXPECT_TRUE(Load(R"(<Music path="a" loop="true"/>)").musicLoop);
    EXPECT_FALSE(Load(R"(<Music path="a" loop="1"/>)").musicLoop);
}

// A board without parts loads; a folder without a board does not, and leaves the record empty.
TEST_F(MoveInfoTest, AnEmptyBoardLoadsAMissingOneDoesNot)
{
    EXPECT_TRUE(Load("").parts.empty());
    MoveInfo board = Load("<Wait/>", R"(effect_time="2")");
    EXPECT_FALSE(board.Load("./pxs/PX_nowhere"));
    EXPECT_TRUE(board.parts.empty());
    EXPECT_FLOAT_EQ(board.effectTime, 1.0f);
}

// Times that are negative or no numbers keep their defaults, each reported with the file named;
// unknown parts are reported once per name and left out.
TEST_F(MoveInfoTest, BadTimesAndUnknownPartsAreReported)
{
    const MoveInfo board = Load(R"(<Fade/><Fade/><Scene play_time="-2"><Texts letter_coeff="nan"/></Scene>)",
        R"(effect_time="-1" time_to_skip="NaN")");
    EXPECT_FLOAT_EQ(board.effectTime, 1.0f);
    EXPECT_FLOAT_EQ(board.timeToSkip, 10.0f);
    ASSERT_EQ(board.parts.size(), 1u);
    EXPECT_FLOAT_EQ(board.parts[0]->playTime, 0.0f);
    EXPECT_FLOAT_EQ(board.parts[0]->letterCoeff, 0.048f);
    EXPECT_EQ(Logged("pxs/PX_test/board.xml"), 5);
    EXPECT_EQ(Logged("Board/Fade"), 1);
}

// A board of 10 000 scenes keeps its first parts and reports the rest once.
TEST_F(MoveInfoTest, AHugeBoardIsCut)
{
    std::string parts;
    for (int i = 0; i < 10000; ++i)
        parts += "<Scene/>";
    const MoveInfo board = Load(parts);
    EXPECT_EQ(board.parts.size(), MoveInfo::kMaxParts);
    EXPECT_EQ(Logged("parts: this one and the rest are left out"), 1);
}

} // namespace
