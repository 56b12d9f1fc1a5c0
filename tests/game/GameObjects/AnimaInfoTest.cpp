/*
 * Checks how the attributes of an XML element become animation descriptions, and how a GameAnima
 * plays, saves and restores through its control. The first tests pass attribute maps through
 * Element and compare single fields, with an eye to the defaults that remain after bad or missing
 * text. The later ones use a fixture whose list is shared by the animas a test makes: each enters
 * it when constructed, and playing or restoring can move it to the end. Tests therefore check the
 * list's order along with rate, time and running state.
 */
#include "game/GameObjects/AnimaInfo.h"

#include "game/GameObjects/GameAnima.h"
#include "game/Profile/ObjectSubRecords.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Pi / 180: angle and rot_sector are written in degrees and kept in radians.
constexpr float kDegree = 0.017453292f;

// Builds the start tag directly, without a parser. The tag is "Anima" even where the element goes
// to a GameAnimaInfo.
Fw::XMLElement Element(const std::map<std::string, std::string>& attributes)
{
    Fw::XMLElement element;
    element.mType = Fw::XMLElement::TYPE_START;
    element.mValue = "Anima";
    element.mAttributes = attributes;
    return element;
}

// Starts from a fresh AnimaInfo, so a field whose attribute is missing or rejected shows its
// default.
AnimaInfo Read(const std::map<std::string, std::string>& attributes)
{
    AnimaInfo info;
    info.ReadAttributes(Element(attributes), "levels/yard/", { "levels/yard/gameobjects.xml", 3, "Anima" });
    return info;
}

TEST(AnimaInfoTest, AttributeTable)
{
    // Each case brings its own check because each looks at different fields.
    struct Case {
        std::map<std::string, std::string> attributes;
        std::function<void(const AnimaInfo&)> check;
    };
    // Words are compared exactly: "add" sets the blend, "ADD" leaves it normal. An unknown
    // animation word falls back to playing once, and so does the case with an fps of 0; looped and
    // pingpong are checked with an fps of 12.
    const std::vector<Case> cases {
        { {},
            [](const AnimaInfo& a) {
                EXPECT_EQ(a.rows, 1);
                EXPECT_EQ(a.cols, 1);
                EXPECT_FLOAT_EQ(a.scale, 1.0f);
                EXPECT_EQ(a.animationMode, AnimaInfo::kModeOnce);
                EXPECT_FALSE(a.needSaveParams);
                EXPECT_EQ(a.path, "levels/yard/");
            } },
        { { { "rows", "0" }, { "cols", "-4" } },
            [](const AnimaInfo& a) {
                // Counts below 1 are raised to 1, so neither rows nor cols can end up zero or
                // negative.
                EXPECT_EQ(a.rows, 1);
                EXPECT_EQ(a.cols, 1);
            } },
        { { { "rows", "x" }, { "cols", "3" } },
            [](const AnimaInfo& a) {
                // Text that is no number costs only its own attribute; cols is still read.
                EXPECT_EQ(a.rows, 1);
                EXPECT_EQ(a.cols, 3);
            } },
        { { { "blend", "add" } }, [](const AnimaInfo& a) { EXPECT_EQ(a.blend, AnimaInfo::kBlendAdd); } },
        // A list with a word or a number far out of range keeps its default whole.
        { { { "pos", "abc,384" }, { "speed", "3,1e9" } },
            [](const AnimaInfo& a) {
                // y stays 0 although 384 is a valid number, because one bad entry rejects the
                // list.
                EXPECT_FLOAT_EQ(a.x, 0.0f);
                EXPECT_FLOAT_EQ(a.y, 0.0f);
                EXPECT_FLOAT_EQ(a.speed[0], 0.0f);
                EXPECT_FLOAT_EQ(a.speed[1], 0.0f);
            } },
        { { { "rect", "1,2,3,1e9" }, { "pos", "5,6" } },
            [](const AnimaInfo& a) {
                // The rejected rect does not stop pos from being read.
                EXPECT_EQ(a.rect[3], 0);
                EXPECT_FLOAT_EQ(a.x, 5.0f);
                EXPECT_FLOAT_EQ(a.y, 6.0f);
            } },
        { { { "blend", "mul" } }, [](const AnimaInfo& a) { EXPECT_EQ(a.blend, AnimaInfo::kBlendMul); } },
        { { { "blend", "ADD" } }, [](const AnimaInfo& a) { EXPECT_EQ(a.blend, AnimaInfo::kBlendNormal); } },
        { { { "fps", "0" }, { "animation", "LOOPED" } },
            [](const AnimaInfo& a) { EXPECT_EQ(a.animationMode, AnimaInfo::kModeOnce); } },
        { { { "fps", "12" }, { "animation", "looped" } },
            [](const AnimaInfo& a) { EXPECT_EQ(a.animationMode, AnimaInfo::kModeLooped); } },
        { { { "fps", "12" }, { "animation", "pingpong" } },
            [](const AnimaInfo& a) { EXPECT_EQ(a.animationMode, AnimaInfo::kModePingPong); } },
        { { { "fps", "12" }, { "animation", "sideways" } },
            [](const AnimaInfo& a) { EXPECT_EQ(a.animationMode, AnimaInfo::kModeOnce); } },
        { { { "angle", "90" }, { "rot_sector", "45" }, { "rot_phase", "90" }, { "rot_type", "bounce" } },
            [](const AnimaInfo& a) {
                EXPECT_FLOAT_EQ(a.angle, 90 * kDegree);
                EXPECT_FLOAT_EQ(a.rotSector, 45 * kDegree);
                // Unlike the two angles above, the phase stays as written: 90, not 1.57.
                EXPECT_FLOAT_EQ(a.rotPhase, 90.0f);
                EXPECT_EQ(a.rotType, AnimaInfo::kRotBounce);
            } },
        { { { "rot_type", "spin" }, { "scale", "big" }, { "fps", "?" } },
            [](const AnimaInfo& a) {
                EXPECT_EQ(a.rotType, AnimaInfo::kRotNone);
                EXPECT_FLOAT_EQ(a.scale, 1.0f);
                EXPECT_FLOAT_EQ(a.fps, 0.0f);
            } },
        { { { "pos", "10,20" }, { "rect", "1,2,3" }, { "speed", "4" }, { "pivot", "5,6" } },
            [](const AnimaInfo& a) {
                // A list that is merely too short fills the entries it has and leaves the others
                // at 0: z, the fourth number of rect and the second of speed. This differs from a
                // list with a bad entry, which is dropped whole.
                EXPECT_FLOAT_EQ(a.x, 10.0f);
                EXPECT_FLOAT_EQ(a.y, 20.0f);
                EXPECT_FLOAT_EQ(a.z, 0.0f);
                EXPECT_EQ(a.rect[2], 3);
                EXPECT_EQ(a.rect[3], 0);
                EXPECT_FLOAT_EQ(a.speed[0], 4.0f);
                EXPECT_FLOAT_EQ(a.pivot[1], 6.0f);
            } },
        { { { "NeedSaveParams", "" }, { "invis", "no" }, { "local_pos", "" }, { "path", "gull" },
              { "parent", "yard.sky" } },
            [](const AnimaInfo& a) {
                // For these three the presence of the attribute counts and not its text, so even
                // invis="no" makes the anima invisible.
                EXPECT_TRUE(a.needSaveParams);
                EXPECT_TRUE(a.invisible);
                EXPECT_TRUE(a.localPos);
                // path is the folder with the attribute appended; folder keeps the bare prefix.
                EXPECT_EQ(a.path, "levels/yard/gull");
                EXPECT_EQ(a.folder, "levels/yard/");
                EXPECT_EQ(a.parent, "yard.sky");
            } },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Adds the index, counted from 0, to a failure reported inside a check.
        SCOPED_TRACE("case " + std::to_string(i));
        cases[i].check(Read(cases[i].attributes));
    }
}

TEST(AnimaInfoTest, AnEmptyNameKeepsTheOneGiven)
{
    AnimaInfo info;
    // A caller can set a name before reading: an empty attribute leaves it alone, a filled one
    // replaces it.
    info.name = "yard.gull";
    info.ReadAttributes(Element({ { "name", "" } }), "", {});
    EXPECT_EQ(info.name, "yard.gull");
    info.ReadAttributes(Element({ { "name", "lamp" } }), "", {});
    EXPECT_EQ(info.name, "lamp");
}

TEST(GameAnimaInfoTest, PresenceFlagsAndRate)
{
    // auto_play compares its text, so "yes" does not switch it on, and a play_rate that is no
    // number stays at 1.
    const GameAnimaInfo plain(Element({ { "play_rate", "fast" }, { "auto_play", "yes" } }));
    EXPECT_FLOAT_EQ(plain.play_rate, 1.0f);
    EXPECT_FALSE(plain.auto_play);
    EXPECT_FALSE(plain.activate);
    // activate, dont_save and auto_drop go by presence, so "false" switches them on just as an
    // empty text does.
    const GameAnimaInfo flagged(Element({ { "activate", "false" }, { "dont_save", "false" },
        { "auto_drop", "" }, { "auto_play", "true" }, { "play_rate", "2.5" } }));
    EXPECT_TRUE(flagged.activate);
    EXPECT_TRUE(flagged.dont_save);
    EXPECT_TRUE(flagged.auto_drop);
    EXPECT_TRUE(flagged.auto_play);
    EXPECT_FLOAT_EQ(flagged.play_rate, 2.5f);
}

// The list lives in the fixture, and gtest builds a new fixture for each test, so every test
// starts with an empty one.
class GameAnimaTest : public ::testing::Test {
protected:
    // The new object enters animas in its constructor and is held there by a GameAnimaPtr. The
    // returned reference is valid as long as the list keeps that entry.
    GameAnima& Make(const std::string& id, const std::map<std::string, std::string>& attributes = {})
    {
        GameAnimaInfo description(Element(attributes));
        description.id = id;
        Tesk::AnimaControlPtr control(new Tesk::AnimaControl(0, 10));
        // A rate other than 1 makes the product with the anima's own play_rate visible.
        control->playRate = 2.0f;
        return *new GameAnima(description, control, animas);
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> ids;
        for (const GameAnimaPtr& anima : animas) {
            ids.push_back(anima->GetId());
        }
        return ids;
    }

    std::list<GameAnimaPtr> animas;
};

TEST_F(GameAnimaTest, PlayUsesTheCombinedRateAndMovesTheAnimaLast)
{
    GameAnima& a = Make("a", { { "play_rate", "1.5" } });
    Make("b");
    EXPECT_EQ(Order(), (std::vector<std::string> { "a", "b" }));
    a.Play();
    // 2.0 from the control times 1.5 from the attribute.
    EXPECT_FLOAT_EQ(a.GetControl()->playRate, 3.0f);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_EQ(Order(), (std::vector<std::string> { "b", "a" }));
    a.Play(); // already last: the order stays
    EXPECT_EQ(Order(), (std::vector<std::string> { "b", "a" }));
    a.SetPlayRate(0.5f);
    // Still 3 after two plays, so Play multiplies the original rate of the control again and does
    // not build on the last product, which would give 4.5.
    EXPECT_FLOAT_EQ(a.GetControl()->playRate, 3.0f); // only at the next play
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
}

TEST_F(GameAnimaTest, AutoPlayStartsAtConstruction)
{
    GameAnima& a = Make("a", { { "auto_play", "true" } });
    EXPECT_TRUE(a.IsRunning());
    // Starting from the constructor counts as played, just like a call of Play.
    EXPECT_TRUE(a.WasPlayed());
}

TEST_F(GameAnimaTest, SaveSkipsUnplayedAndDontSave)
{
    // Three reasons side by side: fresh has not been played, quiet has been but carries dont_save,
    // and played meets both conditions.
    GameAnima& fresh = Make("fresh");
    GameAnima& quiet = Make("quiet", { { "dont_save", "" } });
    GameAnima& played = Make("played");
    quiet.Play();
    played.Play();
    played.SetTime(4.0f);
    AnimaStateRecord entry;
    EXPECT_FALSE(fresh.Save(entry));
    EXPECT_FALSE(quiet.Save(entry));
    ASSERT_TRUE(played.Save(entry));
    EXPECT_EQ(entry.id, "played");
    EXPECT_EQ(entry.state, AnimaStateRecord::playing);
    EXPECT_FLOAT_EQ(entry.time, 4.0f);
    // The combined rate is stored: 2.0 from the control times the default of 1.
    EXPECT_FLOAT_EQ(entry.play_rate, 2.0f);
    // Stopping does not undo having been played, so the anima is still saved, now with the state
    // stopped.
    played.Stop();
    ASSERT_TRUE(played.Save(entry));
    EXPECT_EQ(entry.state, AnimaStateRecord::stopped);
}

TEST_F(GameAnimaTest, RestoreSetsTimeRateAndRunningState)
{
    GameAnima& running = Make("running");
    GameAnima& stopped = Make("stopped");
    GameAnima& untouched = Make("untouched");
    // The saved rate is set on the control as it is, 0.5 and not 0.5 * 2, since a record already
    // holds the combined rate.
    running.Restore({ "running", AnimaStateRecord::playing, 3.0f, 0.5f });
    // Running first, so that the record has something to stop.
    stopped.Play();
    stopped.Restore({ "stopped", AnimaStateRecord::stopped, 6.0f, 1.0f });
    // A record with the state nothing is ignored whole: its time of 9 is not taken over either.
    untouched.Restore({ "untouched", AnimaStateRecord::nothing, 9.0f, 4.0f });
    EXPECT_TRUE(running.IsRunning());
    EXPECT_FLOAT_EQ(running.GetControl()->time, 3.0f);
    EXPECT_FLOAT_EQ(running.GetControl()->playRate, 0.5f);
    EXPECT_TRUE(running.WasPlayed());
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_FLOAT_EQ(stopped.GetControl()->time, 6.0f);
    EXPECT_FALSE(untouched.WasPlayed());
    EXPECT_FLOAT_EQ(untouched.GetControl()->time, 0.0f);
    // Restoring running moved it behind the others, then playing stopped put that one last.
    // untouched was never moved and so ends up first, which means that the order of these calls
    // decides the order of the list.
    EXPECT_EQ(Order(), (std::vector<std::string> { "untouched", "running", "stopped" }));
}

} // namespace
