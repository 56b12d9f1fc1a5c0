/*
 * Checks how AppPaths::Init turns the command line, the environment and the company and title
 * strings into the program's folders. Company and title have to be set before Init reads them, and
 * Init may run again after the title changes. exeDir and userDataDir end in a backslash, so
 * comparisons with native paths go through Plat::NativePath. The last test covers the global
 * pointer to the record, which its owner sets and clears.
 */
#include "velk/core/AppPaths.h"

#include "platform/NativeFs.h"
#include "support/TempDir.h"
#include "velk/core/PathUtils.h"
#include "velk/core/Utf8Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

using TestSupport::TempDir;

// Sets or removes an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // An empty optional removes the variable, which differs from setting it to an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value)
        : mName(name)
    {
        // The old value is copied because the pointer from getenv may become invalid once the
        // environment is changed.
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* mName;
    std::optional<std::string> mOld;
};

// Puts a program name in front of args, because Init does not look for options in the first
// argument.
AppPaths InitWith(std::vector<const char*> args, const std::string& title = "T")
{
    args.insert(args.begin(), "quorvin");
    AppPaths paths;
    paths.company = "Quorvin";
    paths.title = title;
    paths.Init(static_cast<int>(args.size()), args.data());
    return paths;
}

TEST(AppPathsTest, ExecutablePathFolderAndName)
{
    // On Linux this link leads to the running binary, so the expected path does not depend on how
    // the test was started.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const AppPaths paths = InitWith({});
    EXPECT_EQ(Plat::NativePath(paths.exePath), exe.string());
    EXPECT_EQ(paths.exeName, exe.stem().string());
    EXPECT_EQ(paths.exeDir.back(), '\\');
    EXPECT_EQ(Plat::NativePath(paths.exeDir), exe.parent_path().string() + "/");
    EXPECT_EQ(paths.companyTitle, "Quorvin/T");
}

TEST(AppPathsTest, ResourceFolderFromTheCommandLine)
{
    const std::string cwd = Utf8GetCwd();
    const std::string exeDir = InitWith({}).exeDir;
    // The option is matched on its first eight characters, ignoring case, so "-ard=cwdir" counts
    // and "-ard=cw" does not. Without a match the resource folder is the executable's own.
    struct Case {
        std::vector<const char*> args;
        std::string resourceDir;
    } cases[] = {
        { {}, exeDir },
        { { "-ard=cwd" }, cwd },
        { { "-ARD=CWD" }, cwd },
        { { "-ard=cwdir" }, cwd }, // longer arguments that begin so count too
        { { "-chdir=/tmp", "-Ard=Cwd" }, cwd }, // any position after the program name
        { { "-ard=cw" }, exeDir }, // seven characters are not enough
        { { "ard=cwd" }, exeDir },
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args)
            shown += std::string(a) + " ";
        EXPECT_EQ(InitWith(c.args).resourceDir, c.resourceDir) << shown;
    }

    // The program name itself is not an option.
    const char* args[] = { "-ard=cwd" };
    AppPaths paths;
    paths.Init(1, args);
    EXPECT_EQ(paths.resourceDir, exeDir);
}

TEST(AppPathsTest, UserDataFolderUnderTheDataHome)
{
    TempDir home;
    // Replaces the user's real data folder, so CreateDirectories below works inside the temporary
    // one.
    ScopedEnv xdg("XDG_DATA_HOME", home.Str());

    const AppPaths paths = InitWith({}, "Demo");
    EXPECT_EQ(paths.userDataDir.back(), '\\');
    EXPECT_EQ(Plat::NativePath(paths.userDataDir), home.Str() + "/Quorvin/Demo/");
    CreateDirectories(paths.userDataDir);
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() / "Quorvin" / "Demo"));

    // Before the title is known the folder is the company's own.
    EXPECT_EQ(Plat::NativePath(InitWith({}, "").userDataDir), home.Str() + "/Quorvin/");
}

TEST(AppPathsTest, CompanyTitleIsFilledOnlyWhileEmpty)
{
    TempDir home;
    ScopedEnv xdg("XDG_DATA_HOME", home.Str());
    const char* args[] = { "quorvin" };
    AppPaths paths;
    paths.company = "Quorvin";
    paths.title = "First";
    paths.Init(1, args);
    // companyTitle was filled by the first Init and stays "Quorvin/First"; only clearing it lets
    // the new title in.
    paths.title = "Second";
    paths.Init(1, args);
    EXPECT_EQ(paths.companyTitle, "Quorvin/First");
    paths.companyTitle.clear();
    paths.Init(1, args);
    EXPECT_EQ(paths.companyTitle, "Quorvin/Second");
    EXPECT_EQ(Plat::NativePath(paths.userDataDir), home.Str() + "/Quorvin/Second/");
}

TEST(AppPathsTest, WithoutADataHomeTheFolderIsRelative)
{
    // Both variables have to go, since HOME supplies the default data folder when XDG_DATA_HOME is
    // unset. With no base left, the result is just company, title and the closing backslash.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(InitWith({}, "T").userDataDir, "Quorvin/T\\");
}

TEST(AppPathsTest, PublishedRecord)
{
    // Holds only as long as no earlier test in the same process leaves a record published.
    EXPECT_EQ(GetAppPaths(), nullptr);
    AppPaths paths;
    SetAppPaths(&paths);
    EXPECT_EQ(GetAppPaths(), &paths);
    // paths is a local, so its address must not stay published after the test.
    SetAppPaths(nullptr);
    EXPECT_EQ(GetAppPaths(), nullptr);
}

} // namespace
