/*
 * Checks ReadNumbers, which splits an attribute's text into as many whole numbers as it is given
 * ranges and returns whether it stored them. The first test names file, line and element by hand
 * and runs a table of texts; the second lets a LoaderXml supply them. A refused value leaves the
 * target array alone and is reported in a message box, the error list and the log, whose texts the
 * tests compare.
 */
#include "game/Misc/NumberAttributes.h"

#include "game/App/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class NumberAttributesTest : public ::testing::Test {
protected:
    std::string ErrorList() const { return TestSupport::ReadFile(log.Dir().Str() + "/error_list.txt"); }

    // Declared first, so the log's folder exists before GameApp starts and is still there while
    // GameApp is destroyed.
    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    GameApp app;
};

// A position may be 0 or negative while a size starts at 1, which is why "512,384,824,0" fails on
// item 4.
constexpr NumberRange kPosition { -2048, 2048 };
constexpr NumberRange kSize { 1, 2048 };

TEST_F(NumberAttributesTest, AValueThatIsNotWholeNumbersInRangeIsReportedAndTheDefaultKept)
{
    struct Case {
        const char* text;
        bool read;
        const char* fault; // how the report says what is wrong; empty when read
    };
    // The count is judged before the items: "abc -1" is reported as not 4 numbers, not for abc. Of
    // several bad items the first is named, so 1e9 hides the -1 after it. Two commas in a row
    // enclose an empty item that counts.
    const Case cases[] = {
        { "512,384,824,216", true, "" },
        { " 512 , 384,824 ,216 ", true, "" },
        { "512 384 824 216", true, "" },
        { "+512 384 +824 216", true, "" },
        { "512,384,1e9,-1", false, "item 3 \"1e9\" is not a whole number" },
        { "abc -1", false, "is not 4 whole numbers" },
        { "512,384,824,0", false, "item 4 0 is not within 1..2048" },
        { "512,384,4000,216", false, "item 3 4000 is not within 1..2048" },
        { "512,,824,216", false, "item 2 \"\" is not a whole number" },
        { "512,384,824,216,9", false, "is not 4 whole numbers" },
        { "512,384,824,99999999999", false, "item 4 \"99999999999\" is not a whole number" },
        { "512,384,+-824,216", false, "item 3 \"+-824\" is not a whole number" },
        { "0x10,384,824,216", false, "item 1 \"0x10\" is not a whole number" },
        { "", false, "is not 4 whole numbers" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int rect[4] = { 512, 384, 824, 216 };
        // Starts with other numbers than the text holds, so the comparison passes only if
        // ReadNumbers wrote them.
        int read[4] = { 1, 2, 3, 4 };
        const bool ok = ReadNumbers({ "locations/!Photo\\photo_album.xml", 7, "PhotoStripe" }, "rect", c.text,
            { kPosition, kPosition, kSize, kSize }, c.read ? read : rect);
        EXPECT_EQ(ok, c.read);
        if (c.read) {
            EXPECT_EQ(std::vector<int>(read, read + 4), (std::vector<int> { 512, 384, 824, 216 }));
            continue;
        }
        EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int> { 512, 384, 824, 216 })) << "unchanged";
        const std::string last = boxes.Boxes().empty() ? "" : boxes.Boxes().back().text;
        EXPECT_EQ(last.substr(0, last.find('\n')),
            std::string("locations/!Photo/photo_album.xml (line 7): PhotoStripe rect \"") + c.text
                + "\": " + c.fault + "; the default 512,384,824,216 is kept");
    }
    // Each fault once in the error list and in the log.
    const std::string list = ErrorList();
    // Needed before the log's file is read back on the next line.
    Debug::FlushLog();
    const std::string logged = log.Content();
    for (const Case& c : cases) {
        if (c.read)
            continue;
        const std::string value = std::string("rect \"") + c.text + "\"";
        EXPECT_NE(list.find(value), std::string::npos) << value;
        // The first and the last place found agree only when the value occurs once.
        EXPECT_EQ(list.find(value), list.rfind(value)) << value;
        EXPECT_NE(logged.find(value), std::string::npos) << value;
    }
}

TEST_F(NumberAttributesTest, AnArchiveNamesItsFileLineAndElementAndAMissingAttributeIsNoFault)
{
    std::istringstream xml("<Diary>\n  <Pages rect=\"abc -1\"\n    pos=\"1,2\"/>\n</Diary>\n");
    VFS::LoaderXml file(xml, "locations/!Diary/Diary.xml");
    ASSERT_TRUE(file.EnterSection("Diary"));
    ASSERT_TRUE(file.EnterSection("Pages"));
    int rect[4] = { 1, 2, 3, 4 };
    EXPECT_FALSE(ReadNumbers(file, "missing", { kSize }, rect));
    EXPECT_TRUE(boxes.Boxes().empty());
    // The last argument replaces the closing words about the kept default.
    EXPECT_FALSE(
        ReadNumbers(file, "rect", { kPosition, kPosition, kSize, kSize }, rect, "the pages stay small"));
    EXPECT_EQ(ErrorList(),
        "locations/!Diary/Diary.xml (line 2): Pages rect \"abc -1\": is not 4 whole numbers; the pages stay "
        "small");
    // Two ranges ask for two numbers, so 3 and 4 stay in the rest of rect.
    EXPECT_TRUE(ReadNumbers(file, "pos", { kPosition, kPosition }, rect));
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int> { 1, 2, 3, 4 }));
}

} // namespace
