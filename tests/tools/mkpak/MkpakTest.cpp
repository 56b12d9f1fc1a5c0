/*
 * Runs the built mkpak tool as a child process and checks its exit code, its stderr text and the
 * archive it leaves behind. The fixture lays out a small source tree in a temporary folder, Run
 * puts the shell command together, Err gives the messages of the latest run, and ReadBack mounts
 * the result through the VFS, so that packing is judged by the code that reads archives. Runs
 * within one test share the same output path, so a later run replaces the archive of an earlier
 * one.
 */
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sys/wait.h>

namespace {

using TestSupport::TempDir;

// The tool as the build made it (`make test` builds everything before the tests run).
const std::string kMkpak = QUORVIN_BINARY_DIR "/tools/mkpak/mkpak";

class MkpakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a tool that was not
        // built gives this one message.
        ASSERT_TRUE(std::filesystem::exists(kMkpak)) << "build the mkpak target first: " << kMkpak;
        dir.Write("src/story.txt", "once upon a tide");
        dir.Write("src/localized/lang.txt", "en");
    }

    // Runs mkpak with `arguments` (and `environment` in front), stderr into a file; the exit code.
    int Run(const std::string& arguments, const std::string& environment = {})
    {
        // The shell applies the leading assignment to this one command. Paths inside `arguments`
        // must come already quoted, and the redirection empties err before each run.
        const std::string command
            = environment + " '" + kMkpak + "' " + arguments + " 2>'" + dir.Str() + "/err'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, from which the exit code must be extracted; an
        // abnormal end gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Err() const { return TestSupport::ReadFile(dir.Path() / "err"); }

    // The entry read back through the mount manager with `password`, or "<none>".
    std::string ReadBack(const std::string& entry, const std::string& password) const
    {
        VFS::MP vfs(false);
        // A failed mount has its own marker, which tells a wrong password from an entry that is
        // absent in a readable archive.
        if (!vfs.Mount(Out(), password))
            return "<no archive>";
        VFS::IStreamPtr in = vfs.Open(("./" + entry).c_str());
        if (!in)
            return "<none>";
        return { std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>() };
    }

    std::string Src() const { return "'" + dir.Str() + "/src'"; }
    std::string Out() const { return dir.Str() + "/out.pak"; }

    TempDir dir;
};

TEST_F(MkpakTest, PasswordFromFileOrEnvironment)
{
    dir.Write("pw", "Harbour.Light-0042\n"); // the line end is not part of the password
    ASSERT_EQ(Run(Src() + " '" + Out() + "' --exclude localized --password-file '" + dir.Str() + "/pw'"), 0)
        << Err();
    EXPECT_EQ(ReadBack("story.txt", "Harbour.Light-0042"), "once upon a tide");
    EXPECT_EQ(ReadBack("story.txt", ""), "<no archive>")
        << "entries are encrypted: none opens without the password";
    EXPECT_EQ(ReadBack("localized/lang.txt", "Harbour.Light-0042"), "<none>") << "excluded";

    ASSERT_EQ(Run(Src() + " '" + Out() + "' --password-env MKPAK_TEST_PW", "MKPAK_TEST_PW='Keeper-7'"), 0)
        << Err();
    EXPECT_EQ(ReadBack("story.txt", "Keeper-7"), "once upon a tide");

    // The source is now the subfolder itself, so lang.txt needs the prefix to be stored as
    // localized/lang.txt.
    ASSERT_EQ(Run("'" + dir.Str() + "/src/localized' '" + Out() + "' --prefix localized/"), 0) << Err();
    EXPECT_EQ(ReadBack("localized/lang.txt", ""), "en");
    EXPECT_EQ(Err(), "");
}

TEST_F(MkpakTest, RefusedInvocations)
{
    struct Case {
        std::string arguments;
        std::string environment;
        // 2 stands for a malformed command line, 1 for a well-formed one whose input is unusable.
        int exitCode;
        const char* message;
    } cases[] = {
        { Src() + " '" + Out() + "' --password Keeper-7", "", 2, "not taken on the command line" },
        { Src() + " '" + Out() + "' --password=Keeper-7", "", 2, "not taken on the command line" },
        { Src() + " '" + Out() + "' --password-env MKPAK_UNSET_PW", "", 1, "MKPAK_UNSET_PW is not set" },
        { Src() + " '" + Out() + "' --password-file '" + dir.Str() + "/none'", "", 1,
            "cannot read the password file" },
        { Src(), "", 2, "expected a folder and an output file" },
        { "'" + dir.Str() + "/nowhere' '" + Out() + "'", "", 1, "not a folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments, c.environment), c.exitCode);
        EXPECT_NE(Err().find(c.message), std::string::npos) << Err();
        EXPECT_EQ(Err().find("Keeper-7"), std::string::npos) << "the password is never printed";
        // No case here packs successfully, so a file at this path means that a refused run still
        // wrote output.
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
}

} // namespace
