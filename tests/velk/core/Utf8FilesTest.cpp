/*
 * Checks file helpers that take UTF-8 paths in the engine's style, where backslashes and wrong
 * letter case still find the real file. Each test works in a temporary folder of its own and reads
 * back what reached the disk.
 */
#include "velk/core/Utf8Files.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::TempDir;

TEST(Utf8FilesTest, OpenNativeOutFile)
{
    TempDir dir;
    const std::string root = dir.Str();

    // A missing file in an existing folder is created, found through an engine-style path.
    dir.Write("Save/keep.txt", "");
    // Neither the backslashes nor "save" match the folder on disk. Reading back through
    // "/Save/New.txt" shows that the existing folder was used.
    std::shared_ptr<std::ofstream> out = OpenNativeOutFile(root + "\\save\\New.txt", std::ios::binary);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->good());
    *out << "new";
    // Dropping the last pointer closes the stream and flushes its buffer; without that the read
    // below could miss the text.
    out.reset();
    EXPECT_EQ(ReadFile(root + "/Save/New.txt"), "new");

    // The mode decides between truncating and appending.
    out = OpenNativeOutFile(root + "/Save/New.txt", std::ios::app);
    *out << "+more";
    out.reset();
    EXPECT_EQ(ReadFile(root + "/Save/New.txt"), "new+more");
    out = OpenNativeOutFile(root + "/Save/New.txt", std::ios::trunc);
    *out << "over";
    out.reset();
    EXPECT_EQ(ReadFile(root + "/Save/New.txt"), "over");

    // A missing folder gives a stream in a failed state.
    out = OpenNativeOutFile(root + "/Missing/x.txt", std::ios::binary);
    // The pointer is set although opening failed, so callers have to check the stream as well as
    // the pointer.
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->good());
}

TEST(Utf8FilesTest, ReadOnlyFileIsRefusedAndUntouched)
{
    TempDir dir;
    const std::string file = dir.Write("locked.txt", "keep");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A read-only file gives a null pointer instead of a failed stream, and even the truncating
    // mode must not empty it.
    EXPECT_FALSE(OpenNativeOutFile(file, std::ios::trunc));
    EXPECT_FALSE(OpenNativeOutFile(file, std::ios::app));
    EXPECT_EQ(ReadFile(file), "keep");
}

TEST(Utf8FilesTest, AccessModes)
{
    TempDir dir;
    const std::string file = dir.Write("Data/File.txt", "x");
    EXPECT_TRUE(Utf8Access(dir.Str() + "\\DATA\\file.TXT", 0));
    EXPECT_TRUE(Utf8Access(file, 2));
    EXPECT_TRUE(Utf8Access(file, 4));
    EXPECT_FALSE(Utf8Access(dir.Str() + "/Data/none.txt", 0));
    EXPECT_FALSE(Utf8Access(dir.Str() + "/Data/none.txt", 4));
}

TEST(Utf8FilesTest, WorkingDirectory)
{
    TempDir dir;
    dir.Write("Sub/x", "");
    // The working directory belongs to the whole process, so it is kept here and restored at the
    // end for later tests.
    const std::string old = Utf8GetCwd();
    ASSERT_FALSE(old.empty());
    EXPECT_NE(old.back(), '/');
    ASSERT_TRUE(Utf8ChDir(dir.Str() + "\\sub"));
    // The system reports the directory with links resolved, so the expected path is made canonical
    // too. It also has the spelling on disk, "Sub", although "sub" was asked for.
    EXPECT_EQ(Utf8GetCwd(), fs::canonical(dir.Path() / "Sub").string());
    EXPECT_FALSE(Utf8ChDir(dir.Str() + "/none"));
    ASSERT_TRUE(Utf8ChDir(old));
}

} // namespace
