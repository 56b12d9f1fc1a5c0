/*
 * Packs a small folder tree with BuildPak and reads the result back through minizip to check
 * names, order, encryption and repeatability. The fixture creates the tree anew for each test and
 * keeps archives in a second temporary folder, so that output cannot end up among the input. List
 * reduces an archive to its entry names and one flag for encryption.
 */
#include "velk/_tesk/vfs/PakBuilder.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>

namespace {

using TestSupport::TempDir;

struct Listing {
    std::vector<std::string> names;
    // Stays true for an archive without entries, so it means something only together with the
    // names.
    bool allEncrypted = true;
};

Listing List(const std::string& path)
{
    Listing listing;
    unzFile zip = unzOpen64(path.c_str());
    EXPECT_NE(zip, nullptr) << path;
    // EXPECT_NE lets the function carry on, so a null handle has to be turned away here.
    if (zip == nullptr)
        return listing;
    for (int err = unzGoToFirstFile(zip); err == UNZ_OK; err = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        // minizip adds the terminating zero only if the name is shorter than the buffer.
        char name[512];
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        listing.names.emplace_back(name);
        // Bit 0 of a zip entry's flags marks it as encrypted.
        listing.allEncrypted = listing.allEncrypted && (info.flag & 1);
    }
    unzClose(zip);
    return listing;
}

class PakBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written out of order and with a capital B, so that sorting by byte value shows: "B"
        // comes before "a".
        src.Write("demo/z.txt", "z");
        src.Write("demo/B/inner.xml", "<a/>");
        src.Write("demo/a.txt", "a");
        src.Write("demo/localized/lang.txt", "en");
        src.Write("demo/localized/en/strings.xml", "<s/>");
        src.Write("demo/localizedNot/x.txt", "kept: only whole folder names are excluded");
        std::filesystem::create_directories(src.Path() / "demo/emptyFolder");
    }

    std::string Build(const VFS::PakOptions& options, const std::string& folder = "demo")
    {
        // The path is the same on each call, so a second build replaces the first archive.
        const std::string out = (dir.Path() / "out.pak").string();
        std::string error;
        EXPECT_TRUE(VFS::BuildPak(src.Str() + "/" + folder, out, options, error)) << error;
        return out;
    }

    TempDir src;
    TempDir dir;
};

TEST_F(PakBuilderTest, NamesSortedWithExclusionAndPrefix)
{
    VFS::PakOptions data;
    data.exclude = { "localized/" };
    const Listing all = List(Build(data));
    // The empty folder leaves no entry.
    EXPECT_EQ(
        all.names, (std::vector<std::string> { "B/inner.xml", "a.txt", "localizedNot/x.txt", "z.txt" }));
    EXPECT_FALSE(all.allEncrypted);

    VFS::PakOptions localized;
    localized.prefix = "localized";
    localized.password = "pw";
    // Names are relative to the packed folder, here "en/strings.xml", and the prefix puts
    // "localized/" back in front.
    const Listing loc = List(Build(localized, "demo/localized"));
    EXPECT_EQ(loc.names, (std::vector<std::string> { "localized/en/strings.xml", "localized/lang.txt" }));
    EXPECT_TRUE(loc.allEncrypted);
}

TEST_F(PakBuilderTest, UnchangedFolderGivesSameBytes)
{
    // Read into memory now, because the next Build writes to the same path.
    const std::string first = TestSupport::ReadFile(Build({}));
    // Modification times do not reach the archive.
    std::filesystem::last_write_time(
        src.Path() / "demo/a.txt", std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    EXPECT_EQ(TestSupport::ReadFile(Build({})), first);
}

TEST_F(PakBuilderTest, NothingToPackGivesNoArchive)
{
    struct Case {
        const char* folder;
        const char* errorPart;
    } cases[] = {
        { "/nowhere", "nowhere: not a folder" },
        { "/demo/emptyFolder", "nothing to pack" },
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string out = (dir.Path() / "none.pak").string();
        EXPECT_FALSE(VFS::BuildPak(src.Str() + c.folder, out, {}, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // A failed build must not leave even a partial file behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.folder;
    }
}

} // namespace
