/*
 * Checks how LocationHint turns a location's Hint.xml into a list of states and keeps one of them
 * current. The constructor reads the file, so each test writes it first. Afterwards global events
 * select another state by name or replace the record of the last successful hint. Damaged files
 * are compared by the states that survive and by the logged report, and the developer overlay by
 * the texts and positions it draws.
 */
#include "game/Hints/LocationHint.h"

#include "OverlayFixtures.h"
#include "game/InLevel/RecordingFont.h"
#include "support/RecordingRender.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NameList = std::vector<std::string>;

class LocationHintTest : public ::testing::Test {
protected:
    // Replaces the file on each call; a LocationHint built earlier keeps the states it has read.
    void WriteHints(const std::string& xml) { space.work.Write("locations/yard/Hint.xml", xml); }

    OverlayFixtures::Workspace space;
};

TEST_F(LocationHintTest, ReadsTheStatesAndMakesTheFirstCurrent)
{
    // The odd entries each test a rule: a Dialog before any State is ignored, an Object nested in
    // Deep is not collected, and the spend_hint values "False" and "0" do not count as false.
    WriteHints(R"(<Hint>
  <Dialog path="stray.xml"/>
  <State name="start" level="yard" spend_hint="False">
    <Dialog path="d1.xml"/><Dialog path="d2.xml"/>
    <Object name="Key"/><Object name="study.Drawer"/>
    <Deep><Object name="nested"/></Deep>
  </State>
  <State name="later" level="study" spend_hint="false"/>
  <State level="cellar" spend_hint="0"/>
  <State name="start" level="ignored" spend_hint="false"><Object name="Extra"/></State>
</Hint>)");
    LocationHint hint("./locations/yard");

    const std::vector<LocationHintState>& states = hint.GetStates();
    ASSERT_EQ(states.size(), 3u);
    // The current state is a pointer to an element of the list, not a copy, so addresses are
    // compared.
    ASSERT_EQ(hint.GetCurrentState(), &states[0]);
    EXPECT_EQ(states[0].level, "yard");
    EXPECT_TRUE(states[0].spend_hint) << "only the exact text false spends nothing";
    EXPECT_EQ(states[0].dialogs, (NameList { "d1.xml", "d2.xml" }));
    EXPECT_EQ(states[1].name, "later");
    EXPECT_FALSE(states[1].spend_hint);
    EXPECT_TRUE(states[2].name.empty());
    EXPECT_TRUE(states[2].spend_hint);
    // The repeated "start" creates nothing; its children go to the most recently created state.
    EXPECT_EQ(states[0].objects, (NameList { "Key", "study.Drawer" }));
    EXPECT_EQ(states[2].objects, (NameList { "Extra" }));
}

TEST_F(LocationHintTest, EventsMoveTheCurrentStateAndRecordTheLastHint)
{
    WriteHints(R"(<Hint><State name="a"/><State name="b"/><State/></Hint>)");
    LocationHint hint("./locations/yard");

    Tesk::EmitGlobal(GameEvent_HintState { "b" });
    EXPECT_EQ(hint.GetCurrentState()->name, "b");
    // An unknown name changes nothing: "b" stays current.
    Tesk::EmitGlobal(GameEvent_HintState { "missing" });
    EXPECT_EQ(hint.GetCurrentState()->name, "b");
    // The empty name is looked up like any other and finds the State that has no name attribute.
    Tesk::EmitGlobal(GameEvent_HintState { "" });
    EXPECT_EQ(hint.GetCurrentState(), &hint.GetStates()[2]);
    hint.SelectState("A");
    EXPECT_EQ(hint.GetCurrentState(), &hint.GetStates()[2]) << "names are case-sensitive";

    Tesk::EmitGlobal(GameEvent_Success_Hint { { "yard.Key", "yard.Box" } });
    EXPECT_EQ(hint.GetLastSuccessHint(), (NameList { "yard.Key", "yard.Box" }));
    // Each event replaces the whole list, so an empty one clears it.
    Tesk::EmitGlobal(GameEvent_Success_Hint {});
    EXPECT_TRUE(hint.GetLastSuccessHint().empty());
}

TEST_F(LocationHintTest, MissingEmptyOrBrokenFilesGiveWhatWasRead)
{
    {
        LocationHint hint("./locations/none");
        EXPECT_EQ(hint.GetCurrentState(), nullptr);
        // With no states there is nothing to match, not even for the empty name, and the current
        // state stays null.
        hint.SelectState("");
        EXPECT_EQ(hint.GetCurrentState(), nullptr);
    }
    {
        WriteHints("<Hint></Hint>");
        LocationHint hint("./locations/yard");
        EXPECT_EQ(hint.GetCurrentState(), nullptr);
    }
    // A damaged file keeps the states before the fault and is reported with its name and line.
    const struct {
        const char* xml;
        std::size_t states;
        const char* report;
    } damaged[] = {
        { R"(<Hint><State name="kept"/><State name="x" <broken</Hint>)", 1, " (line 1): Unexpected '<'" },
        { "<Hint>\n<State name=\"kept\"/>\n", 1,
            " (line 3): the file ends inside the element Hint: it is cut short, and what came after the "
            "cut is missing" },
        { R"(<Hint><State name="kept"><Object name="a"/><State></Hint>)", 1,
            " (line 1): End 'Hint' Doesn't Match Start 'State'" },
        { "", 0, ": holds no element: the file is empty or damaged" },
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.xml);
        WriteHints(c.xml);
        // The log grows across the cases, so each one searches only what was written after this
        // point.
        const std::size_t logStart = space.Log().size();
        LocationHint hint("./locations/yard");
        ASSERT_EQ(hint.GetStates().size(), c.states);
        // The empty file leaves no current state to read a name from.
        if (c.states != 0) {
            EXPECT_EQ(hint.GetCurrentState()->name, "kept");
        }
        const std::string log = space.Log().substr(logStart);
        // The line break at the end makes sure the report stops there and has nothing appended.
        EXPECT_NE(log.find(std::string("Content error: ./locations/yard/Hint.xml") + c.report + "\n"),
            std::string::npos)
            << log;
    }
    {
        std::string many = "<Hint>";
        for (int i = 0; i < 1000; ++i)
            many += "<State name=\"s" + std::to_string(i) + "\"><Object name=\"o\"/></State>";
        WriteHints(many + "</Hint>");
        LocationHint hint("./locations/yard");
        ASSERT_EQ(hint.GetStates().size(), 1000u);
        // The last of 1000 names must still be found, and the pointer must refer to the list as it
        // stands after all that growth.
        hint.SelectState("s999");
        EXPECT_EQ(hint.GetCurrentState(), &hint.GetStates().back());
    }
}

// The overlay's texts with their baselines; lines are 24 pixels apart in the recording font.
TEST_F(LocationHintTest, TheDeveloperOverlayShowsTheStateAndTheLastHint)
{
    WriteHints(R"(<Hint><State name="start" level="yard">
  <Dialog path="d1.xml"/><Dialog path="d2.xml"/><Object name="Key"/>
</State></Hint>)");
    LocationHint hint("./locations/yard");
    Tesk::EmitGlobal(GameEvent_Success_Hint { { "yard.Key", "BeltPack.key" } });
    TestSupport::RecordingRender render;
    Graphics graphics(&render);
    RecordingFont font;

    hint.DrawDebugInfo(graphics, &font);
    EXPECT_TRUE(render.calls.empty() && font.drawn.empty()) << "nothing outside developer mode";

    // Switches the global flag off again when the test ends, including when an ASSERT leaves it
    // early, so later tests do not run in developer mode.
    struct DeveloperMode {
        DeveloperMode() { Velk::gDeveloperMode = true; }
        ~DeveloperMode() { Velk::gDeveloperMode = false; }
    } developerMode;
    hint.DrawDebugInfo(graphics, &font);
    ASSERT_FALSE(render.calls.empty());
    // The first call is the dark backdrop: black with alpha 0x96, which is 150 of 255.
    EXPECT_EQ(render.calls[0].Color(0), 0x96000000u);
    struct Line {
        std::string text;
        float x, y;
    };
    // Dialogs are listed at x 15 and objects at x 512, both from y 70. Each further entry is 24
    // lower, so the second dialog is at 94 and the second hint name at 224.
    const Line expected[] = { { "Hint state: name = 'start'", 15, 15 }, { "Dialogs ", 15, 50 },
        { "Objects: ", 512, 50 }, { "d1.xml", 15, 70 }, { "d2.xml", 15, 94 }, { "Key", 512, 70 },
        { "LastSuccessHint: yard.Key", 15, 200 }, { "LastSuccessHint: BeltPack.key", 15, 224 } };
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(font.drawn.size(), std::size(expected));
    for (std::size_t i = 0; i < font.drawn.size(); ++i) {
        EXPECT_EQ(font.drawn[i].text, expected[i].text);
        EXPECT_EQ(font.drawn[i].x, expected[i].x) << expected[i].text;
        EXPECT_EQ(font.drawn[i].y, expected[i].y) << expected[i].text;
        EXPECT_EQ(font.drawn[i].color, Tesk::Color::White);
    }

    // Without states only the last hint is listed.
    LocationHint empty("./locations/nowhere");
    // Sent again because this second object did not exist at the first event and has no last hint
    // yet.
    Tesk::EmitGlobal(GameEvent_Success_Hint { { "yard.Box" } });
    // Drops the texts of the earlier drawing, so that the count covers only this one.
    font.drawn.clear();
    empty.DrawDebugInfo(graphics, &font);
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_EQ(font.drawn[0].text, "LastSuccessHint: yard.Box");
}

} // namespace
