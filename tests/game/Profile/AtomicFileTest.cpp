#include "game/Profile/AtomicFile.h"

#include "platform/fake/RecordingFileWrites.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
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
    FileWriteError error;
    ASSERT_TRUE(WriteFileAtomically(path, "new bytes", &error)) << error.text;
    EXPECT_EQ(writes.Calls(),
        (Calls { "create 0.xml.tmp", "write 0.xml.tmp", "flush file 0.xml.tmp", "close 0.xml.tmp",
            "rename 0.xml.tmp 0.xml", "flush folder ." }));
    EXPECT_EQ(TestSupport::ReadFile(path), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A call that fails before the rename keeps the old file and leaves no temporary one; a folder that
// cannot be put on the disk after it is reported too, as the new file may not survive a power cut.
// The error names the file and gives the system's reason, which a box can also take on its own.
TEST_F(AtomicFileTest, EachFailingCallIsReportedNamingTheFileAndTheSystemsReason)
{
    const struct {
        const char* failing;
        int failure;
        const char* kept;
        const char* named;
        const char* reason;
    } cases[] = {
        { "create", EROFS, "old", "cannot create", "Read-only file system" },
        { "create", EACCES, "old", "cannot create", "Permission denied" },
        { "write", ENOSPC, "old", "cannot write", "No space left on device" },
        { "flush file", EIO, "old", "cannot write", "Input/output error" },
        { "close", ENOSPC, "old", "cannot write", "No space left on device" },
        { "rename", EROFS, "old", "cannot move", "Read-only file system" },
        { "flush folder", EIO, "new", "cannot put the folder ", "Input/output error" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing + std::string(" ") + c.reason);
        dir.Write("0.xml", "old");
        Plat::RecordingFileWrites writes(dir.Str(), c.failing, c.failure);
        FileWriteError error;
        EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
        EXPECT_EQ(TestSupport::ReadFile(path), c.kept);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        EXPECT_EQ(error.text.rfind(c.named, 0), 0u) << error.text;
        EXPECT_NE(
            error.text.find(c.failing == std::string("flush folder") ? dir.Str() : path), std::string::npos)
            << error.text;
        EXPECT_EQ(error.reason, c.reason);
        EXPECT_TRUE(error.text.ends_with(std::string(": ") + c.reason)) << error.text;
    }
}

// Each folder made for a save has its name put on the disk in its parent before anything is made
// in it: after a power cut a file renamed into a folder is not lost with the folder. Folders that
// are there already are not touched.
TEST_F(AtomicFileTest, EachNewFolderIsPutOnTheDiskInItsParentBeforeTheNextStep)
{
    {
        Plat::RecordingFileWrites writes(dir.Str());
        FileWriteError error;
        ASSERT_TRUE(MakeFolderOnDisk(dir.Str() + "/0/thumbs/", &error)) << error.text;
        ASSERT_TRUE(WriteFileAtomically(dir.Str() + "/0/thumbs/photo_1.png", "png", &error)) << error.text;
        EXPECT_EQ(writes.Calls(),
            (Calls { "make folder 0", "flush folder .", "make folder 0/thumbs", "flush folder 0",
                "create 0/thumbs/photo_1.png.tmp", "write 0/thumbs/photo_1.png.tmp",
                "flush file 0/thumbs/photo_1.png.tmp", "close 0/thumbs/photo_1.png.tmp",
                "rename 0/thumbs/photo_1.png.tmp 0/thumbs/photo_1.png", "flush folder 0/thumbs" }));
        writes.Clear();
        EXPECT_TRUE(MakeFolderOnDisk(dir.Str() + "/0/thumbs", &error));
        EXPECT_TRUE(writes.Calls().empty());
    }
    // A folder that cannot be made, or not put on the disk, is told with the system's reason.
    const struct {
        const char* failing;
        int failure;
        const char* named;
    } cases[] = {
        { "make folder", EROFS, "cannot make the folder " },
        { "make folder", EACCES, "cannot make the folder " },
        { "flush folder", EIO, "cannot put the folder " },
    };
    for (const auto& c : cases) {
        Plat::RecordingFileWrites writes(dir.Str(), c.failing, c.failure);
        FileWriteError error;
        EXPECT_FALSE(MakeFolderOnDisk(dir.Str() + "/1/thumbs", &error)) << c.failing;
        EXPECT_EQ(error.text.rfind(c.named + dir.Str(), 0), 0u) << error.text;
        EXPECT_EQ(error.reason, std::generic_category().message(c.failure));
        EXPECT_FALSE(std::filesystem::exists(dir.Str() + "/1/thumbs")) << c.failing;
    }
}

} // namespace
