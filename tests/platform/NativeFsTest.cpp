#include "platform/NativeFs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using TestSupport::TempDir;

TEST(NativeFsTest, PathConversion)
{
    TempDir dir;
    dir.Write("Data/Images/Title.PNG", "x");
    const std::string root = dir.Str();

    struct Case {
        std::string engine;
        std::string native;
    } cases[] = {
        {root + "\\Data\\Images\\Title.PNG", root + "/Data/Images/Title.PNG"},    // backslashes
        {root + "/data/images/title.png", root + "/Data/Images/Title.PNG"},       // case folded
        {root + "\\DATA/images\\TITLE.png", root + "/Data/Images/Title.PNG"},     // both at once
        {root + "/data/missing/title.png", root + "/Data/missing/title.png"},     // kept from the miss on
        {root + "/data/./images/title.png", root + "/Data/./Images/Title.PNG"},   // dot kept
        {root + "/Data/Images/title.png", root + "/Data/Images/Title.PNG"},       // only the name folded
        {root + "/Data/Images/none.png", root + "/Data/Images/none.png"},         // missing in its folder
        {root + "/Data/Images/title.png/x", root + "/Data/Images/Title.PNG/x"},   // below a file
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plat::NativePath(c.engine), c.native) << c.engine;

    EXPECT_EQ(Plat::NativePath(""), "");
    EXPECT_EQ(Plat::NativePath("/"), "/");
    EXPECT_TRUE(Plat::Access(root + "\\data\\IMAGES\\title.png", 4));
    EXPECT_FALSE(Plat::Access(root + "/data/images/none.png", 0));
}

TEST(NativeFsTest, RelativePathsResolveAgainstWorkingDirectory)
{
    TempDir dir;
    dir.Write("Sub/File.txt", "x");
    const std::string old = Plat::GetCwd();
    ASSERT_TRUE(Plat::ChDir(dir.Str()));
    EXPECT_EQ(Plat::NativePath("sub\\file.TXT"), "Sub/File.txt");
    EXPECT_TRUE(Plat::MakeDir("New\\Folder") == false);  // parent missing
    EXPECT_TRUE(Plat::MakeDir("New"));
    EXPECT_FALSE(Plat::MakeDir("new"));                   // exists, found without case
    ASSERT_TRUE(Plat::ChDir(old));
    EXPECT_EQ(Plat::GetCwd(), old);
}

TEST(NativeFsTest, UserDataBaseFollowsXdg)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
    EXPECT_EQ(Plat::UserDataBase(), "/tmp/xdg-here");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Plat::UserDataBase(), "/home/player/.local/share");
    setenv("HOME", home.c_str(), 1);
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

// A file that is there and cannot be read says why in the system's words; one that reads, even
// empty, and one that is not there at all say nothing.
TEST(NativeFsTest, ReadFailureGivesTheSystemsReason)
{
    const TempDir dir;
    const std::string readable = dir.Write("readable.pak", "PK");
    const std::string empty = dir.Write("empty.pak", "");
    std::filesystem::create_directory(dir.Path() / "folder.pak");
    EXPECT_EQ(Plat::ReadFailure(readable), "");
    EXPECT_EQ(Plat::ReadFailure(empty), "");
    EXPECT_EQ(Plat::ReadFailure(dir.Str() + "/absent.pak"), "");
    EXPECT_EQ(Plat::ReadFailure(readable + "/below-a-file.pak"), "");
    EXPECT_EQ(Plat::ReadFailure(dir.Str() + "/folder.pak"), "Is a directory");
    // The super-user reads a file whatever its permissions.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(readable.c_str(), 0), 0);
        EXPECT_EQ(Plat::ReadFailure(readable), "Permission denied");
    }
}

TEST(NativeFsTest, ExecutablePathNamesThisTest)
{
    const std::string exe = Plat::ExecutablePath();
    EXPECT_NE(exe.find("test_platform"), std::string::npos) << exe;
}

} // namespace
