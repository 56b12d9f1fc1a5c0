/*
 * Checks the path helpers: splitting a path into directory and name, normalizing it against a
 * base, and creating directories. Both kinds of slash are accepted as input, and Normalize answers
 * with backslashes, which Plat::NativePath turns back into a path usable on disk. The splitting
 * and normalizing tables are plain text comparisons; the remaining tests work in temporary
 * folders.
 */
#include "velk/core/PathUtils.h"

#include "platform/NativeFs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using TestSupport::TempDir;
namespace fs = std::filesystem;

TEST(PathUtilsTest, SlashHelpers)
{
    // An empty path stays empty; a slash added here would turn "no directory" into the root.
    EXPECT_EQ(VFS::AddSlash(""), "");
    EXPECT_EQ(VFS::AddSlash("a/"), "a/");
    EXPECT_EQ(VFS::AddSlash("a\\"), "a\\");
    EXPECT_EQ(VFS::AddSlash("a/b"), "a/b\\");

    EXPECT_EQ(RemoveTrailingSlash("a/"), "a");
    EXPECT_EQ(RemoveTrailingSlash("a\\"), "a");
    // One slash is removed per call, not the whole run.
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(RemoveTrailingSlash("/"), "");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
}

TEST(PathUtilsTest, DirectoryAndFileName)
{
    struct Case {
        std::string path;
        std::string dir;
        std::string dirKeep;
        // Ends in a backslash unless the path has no directory part. "/x" gives "\" although its
        // plain directory is empty, so a file in the root can be told from a bare name.
        std::string dirWithSlash;
        std::string name;
        // Cut at the last dot of the file name: "c.tar.gz" gives "c.tar", and ".hidden" gives an
        // empty stem.
        std::string stem;
    } cases[] = {
        { "a/b\\c.txt", "a/b", "a/b\\", "a/b\\", "c.txt", "c" },
        { "a\\b.c\\d", "a\\b.c", "a\\b.c\\", "a\\b.c\\", "d", "d" }, // '.' only in a directory
        { "x/c.tar.gz", "x", "x/", "x\\", "c.tar.gz", "c.tar" },
        { "c.txt", "", "", "", "c.txt", "c" },
        { "dir/", "dir", "dir/", "dir\\", "", "" },
        { "d/.hidden", "d", "d/", "d\\", ".hidden", "" },
        { "/x", "", "/", "\\", "x", "x" }, // a file in the root lies in the root
        { "", "", "", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDirectory(c.path, false), c.dir) << c.path;
        EXPECT_EQ(GetDirectory(c.path, true), c.dirKeep) << c.path;
        EXPECT_EQ(GetDirectoryWithSlash(c.path), c.dirWithSlash) << c.path;
        EXPECT_EQ(GetFileName(c.path, false), c.name) << c.path;
        EXPECT_EQ(GetFileName(c.path, true), c.stem) << c.path;
    }
}

TEST(NormalizeTest, DriveLetterPaths)
{
    // A relative path is walked from the base: "." is skipped and ".." drops the last directory,
    // so "..\q" against "C:\x\y" loses y and gives "C:\x\q". With a relative base, a ".." that
    // finds nothing left to drop is kept: "../../x" against "data" drops data and gives "..\x".
    struct Case {
        std::string path;
        std::string base;
        std::string normalized;
    } cases[] = {
        { "a\\..\\b", "C:\\x\\y", "C:\\x\\y\\b" },
        { "..\\q", "C:\\x\\y", "C:\\x\\q" },
        { "\\z", "C:\\x", "C:\\z" },
        { "D:/p/", "C:\\x", "D:\\p\\" },
        { "D:/p/../q", "C:\\x", "D:\\p\\..\\q" }, // a path with a drive is only cleaned up
        { "./a/./b", "C:\\x\\", "C:\\x\\a\\b" },
        { "a/b", "C:/x/", "C:\\x\\a\\b" },
        { "a//b", "C:\\x", "C:\\b" }, // an empty component goes to the root
        { "..\\..\\..\\a", "C:\\x", "C:\\a" }, // ".." stops at the root
        { "a/..", "C:\\x", "C:\\x\\a\\.." }, // the last component is not walked
        { "\\a\\..\\b", "C:\\x", "C:\\a\\..\\b" }, // nor is anything after a root
        { "", "C:\\x", "C:\\x\\" },
        { "a.txt \t\r\n", "C:\\x", "C:\\x\\a.txt" },
        { "f", "C:", "C:f" },
        // Relative bases.
        { "../../x", "data", "..\\x" },
        { "../x", "..\\data", "..\\x" },
        { "../../x", "..\\data", "..\\..\\x" },
        { "a/b", "", "a\\b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VFS::Normalize(c.path, c.base), c.normalized) << c.path << " against " << c.base;
}

TEST(NormalizeTest, LinuxAbsolutePaths)
{
    // A leading slash makes the path absolute, so "/etc/x" ignores its base. Extra ".." components
    // stop at the root, as with drive letters: "../../../../x" against "/home/p" gives "\x".
    struct Case {
        std::string path;
        std::string base;
        std::string normalized;
    } cases[] = {
        { "data/img.png", "/home/p/game", "\\home\\p\\game\\data\\img.png" },
        { "../save/p.xml", "/home/p/game/", "\\home\\p\\save\\p.xml" },
        { "a\\b/c", "/r", "\\r\\a\\b\\c" },
        { "/etc/x", "/home/p/game", "\\etc\\x" },
        { "/home/p/.local/share", "", "\\home\\p\\.local\\share" },
        { "../../../../x", "/home/p", "\\x" },
        { "./x/", "/", "\\x\\" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VFS::Normalize(c.path, c.base), c.normalized) << c.path << " against " << c.base;
}

TEST(NormalizeTest, NativePathOfNormalizedPathIsTheAbsolutePath)
{
    TempDir dir;
    const std::string file = dir.Write("game/data/level.xml", "x");
    // The bin folder is not created on disk; ".." removes it from the text alone.
    const std::string base = dir.Str() + "/game/bin";
    EXPECT_EQ(Plat::NativePath(VFS::Normalize("../data/./level.xml", base)), file);
    EXPECT_EQ(Plat::NativePath(VFS::Normalize(file, "/somewhere/else")), file);
}

TEST(CreateDirectoriesTest, CreatesEveryLevel)
{
    TempDir dir;
    CreateDirectories(dir.Str() + "/a/b\\c");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b" / "c"));
    CreateDirectories(dir.Str() + "\\a\\b\\c\\d\\"); // existing levels are no error
    EXPECT_TRUE(fs::is_directory(dir.Path() / "a" / "b" / "c" / "d"));
    // The normalized path starts with a backslash and must still be taken as absolute.
    CreateDirectories(VFS::Normalize("e/f", dir.Str()));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "e" / "f"));
}

TEST(CreateDirectoriesTest, RelativePaths)
{
    TempDir dir;
    // The working directory belongs to the whole process, so it is restored before the checks and
    // before the temporary folder goes away.
    const std::string cwd = Plat::GetCwd();
    ASSERT_TRUE(Plat::ChDir(dir.Str()));
    CreateDirectories("./x/y");
    CreateDirectories(".\\p\\q");
    CreateDirectories("r/s");
    ASSERT_TRUE(Plat::ChDir(cwd));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "x" / "y"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "p" / "q"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "r" / "s"));
}

TEST(CreateDirectoriesTest, RefusesOverlongAndMalformedPaths)
{
    TempDir dir;
    // Builds dir/long/<components> with exactly `length` characters (all ASCII, so UTF-16 units).
    const auto pathOfLength = [&](std::size_t length) {
        std::string path = dir.Str() + "/long";
        const std::size_t filler = length - path.size();
        // A full component takes 101 characters, a slash and 100 letters, and the last one absorbs
        // the remainder. A filler of 950 gives 9 components, the last with 141 letters: 9 * 101 +
        // 41 = 950. A name thus stays at 200 letters or fewer, below the usual 255-byte limit. A
        // filler under 101 would add nothing, which the size checks below would catch.
        const std::size_t count = filler / 101;
        for (std::size_t i = 0; i < count; ++i)
            path += "/" + std::string(i + 1 == count ? 100 + filler % 101 : 100, 'n');
        return path;
    };
    const std::string longest = pathOfLength(1023);
    ASSERT_EQ(longest.size(), 1023u);
    CreateDirectories(longest);
    EXPECT_TRUE(fs::is_directory(longest));
    // Cleared so that the next check can tell whether the overlong path created anything.
    fs::remove_all(dir.Path() / "long");

    const std::string tooLong = pathOfLength(1024);
    ASSERT_EQ(tooLong.size(), 1024u);
    CreateDirectories(tooLong);
    // At 1024 characters not even the first level may appear, so the length must be checked before
    // anything is created.
    EXPECT_FALSE(fs::exists(dir.Path() / "long"));

    // The byte FF cannot occur in UTF-8. The valid parent "bad" must not be created either, so the
    // whole path has to be checked first.
    CreateDirectories(dir.Str() + "/bad/\xFF/x");
    EXPECT_FALSE(fs::exists(dir.Path() / "bad"));
}

} // namespace
