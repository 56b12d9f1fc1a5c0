/*
 * Checks a string table that finds texts by key, ignoring case, or by position written as "#n".
 * Tables are filled from XML through a parser or in code through Add, and keys are looked up
 * before and after Finalize. Further cases cover the text shown for an unknown key, the single
 * report made about it, and files that Load refuses partway. Reports are gathered in a global
 * vector through a callback that one test installs and afterwards replaces with the previous one.
 */
#include "velk/_tesk/archive/StringTable.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/framework/resources/XmlParser.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::TempDir;

// The parser opens files, so the text goes through a temporary one. Folder and parser last only
// for this call, while the table is used after it. A file that fails to open has its own
// expectation, apart from the result of Load.
bool LoadText(StringTable& table, const std::string& xml)
{
    TempDir dir;
    Fw::XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(dir.Write("t.str.xml", xml)));
    return table.Load(parser);
}

// The XML comment takes no position, so the four texts are #0 to #3. The one without an id can be
// reached by position only, and the run of blanks in "Good   bye" comes back as one.
const char* const kTable = R"xml(<?xml version="1.0" encoding="utf-8"?>
<StringTable NotFoundString="[??]" NotFoundAddId="no" EmptyString="(empty)">
  <!-- greetings -->
  <String id="HELLO" text="Hello"/>
  <String id="Bye" text="ignored">Good   bye &amp; thanks</String>
  <String text="no id"/>
  <String id="Path/Key" text="slash"/>
</StringTable>
)xml";

TEST(StringTableTest, LookupsByKeyAndPosition)
{
    StringTable table;
    ASSERT_TRUE(LoadText(table, kTable));

    // The number with 23 digits does not fit in 64 bits; it must count as past the end and not
    // wrap round to a valid position.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        { "HELLO", "Hello" },
        { "hello", "Hello" },
        { "hElLo", "Hello" },
        { "BYE", "Good bye & thanks" }, // inner text beats the attribute
        { "path/key", "slash" },
        { "path\\key", "[??]" }, // no slash folding for keys
        { "#0", "Hello" },
        { "#2", "no id" },
        { "#3", "slash" },
        { "#2x", "no id" }, // the number ends at the first non-digit
        { "#4", "[??]" }, // past the last text
        { "#99999999999999999999999", "[??]" },
        { "#", "[??]" },
        { "missing", "[??]" },
        { "", "(empty)" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.Get(c.key), c.text) << c.key;
        EXPECT_EQ(table.GetString(std::string(c.key)), c.text) << c.key;
    }
    EXPECT_EQ(table.FindIndex("bye"), 1);
    EXPECT_EQ(table.FindIndex("#4"), -1);
    // A null key gets the text for an empty key, not the not-found text.
    EXPECT_EQ(table.Get(nullptr), "(empty)");
}

TEST(StringTableTest, NotFoundAddIdSwitch)
{
    // "no" and "false" switch the key off whatever their case; an empty value leaves it on, just
    // like an absent attribute.
    struct Case {
        const char* attribute;
        const char* result;
    } cases[] = {
        { "", "[?]missing" }, // absent: the default, on
        { "NotFoundAddId=\"no\"", "[?]" },
        { "NotFoundAddId=\"NO\"", "[?]" },
        { "NotFoundAddId=\"False\"", "[?]" },
        { "NotFoundAddId=\"yes\"", "[?]missing" },
        { "NotFoundAddId=\"\"", "[?]missing" },
    };
    for (const Case& c : cases) {
        StringTable table;
        ASSERT_TRUE(
            LoadText(table, std::string("<StringTable NotFoundString=\"[?]\" ") + c.attribute + "/>"));
        EXPECT_EQ(table.Get("missing"), c.result) << c.attribute;
    }

    // With nothing loaded, an unknown key shows as itself with no text in front, and so does a
    // position.
    StringTable fresh;
    EXPECT_EQ(fresh.Get("KEY"), "KEY");
    EXPECT_EQ(fresh.Get("#0"), "#0");
    EXPECT_EQ(fresh.Get(""), "");
}

TEST(StringTableTest, TextsAddedAfterLoadAreFound)
{
    StringTable table;
    ASSERT_TRUE(LoadText(table, kTable));
    // Add returns the new number of texts, not the position: the table held four, so this gives 5
    // while the text is found at "#4".
    EXPECT_EQ(table.Add("anonymous", ""), 5);
    EXPECT_EQ(table.Add("late", "LATE_KEY"), 6);
    // Looked up before Finalize, so ids added after loading must be found without having been
    // sorted in.
    EXPECT_EQ(table.Get("late_key"), "late");
    EXPECT_EQ(table.Get("#4"), "anonymous");
    EXPECT_EQ(table.Get("hello"), "Hello");
    table.Finalize();
    EXPECT_EQ(table.Get("late_key"), "late");
    EXPECT_EQ(table.Get("bye"), "Good bye & thanks");
}

TEST(StringTableTest, SortedSearchFindsEveryId)
{
    // Ids around the letters' case gap ('[' .. '`' lie between 'Z' and 'a') and in mixed case.
    std::vector<std::string> ids;
    // 7919 shares no factor with 1000, so the numbers 0, 919, 838 and so on do not repeat within
    // 300 steps and the ids stay distinct even when case is ignored.
    for (int i = 0; i < 300; ++i) {
        std::string id = "k" + std::to_string(i * 7919 % 1000);
        // '_' sorts after 'A' but before 'a', so sorting and searching must fold case the same way
        // or some of these ids would be missed.
        id += "_[]^`AbC"[i % 8];
        ids.push_back(id);
    }
    // The fixed seed keeps the order of insertion the same from run to run.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
    StringTable table;
    for (const std::string& id : ids)
        table.Add("text of " + id, id);
    table.Finalize();
    for (const std::string& id : ids) {
        std::string upper = id;
        std::transform(
            upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(table.Get(upper), "text of " + id) << id;
    }
    // The numbers stop at 999, so this key cannot be among the ids.
    EXPECT_EQ(table.FindIndex("k1000a"), -1);
}

std::vector<std::string> gReports;

// A key that a table read from a file lacks shows as the not-found text and is a content error
// naming the file and the key: once per key, also through a copy of the table and from two threads
// at once. A table built in code names no file and reports nothing.
TEST(StringTableTest, AnUnknownKeyIsReportedOnceWithItsFile)
{
    gReports.clear();
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gReports.push_back(text); });
    TempDir dir;
    Fw::XMLParser parser;
    const std::string file = dir.Write("common.str.xml",
        R"(<StringTable NotFoundString="[?] "><String id="STR_COMMON/HUD_HINT" text="Hint"/></StringTable>)");
    ASSERT_TRUE(parser.OpenFile(file));
    StringTable table;
    ASSERT_TRUE(table.Load(parser));
    // Copied before the first lookup: table and copy have to share what was already reported, or
    // the same key would be reported once for each.
    const StringTable copy = table;
    const auto lookUp = [&table, &copy] {
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(table.Get("STR_COMMON/HUD_TASKS"), "[?] STR_COMMON/HUD_TASKS");
            EXPECT_EQ(copy.Get("STR_COMMON/HUD_TASKS"), "[?] STR_COMMON/HUD_TASKS");
        }
    };
    // Two threads, fifty rounds and two tables make 200 lookups of one missing key, which must
    // leave a single report.
    std::thread loader(lookUp);
    lookUp();
    loader.join();
    // A second missing key gives the second report; it is shown and reported in the spelling that
    // was asked for.
    EXPECT_EQ(copy.Get("stR_common/i_spy_list_progress"), "[?] stR_common/i_spy_list_progress");
    EXPECT_EQ(table.Get("STR_COMMON/HUD_HINT"), "Hint");
    StringTable built;
    EXPECT_EQ(built.Get("STR_COMMON/HUD_TASKS"), "STR_COMMON/HUD_TASKS");
    Tesk::SetContentErrorReport(before);

    ASSERT_EQ(gReports.size(), 2u);
    EXPECT_EQ(gReports[0],
        "\"" + file
            + "\": the string table has no text for the key \"STR_COMMON/HUD_TASKS\"; "
              "\"[?] STR_COMMON/HUD_TASKS\" is shown in its place");
    EXPECT_NE(gReports[1].find("\"stR_common/i_spy_list_progress\""), std::string::npos) << gReports[1];
}

TEST(StringTableTest, BadFilesReturnFalse)
{
    struct Case {
        const char* xml;
        const char* note;
        // Load does not take back what it read before the fault, so "A" stays available after the
        // later errors, while a wrong root is refused before its entries are read.
        int kept; // texts reachable by "#n" afterwards
    } cases[] = {
        { "<Strings><String id=\"A\" text=\"a\"/></Strings>", "wrong root", 0 },
        { "<StringTable><String id=\"A\" text=\"a\"/><Other/></StringTable>", "unknown element", 1 },
        { "<StringTable><String id=\"A\" text=\"a\"/><?pi x?></StringTable>", "instruction", 1 },
        { "<StringTable><String id=\"A\" text=\"a\"/>", "file ends early", 1 },
        { "<StringTable><String id=\"A\" text=\"a\"/></StringTable", "broken end tag", 1 },
    };
    for (const Case& c : cases) {
        StringTable table;
        EXPECT_FALSE(LoadText(table, c.xml)) << c.note;
        EXPECT_EQ(table.FindIndex("#0"), c.kept > 0 ? 0 : -1) << c.note;
        if (c.kept > 0) {
            EXPECT_EQ(table.Get("a"), "a") << c.note; // unsorted tail still searched
        }
    }
}

} // namespace
