#include "game/PhotoAlbum/PhotoWriter.h"

#include "platform/fake/RecordingFileWrites.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

PhotoWriter::Job PhotoJob(const std::string& folder)
{
    PhotoWriter::Job job;
    job.number = 1;
    job.photo = { folder + "/3/photo_1.png", std::vector<std::uint32_t>(64 * 48, 0xFF336699u), 64, 48 };
    job.thumb = { folder + "/3/thumbs/photo_1.png", {}, 16, 12 };
    return job;
}

// The photo and its thumbnail are encoded on two threads at once, in folders made first, each
// put on the disk in its parent: each file is on the disk before any rename, the thumbnail takes
// its name first (the album finds photos by their thumbnails), and each folder is put on the disk
// after the rename in it.
TEST(PhotoWriterTest, BothFilesAreOnTheDiskBeforeEitherIsRenamed)
{
    TestSupport::TempDir dir;
    Plat::RecordingFileWrites writes(dir.Str());
    PhotoWriter::Job job = PhotoJob(dir.Str());
    const PhotoWriter::Result result = PhotoWriter::Write(job);
    EXPECT_EQ(result.failedPath, "");
    EXPECT_EQ(result.reason, "");

    const std::vector<std::string> calls = writes.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
        (std::vector<std::string> {
            "make folder 3", "flush folder .", "make folder 3/thumbs", "flush folder 3" }));
    const auto at = [&calls](const std::string& call) {
        const auto found = std::find(calls.begin(), calls.end(), call);
        EXPECT_NE(found, calls.end()) << call;
        return found - calls.begin();
    };
    for (const std::string name : { "3/photo_1.png", "3/thumbs/photo_1.png" }) {
        const std::string temp = name + ".part";
        EXPECT_LT(at("create " + temp), at("write " + temp)) << name;
        EXPECT_LT(at("write " + temp), at("flush file " + temp)) << name;
        EXPECT_LT(at("flush file " + temp), at("close " + temp)) << name;
    }
    const auto firstRename = at("rename 3/thumbs/photo_1.png.part 3/thumbs/photo_1.png");
    EXPECT_LT(at("close 3/photo_1.png.part"), firstRename);
    EXPECT_LT(at("close 3/thumbs/photo_1.png.part"), firstRename);
    EXPECT_EQ(std::vector<std::string>(calls.begin() + firstRename, calls.end()),
        (std::vector<std::string> { "rename 3/thumbs/photo_1.png.part 3/thumbs/photo_1.png",
            "flush folder 3/thumbs", "rename 3/photo_1.png.part 3/photo_1.png", "flush folder 3" }));
}

// A pair that cannot be written is told with the file and the system's reason, and leaves
// nothing behind.
TEST(PhotoWriterTest, AFailedWriteGivesTheFileAndTheSystemsReason)
{
    const struct {
        const char* failing;
        int failure;
        const char* file;
        const char* reason;
    } cases[] = {
        { "make folder", EROFS, "/3/thumbs/photo_1.png", "Read-only file system" },
        { "create", EACCES, "/3/thumbs/photo_1.png", "Permission denied" },
        { "write", ENOSPC, "/3/thumbs/photo_1.png", "No space left on device" },
        { "rename", EROFS, "/3/thumbs/photo_1.png", "Read-only file system" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        TestSupport::TempDir dir;
        Plat::RecordingFileWrites writes(dir.Str(), c.failing, c.failure);
        PhotoWriter::Job job = PhotoJob(dir.Str());
        const PhotoWriter::Result result = PhotoWriter::Write(job);
        EXPECT_EQ(result.number, 1);
        EXPECT_EQ(result.failedPath, dir.Str() + c.file);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(std::filesystem::exists(dir.Str() + "/3/photo_1.png"));
        EXPECT_FALSE(std::filesystem::exists(dir.Str() + "/3/photo_1.png.part"));
    }
}

} // namespace
