#include "game/Misc/DataFileReader.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DataFileReaderTest : public ::testing::Test {
protected:
    DataFileReaderTest() { SetAppTitle("DataFileReaderTest"); }
    ~DataFileReaderTest() override { SetAppTitle(""); }

    // The start tags the reader delivers from a file of that text.
    std::vector<std::string> Read(const std::string& text, DataFileReader& reader)
    {
        log.Dir().Write("list.xml", text);
        EXPECT_TRUE(reader.Open());
        std::vector<std::string> names;
        Fw::XMLElement element;
        while (reader.NextStart(element))
            names.push_back(element.mValue);
        EXPECT_FALSE(reader.NextStart(element)) << "the end stays the end";
        return names;
    }
    std::string ErrorList() const { return TestSupport::ReadFile(log.Dir().Str() + "/error_list.txt"); }

    TestSupport::ScopedLog log { "DataFileReaderTest" };
    const TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    GameApp app;
};

TEST_F(DataFileReaderTest, AWholeFileIsReadToItsEndWithoutAReport)
{
    DataFileReader reader("./list.xml");
    EXPECT_EQ(Read("<List><A/><B/></List>", reader), (std::vector<std::string> { "List", "A", "B" }));
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(ErrorList(), "");
}

// A file that stops at a fault delivers what came before it, tells its caller, and goes to the
// error report once, with its line and what the game does without the rest.
TEST_F(DataFileReaderTest, AFileThatStopsAtAFaultSaysSoToItsCallerAndToTheErrorReport)
{
    struct Case {
        const char* text;
        std::vector<std::string> read;
        const char* report;
    };
    for (const Case& c : {
             Case { "<List>\n<A/>\n<B x=\"1\" <<", { "List", "A" },
                 "\"./list.xml\": not well-formed XML at line 3 (" },
             Case { "<List>\n<A/>\n<B/>", { "List", "A", "B" },
                 "\"./list.xml\": ends at line 3 inside the element List: the file is cut short, the list "
                 "stays empty" },
             // Emptied: the file is there, and holds nothing.
             Case { "", {}, "\"./list.xml\": the file is empty (it holds no element), the list stays empty" },
         }) {
        SCOPED_TRACE(c.text);
        DataFileReader reader("./list.xml", "the list stays empty");
        EXPECT_EQ(Read(c.text, reader), c.read);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_NE(ErrorList().find(c.report), std::string::npos) << ErrorList();
        EXPECT_EQ(ErrorList().rfind("the list stays empty"), ErrorList().find("the list stays empty"));
        std::filesystem::remove(log.Dir().Path() / "error_list.txt");
    }
    EXPECT_EQ(boxes.Boxes().size(), 3u);
}

} // namespace
