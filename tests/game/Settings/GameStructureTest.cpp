#include "game/Settings/GameStructure.h"

#include "game/App/GameApp.h"
#include "game/Settings/GameSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kFolder = "./locations/";
constexpr const char* kExtraContentFile = "localized/en/!ce/CollectorsEdition.xml";

// The steps as "L:name" (location) or "P:name" (cut-scene), with "+" after an extra-play step.
std::vector<std::string> StepNames(const GameStructure& structure)
{
    std::vector<std::string> names;
    for (const GameStructureStep& step : structure.GetSteps())
        names.push_back(std::string(step.Kind == GameStructureStep::kLocation ? "L:" : "P:") + step.Name
            + (step.ExtraPlay ? "+" : ""));
    return names;
}

class GameStructureTest : public ::testing::Test {
protected:
    GameStructureTest() { GameSettings::SetCurrent({}); }
    ~GameStructureTest() override { GameSettings::SetCurrent({}); }

    // Writes a location folder whose "Location.xml" names one level.
    void WriteLocation(const std::string& name) const
    {
        Write("locations/" + name + "/Location.xml",
            R"(<Location><Levels><Level path="a"/></Levels></Location>)");
    }
    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
    }
    void WriteStructure(const std::string& steps) const
    {
        Write("locations/GameStructure.xml", "<GameStructure>\n" + steps + "</GameStructure>\n");
    }
    std::string Log() const
    {
        Debug::FlushLog();
        return log.Content();
    }

    TestSupport::ScopedLog log { "GameStructureTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
};

// The demo's own files, as the build lays them out for packing: the settings, the intro step and
// the lighthouse with its levels and texts.
TEST_F(GameStructureTest, TheDemoLoads)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    GameStructure structure;
    ASSERT_EQ(structure.Load(kFolder), 3);
    EXPECT_EQ(
        StepNames(structure), (std::vector<std::string> { "P:PX_intro", "L:lighthouse", "P:PX_ending" }));
    EXPECT_FALSE(structure.HasExtraContent());
    const LocationInfo* lighthouse = structure.FindLocation("lighthouse");
    ASSERT_NE(lighthouse, nullptr);
    EXPECT_EQ(lighthouse->Index, 0);
    EXPECT_EQ(lighthouse->Levels.size(), 7u);
    ASSERT_TRUE(lighthouse->Strings);
    EXPECT_EQ(lighthouse->Strings->Get("yard"), "The Yard");
    EXPECT_EQ(GameSettings::Current().HintFillUpTime, (GameSettings::PerDifficulty { 45, 90 }));

    structure.Log();
    const std::string logged = Log();
    for (const char* line : { "Settings: HintFillUpTime = 45, 90\n", "Extra content: none\n",
             "Game step 1: cut-scene \"PX_intro\"\n", "Game step 2: location \"lighthouse\"\n",
             "Game step 3: cut-scene \"PX_ending\"\n",
             "Location \"lighthouse\" level \"yard\": normal, hidden objects, ambient list \"shore\"\n",
             "Location \"lighthouse\" level \"clock\": popup, can click\n" })
        EXPECT_NE(logged.find(line), std::string::npos) << line;
    // Nothing in the demo's files is reported.
    EXPECT_EQ(logged.find("unknown"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("cannot be read"), std::string::npos) << logged;
}

// Steps in file order; extra-play steps only with the extra content; "true" compared exactly.
TEST_F(GameStructureTest, StepsAndExtraPlay)
{
    for (const char* name : { "one", "two", "extra" })
        WriteLocation(name);
    WriteStructure(R"(<Parallax path="PX_a"/>
        <Location path="one"/>
        <Location path="extra" collectors_edition="true"/>
        <Parallax path="PX_b" collectors_edition="true"/>
        <Location path="two" collectors_edition="TRUE"/>
    )");
    GameStructure structure;
    EXPECT_EQ(structure.Load(kFolder), 3);
    EXPECT_EQ(StepNames(structure), (std::vector<std::string> { "P:PX_a", "L:one", "L:two" }));
    EXPECT_EQ(structure.FindLocation("extra"), nullptr);

    Write(kExtraContentFile, R"(<CollectorsEdition SG_Path="sg/" CE_Path="ce/"/>)");
    EXPECT_EQ(structure.Load(kFolder), 5);
    EXPECT_EQ(StepNames(structure),
        (std::vector<std::string> { "P:PX_a", "L:one", "L:extra+", "P:PX_b+", "L:two" }));
    EXPECT_TRUE(structure.HasExtraContent());
    EXPECT_EQ(structure.GetStrategyGuidePath(), "sg/");
    EXPECT_EQ(structure.GetExtraContentPath(), "ce/");
    // Location indices count the locations, in order.
    ASSERT_NE(structure.FindLocation("two"), nullptr);
    EXPECT_EQ(structure.FindLocation("one")->Index, 0);
    EXPECT_EQ(structure.FindLocation("extra")->Index, 1);
    EXPECT_EQ(structure.FindLocation("two")->Index, 2);
    EXPECT_EQ(structure.FindLocation("Two"), nullptr);

    // The file's presence alone is the switch; without a CollectorsEdition element the paths of
    // the previous load stay, and so they do through Clear.
    Write(kExtraContentFile, "");
    EXPECT_EQ(structure.Load(kFolder), 5);
    EXPECT_TRUE(structure.HasExtraContent());
    EXPECT_EQ(structure.GetStrategyGuidePath(), "sg/");
    structure.Clear();
    EXPECT_TRUE(structure.GetSteps().empty());
    EXPECT_TRUE(structure.GetLocations().empty());
    EXPECT_FALSE(structure.HasExtraContent());
    EXPECT_EQ(structure.GetExtraContentPath(), "ce/");
}

// A location whose "Location.xml" cannot be read is reported and left out, but keeps its step, so
// that the game stops there rather than passing over it; the next location takes its index.
TEST_F(GameStructureTest, ALocationThatFailsIsLeftOutButKeepsItsStep)
{
    WriteLocation("good");
    Write("locations/empty/Location.xml", "");
    WriteStructure(R"(<Location path="missing"/>
        <Location path="empty"/>
        <Location path="good"/>
    )");
    GameStructure structure;
    EXPECT_EQ(structure.Load(kFolder), 3);
    EXPECT_EQ(StepNames(structure), (std::vector<std::string> { "L:missing", "L:empty", "L:good" }));
    EXPECT_EQ(structure.FindLocation("missing"), nullptr);
    EXPECT_EQ(structure.FindLocation("empty"), nullptr);
    EXPECT_EQ(structure.FindLocation("good")->Index, 0);
    const std::string logged = Log();
    EXPECT_NE(logged.find("Content error: \"./locations/missing/Location.xml\" cannot be read: the location "
                          "\"missing\" cannot be played until the file is mended"),
        std::string::npos)
        << logged;
    EXPECT_NE(
        logged.find("\"./locations/empty/Location.xml\": holds no \"Location\" element"), std::string::npos)
        << logged;
}

// Two steps of one name, a location and a cut-scene included: the engine's report, a request to
// quit, and nothing after the second is read.
TEST_F(GameStructureTest, TwoStepsOfOneNameEndTheGame)
{
    GameApp app; // the game ends through the application's Quit
    WriteLocation("same");
    WriteLocation("after");
    Write("locations/Settings.xml", "<Settings/>");
    Write("localized/en/strings/same.str.xml", "<StringTable/>");
    WriteStructure(R"(<Location path="same"/>
        <Parallax path="same"/>
        <Location path="after"/>
    )");
    GameStructure structure;
    EXPECT_EQ(structure.Load(kFolder), 1);
    EXPECT_EQ(StepNames(structure), (std::vector<std::string> { "L:same" }));
    EXPECT_EQ(structure.FindLocation("after"), nullptr);
    EXPECT_TRUE(app.IsShuttingDown());
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("GameStructure.xml -> 2 or more the same names"), std::string::npos)
        << shown[0].text;
    EXPECT_NE(Log().find("element GameStructure/Parallax (line 3): a second step named \"same\""),
        std::string::npos);
}

// Files missing, empty, broken or with elements out of place: logged with the file's path, the
// rest is read, and nothing ends the game. A file that was not read to its end tells its caller
// why (GetFault), with its path and line.
TEST_F(GameStructureTest, BadFiles)
{
    WriteLocation("one");
    const struct {
        const char* name;
        const char* structure; // nullptr: no file
        int steps;
        const char* logged; // empty for a fault: the game reports that itself, with what follows
        const char* fault; // how GetFault begins; empty: the file was read to its end
    } cases[] = {
        { "missing", nullptr, 0, "\"./locations/GameStructure.xml\": not found: the game has no steps",
            "\"./locations/GameStructure.xml\": not found" },
        { "empty", "", 0, "\"./locations/GameStructure.xml\": holds no step of the game",
            "\"./locations/GameStructure.xml\": the file is empty" },
        { "another root", R"(<Game><Location path="one"/></Game>)", 0,
            "element Game (line 1): unknown element", "" },
        { "unknown step", "<GameStructure>\n<Level path=\"one\"/></GameStructure>", 0,
            "element GameStructure/Level (line 2): unknown element", "" },
        { "no path", R"(<GameStructure><Location/><Location path="one"/></GameStructure>)", 1,
            "a step without \"path\" is skipped", "" },
        { "broken", "<GameStructure><Location path=\"one\"/>\n\n<Parallax path=\"PX\"</GameStructure>", 1, "",
            "\"./locations/GameStructure.xml\": not well-formed XML at line 3 (" },
        { "cut short", "<GameStructure>\n<Location path=\"one\"/>\n", 1, "",
            "\"./locations/GameStructure.xml\": ends at line 3 inside the element GameStructure: the file is "
            "cut short" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log.Dir().Path() / "locations/GameStructure.xml");
        if (c.structure != nullptr)
            Write("locations/GameStructure.xml", c.structure);
        const std::size_t logStart = Log().size();
        GameStructure structure;
        EXPECT_EQ(structure.Load(kFolder), c.steps);
        const std::string logged = Log().substr(logStart);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        EXPECT_EQ(structure.GetFault().substr(0, std::string(c.fault).size()), c.fault);
        EXPECT_EQ(structure.GetFault().empty(), *c.fault == '\0') << structure.GetFault();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // Settings.xml is missing throughout: each load says so and the settings stay.
    EXPECT_NE(
        Log().find("\"./locations/Settings.xml\": the file is missing: the game settings stay as they were"),
        std::string::npos);
    EXPECT_EQ(GameSettings::Current().HintRadius, 1.0f);
}

// Settings are read before the locations, so a location without its own ambient timing takes the
// file's values.
TEST_F(GameStructureTest, SettingsComeBeforeTheLocations)
{
    Write("locations/Settings.xml", R"(<Settings AmbientTrackStartDelay="3" AmbientTrackPause="9"/>)");
    WriteLocation("one");
    WriteStructure(R"(<Location path="one"/>)");
    GameStructure structure;
    ASSERT_EQ(structure.Load(kFolder), 1);
    EXPECT_EQ(structure.FindLocation("one")->AmbientStartDelay, 3.0f);
    EXPECT_EQ(structure.FindLocation("one")->AmbientPause, 9.0f);
}

} // namespace
