/*
 * Writes small Location.xml texts into the test's own folder, loads them through LocationInfo and
 * checks the fields, the return value, the Fault text and the log lines that result. The fixture
 * moves the working directory into that folder, so relative paths such as "./locations/" reach the
 * files just written. It also sets known game settings, against which absent or bad timing values
 * are checked. Most tests go through LoadText and then read the log, which keeps growing during a
 * test; where earlier lines could mislead, the search starts at a remembered size.
 */
#include "game/GAME/LocationInfo.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/Settings/GameSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kFolder = "./locations/";

class LocationInfoTest : public ::testing::Test {
protected:
    // The two settings differ from each other, so a start delay that took the pause's fallback, or
    // the reverse, would show as 7 instead of 4. They must be in place before the first Load.
    LocationInfoTest()
    {
        GameSettings settings;
        settings.AmbientTrackStartDelay = 4;
        settings.AmbientTrackPause = 7;
        GameSettings::SetCurrent(settings);
    }
    // The current settings are shared by the whole test program, so they go back to a default
    // GameSettings for the tests that follow.
    ~LocationInfoTest() override { GameSettings::SetCurrent({}); }

    // Writes "Location.xml" of location loc and loads it.
    LocationInfo LoadText(const std::string& content, bool expected = true)
    {
        log.Dir().Write("locations/loc/Location.xml", content);
        LocationInfo info(3);
        // An EXPECT does not leave the function, so the info is returned even when the load fails
        // or answers unexpectedly. Every call writes the same path, which lets one test load
        // several texts in turn.
        EXPECT_EQ(info.Load(kFolder, "loc"), expected);
        return info;
    }
    std::string Log() const
    {
        // Flushed first so that lines still waiting to be written are part of the content
        // searched.
        Debug::FlushLog();
        return log.Content();
    }

    // Declared first because cwd is built from its folder. Members are destroyed in reverse order,
    // so cwd goes before the log whose folder it uses.
    TestSupport::ScopedLog log { "LocationInfoTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
};

// The location's attributes, its levels and its ambient lists, each at its own position.
TEST_F(LocationInfoTest, ReadsTheLocationItsLevelsAndAmbientLists)
{
    const LocationInfo info = LoadText(R"(<?xml version="1.0"?>
<Location parallax="PX_loc" amb_music="loc1" awardt_music="" amb_pause="0">
    <Levels>
        <Level path="hall" popup="false" can_click="True" ambient_list="wind"/>
        <Level path="box" popup="" can_click="true" i_spy="no"/>
    </Levels>
    <Level path="stray"/>
</Location>
<AmbientLists>
    <List id="wind"><Track path="amb/wind"/><Track path="amb/gust"/></List>
    <List id="wind"><Track path="amb/calm"/></List>
</AmbientLists>
)");
    EXPECT_EQ(info.Index, 3);
    EXPECT_EQ(info.Name, "loc");
    // The name "loc" ends in no separator, so a backslash is appended.
    EXPECT_EQ(info.Directory, "./locations/loc\\");
    EXPECT_EQ(info.Parallax, "PX_loc");
    // The folder "music/" is put in front but no extension is added, while the tracks of the
    // ambient lists below get ".ogg" as well.
    EXPECT_EQ(info.AmbientMusic, "music/loc1");
    EXPECT_EQ(info.AwardMusic, "");
    EXPECT_EQ(info.AmbientStartDelay, 4.0f); // absent: the game setting
    // A written "0" is a real value and must not be taken for an absent one, which would give 7.
    EXPECT_EQ(info.AmbientPause, 0.0f);

    ASSERT_EQ(info.Levels.size(), 2u);
    EXPECT_EQ(info.Levels[0].Path, "hall");
    EXPECT_TRUE(info.Levels[0].Popup); // present, whatever its value
    EXPECT_FALSE(info.Levels[0].CanClick); // only "true" exactly
    // This level has no i_spy attribute; the second has i_spy="no" and still counts as true,
    // because presence decides, as with popup.
    EXPECT_FALSE(info.Levels[0].ISpy);
    EXPECT_EQ(info.Levels[0].AmbientListId, "wind");
    EXPECT_TRUE(info.Levels[1].CanClick);
    EXPECT_TRUE(info.Levels[1].ISpy);

    ASSERT_EQ(info.AmbientLists.size(), 2u); // the same id twice: both, in file order
    EXPECT_EQ(info.AmbientLists.front().Id, "wind");
    EXPECT_EQ(info.AmbientLists.front().Tracks,
        (std::vector<std::string> { "music/amb/wind.ogg", "music/amb/gust.ogg" }));
    EXPECT_EQ(info.AmbientLists.front().Current, 0);
    EXPECT_EQ(info.AmbientLists.back().Tracks, (std::vector<std::string> { "music/amb/calm.ogg" }));

    // The level outside "Levels" is skipped, with a line naming the file and the element.
    EXPECT_NE(
        Log().find("\"./locations/loc/Location.xml\": element Location/Level (line 7): unknown element"),
        std::string::npos)
        << Log();
}

// Ambient timing: absent takes the game setting; a value that is no number of seconds too, with a
// log line; a name ending in a separator gets no second one.
TEST_F(LocationInfoTest, AmbientTimingAndFolder)
{
    // Columns are the attributes, the expected start delay and pause, and whether a complaint is
    // logged. An absent attribute falls back silently, while an empty one is reported. A sign or
    // an exponent also disqualifies a value, so "-1" and "1e3" give 4, not -1 or 1000.
    const struct {
        const char* attributes;
        float startDelay;
        float pause;
        bool logged;
    } cases[] = {
        { R"(amb_start_delay="1.5" amb_pause="2")", 1.5f, 2, false },
        { "", 4, 7, false },
        { R"(amb_pause="")", 4, 7, true },
        { R"(amb_pause="soon")", 4, 7, true },
        { R"(amb_start_delay="-1")", 4, 7, true },
        { R"(amb_start_delay="1e3")", 4, 7, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The log holds the lines of earlier cases too, so the search begins where this case's
        // lines begin.
        const std::size_t logStart = Log().size();
        const LocationInfo info = LoadText(std::string("<Location ") + c.attributes + "/>");
        EXPECT_EQ(info.AmbientStartDelay, c.startDelay);
        EXPECT_EQ(info.AmbientPause, c.pause);
        EXPECT_EQ(Log().find("is no number of seconds", logStart) != std::string::npos, c.logged);
    }
    LocationInfo slash(0);
    // This reads the file left by the last case, whose "1e3" is a bad delay: a bad timing value
    // does not make the load fail.
    EXPECT_TRUE(slash.Load(kFolder, "loc/"));
    EXPECT_EQ(slash.Directory, "./locations/loc/");
}

// What cannot describe a location fails; a syntax error keeps what came before it.
TEST_F(LocationInfoTest, BadFiles)
{
    LocationInfo missing(0);
    EXPECT_FALSE(missing.Load(kFolder, "nowhere"));
    // The folder is filled in even though there is no file to read.
    EXPECT_EQ(missing.Directory, "./locations/nowhere\\");

    // An empty file and one without a Location element both fail, unlike the bare "<Location/>"
    // further down, which loads with no levels and a log line.
    LoadText("", false);
    LoadText(R"(<AmbientLists><List id="a"/></AmbientLists>)", false);
    EXPECT_NE(
        Log().find("\"./locations/loc/Location.xml\": holds no \"Location\" element"), std::string::npos);
    EXPECT_TRUE(LoadText("<Location/>").Levels.empty());
    EXPECT_NE(Log().find("\"./locations/loc/Location.xml\": names no level"), std::string::npos);

    const LocationInfo broken = LoadText("<Location>\n<Levels><Level path=\"a\"/>\n<Level path=\"b\"\n");
    ASSERT_EQ(broken.Levels.size(), 1u);
    EXPECT_EQ(broken.Levels[0].Path, "a");
    EXPECT_NE(broken.Fault.find("\"./locations/loc/Location.xml\": not well-formed XML at line 4"),
        std::string::npos)
        << broken.Fault;
    // Cut between two elements: no syntax error, but the open elements tell.
    const LocationInfo cut = LoadText("<Location>\n<Levels><Level path=\"a\"/>\n");
    ASSERT_EQ(cut.Levels.size(), 1u);
    EXPECT_NE(cut.Fault.find("\"./locations/loc/Location.xml\": ends at line 3 inside the element "
                             "Location/Levels: the file is cut short, what came after the cut is missing"),
        std::string::npos)
        << cut.Fault;
    EXPECT_NE(Log().find(cut.Fault), std::string::npos);
    // A complete file leaves Fault empty, so a non-empty Fault marks a damaged one.
    EXPECT_EQ(LoadText("<Location><Levels><Level path=\"a\"/></Levels></Location>").Fault, "");

    const std::size_t logStart = Log().size();
    LoadText(R"(<Location amb_musik="x"><Levels><Level path="a" ambient_list="none"/><Level/><Level path="a"/>
        </Levels></Location><AmbientLists><List id="l"><Track/></List></AmbientLists>)");
    const std::string logged = Log().substr(logStart);
    for (const char* line : { "element Location (line 1): unknown attribute \"amb_musik\" ignored",
             "a level without \"path\" has no name and no folder", "a second level named \"a\"",
             "element AmbientLists/List/Track (line 2): a track without \"path\" is skipped",
             "level \"a\" names the ambient list \"none\", which the file does not hold" })
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
}

// A location that names no level would open empty: the player is shown a content error.
TEST_F(LocationInfoTest, ALocationWithoutALevelIsAContentErrorThePlayerSees)
{
    SetAppTitle("Locations");
    Plat::FakeMessageBox boxes;
    // With a string table present, the absent level is the one fault this load can meet.
    log.Dir().Write("localized/en/strings/loc.str.xml", "<StringTable/>");
    {
        // The app lives for this block alone, so the boxes are counted after its destruction.
        GameApp app;
        EXPECT_TRUE(LoadText("<Location><Levels/></Location>").Levels.empty());
    }
    // Reset before the ASSERT below, which leaves the test when it fails and would skip this.
    SetAppTitle("");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(
        boxes.Boxes()[0].text.find(
            "\"./locations/loc/Location.xml\": names no level: the location \"loc\" has nothing to play"),
        std::string::npos)
        << boxes.Boxes()[0].text;
}

// The location's texts come from the localized folder's strings/<name>.str.xml, loaded once; a
// missing table is named and leaves an empty one, so lookups still answer.
TEST_F(LocationInfoTest, StringTable)
{
    log.Dir().Write("localized/en/strings/loc.str.xml",
        R"(<StringTable NotFoundString="?"><String id="hall" text="The Hall"/></StringTable>)");
    const LocationInfo info = LoadText("<Location/>");
    // Load has fetched the table by itself, and the next line dereferences it, so a null pointer
    // must stop the test here.
    ASSERT_TRUE(info.Strings);
    EXPECT_EQ(info.Strings->Get("hall"), "The Hall");

    LocationInfo twice(0);
    twice.LoadStringTable("./localized/en/strings/loc.str.xml");
    const auto* first = twice.Strings.get();
    // No such file was written. The second call must keep the table already held, which the
    // unchanged pointer and the text of "hall" show.
    twice.LoadStringTable("./localized/en/strings/other.str.xml");
    EXPECT_EQ(twice.Strings.get(), first);
    EXPECT_EQ(twice.Strings->Get("hall"), "The Hall");

    LocationInfo none(0);
    log.Dir().Write("locations/none/Location.xml", "<Location/>");
    ASSERT_TRUE(none.Load(kFolder, "none"));
    ASSERT_TRUE(none.Strings);
    // The empty table answers with the key itself.
    EXPECT_EQ(none.Strings->Get("hall"), "hall");
    EXPECT_NE(
        Log().find("\"./localized/en/strings/none.str.xml\": the file is missing: the location's texts show "
                   "their keys until it is there"),
        std::string::npos);

    log.Dir().Write("localized/en/strings/bad.str.xml",
        "<StringTable><String id=\"a\" text=\"A\"/>\n<String id=\"b\" text=\"B\"</StringTable>");
    LocationInfo bad(0);
    bad.LoadStringTable("./localized/en/strings/bad.str.xml");
    EXPECT_EQ(bad.Strings->Get("a"), "A");
    EXPECT_NE(Log().find("\"./localized/en/strings/bad.str.xml\": is no readable string table (line 2"),
        std::string::npos)
        << Log();
}

} // namespace
