#include "game/PhotoAlbum/PhotoWriter.h"

#include "platform/fake/RecordingFileWrites.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The photo and its thumbnail are encoded on two threads at once: each is on the disk before any
// rename, the thumbnail takes its name first (the album finds photos by their thumbnails), and
// each folder is put on the disk after the rename in it.
TEST(PhotoWriterTest, BothFilesAreOnTheDiskBeforeEitherIsRenamed)
{
    TestSupport::TempDir dir;
    Plat::RecordingFileWrites writes(dir.Str());
    PhotoWriter::Job job;
    job.photo = { dir.Str() + "/3/photo_1.png", std::vector<std::uint32_t>(64 * 48, 0xFF336699u), 64, 48 };
    job.thumb = { dir.Str() + "/3/thumbs/photo_1.png", {}, 16, 12 };
    ASSERT_EQ(PhotoWriter::Write(job), "");

    const std::vector<std::string> calls = writes.Calls();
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

} // namespace
