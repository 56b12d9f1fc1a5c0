/*
 * Writes small Publisher.xml files into a temporary folder, has AfterExitList read them and
 * compares the entries it gives, in order. The cases fix which elements count, where the numbering
 * of File0, File1 and so on stops, and which values are skipped or turned into full paths. The
 * helper Read makes a new list for each text, so no entries carry over from one read to the next.
 */
#include "game/App/AfterExitList.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

class AfterExitListTest : public ::testing::Test {
protected:
    // The entries read from a Publisher.xml of this content, the resource folder being dir.
    Entries Read(const std::string& content)
    {
        AfterExitList list;
        list.Read(dir.Write("Publisher/Publisher.xml", content), Folder());
        return list.GetEntries();
    }

    std::string Folder() const { return dir.Str() + "/"; }

    TestSupport::TempDir dir;
};

TEST_F(AfterExitListTest, NumberedFilesAreTakenUpToTheFirstGap)
{
    EXPECT_EQ(
        Read("<Publisher><AfterExit File0=\"https://example.com/more\" File2=\"late.html\"/></Publisher>"),
        Entries { "https://example.com/more" });
    // Numbering starts at 0, so a lone File1 already lies behind a gap.
    EXPECT_EQ(Read("<Publisher><AfterExit File1=\"a\"/></Publisher>"), Entries {});
}

TEST_F(AfterExitListTest, EmptyValuesAreSkippedAndEveryElementAppends)
{
    // An empty File0 is skipped but does not end the numbering: File1 is still read.
    EXPECT_EQ(
        Read("<Publisher><AfterExit File0=\"\" File1=\"b\"/><Other/><AfterExit File0=\"c\"/></Publisher>"),
        (Entries { "b", "c" }));
}

TEST_F(AfterExitListTest, OnlyElementsDirectlyInsidePublisherCount)
{
    EXPECT_EQ(Read("<AfterExit File0=\"top\"/>"), Entries {});
    EXPECT_EQ(Read("<Root><Publisher><AfterExit File0=\"deep\"/></Publisher></Root>"), Entries {});
    EXPECT_EQ(Read("<Publisher><Group><AfterExit File0=\"nested\"/></Group></Publisher>"), Entries {});
}

TEST_F(AfterExitListTest, AFileInTheResourceFolderIsKeptWithItsFullPath)
{
    dir.Write("docs/readme.txt", "read me");
    EXPECT_EQ(Read("<Publisher><AfterExit File0=\"docs/readme.txt\" File1=\"docs/absent.txt\"/></Publisher>"),
        (Entries { Folder() + "docs/readme.txt", "docs/absent.txt" }));
}

TEST_F(AfterExitListTest, BadFilesGiveNoEntries)
{
    AfterExitList list;
    // Called directly, since the helper Read would first create the file.
    list.Read(dir.Str() + "/none.xml", Folder());
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_EQ(Read(""), Entries {});
    EXPECT_EQ(Read("<Publisher><AfterExit File0=\"kept\"/><broken"), Entries { "kept" })
        << "what came before the fault stands";
}

} // namespace
