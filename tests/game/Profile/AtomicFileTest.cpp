#include "game/Profile/AtomicFile.h"

#include "platform/fake/RecordingFileWrites.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class AtomicFileTest : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    std::string path = dir.Str() + "/0.xml";
};

// What a power cut can leave depends on the order: the bytes on the disk before the new name, and
// the folder's names on the disk after it.
TEST_F(AtomicFileTest, TheFileIsOnTheDiskBeforeItsRenameAndTheFolderAfter)
{
    dir.Write("0.xml", "old");
    Plat::RecordingFileWrites writes(dir.Str());
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new bytes", &error)) << error;
    EXPECT_EQ(writes.Calls(),
        (Calls { "create 0.xml.tmp", "write 0.xml.tmp", "flush file 0.xml.tmp", "close 0.xml.tmp",
            "rename 0.xml.tmp 0.xml", "flush folder ." }));
    EXPECT_EQ(TestSupport::ReadFile(path), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A call that fails before the rename keeps the old file and leaves no temporary one; a folder that
// cannot be put on the disk after it is reported too, as the new file may not survive a power cut.
TEST_F(AtomicFileTest, EachFailingCallIsReportedNamingTheFile)
{
    const struct {
        const char* failing;
        const char* kept;
        const char* named;
    } cases[] = {
        { "create", "old", "cannot create" },
        { "write", "old", "cannot write" },
        { "flush file", "old", "cannot write" },
        { "close", "old", "cannot write" },
        { "rename", "old", "cannot move" },
        { "flush folder", "new", "cannot put the folder " },
    };
    for (const auto& c : cases) {
        dir.Write("0.xml", "old");
        Plat::RecordingFileWrites writes(dir.Str(), c.failing);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(path, "new", &error)) << c.failing;
        EXPECT_EQ(TestSupport::ReadFile(path), c.kept) << c.failing;
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << c.failing;
        EXPECT_EQ(error.rfind(c.named, 0), 0u) << c.failing << ": " << error;
        EXPECT_NE(error.find(c.failing == std::string("flush folder") ? dir.Str() : path), std::string::npos)
            << error;
        EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
    }
}

} // namespace
