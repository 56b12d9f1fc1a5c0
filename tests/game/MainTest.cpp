#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::ReadFile;
using TestSupport::TempDir;

struct GameRun {
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Runs the game with the arguments, its data home in dataHome and message boxes answered OK.
GameRun RunGame(const std::vector<std::string>& args, const std::string& dataHome)
{
    const TempDir scratch;
    const std::string outFile = scratch.Str() + "/out.txt";
    std::vector<std::string> argv = { QUORVIN_BINARY_DIR "/quorvin" };
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("QUORVIN_MSGBOX", "ok", 1);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    GameRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.output = ReadFile(outFile);
    return run;
}

TEST(MainTest, LogIsMadeAfreshInTheUserDataFolder)
{
    TempDir home;
    const fs::path folder = home.Path() / "Quorvin" / "QUORVIN_PROJECT";
    home.Write("Quorvin/QUORVIN_PROJECT/quorvin.log", "left over from the last run\n");

    const GameRun run = RunGame({}, home.Str());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string log = ReadFile((folder / "quorvin.log").string());
    EXPECT_TRUE(log.starts_with("QUORVIN_PROJECT started, user data in " + folder.string() + "/\n")) << log;
    EXPECT_EQ(log.find("left over"), std::string::npos);
}

// Start-up mounts the packs built next to the executable, reads the language and the properties,
// and moves on to the title the properties give.
TEST(MainTest, StartUpReadsThePacksAndTheProperties)
{
    TempDir home;
    const GameRun run = RunGame({}, home.Str());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string log = ReadFile(home.Str() + "/Quorvin/QUORVIN_PROJECT/quorvin.log");
    for (const std::string& line :
        std::vector<std::string> { "Language \"en\", localized files in ./localized/en/\n",
            "Properties file \"properties/properties.xml\"\n",
            "Title \"The Keeper's Clock\", user data in " + home.Str() + "/Quorvin/The Keeper's Clock/\n" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
    EXPECT_TRUE(fs::is_directory(home.Path() / "Quorvin" / "The Keeper's Clock"));
}

TEST(MainTest, CommandLine)
{
    TempDir start;
    const std::string startDir = fs::canonical(start.Path()).string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string logged; // what the log holds right after the start line
    } cases[] = {
        { { "-ard=cwd" }, 0, "" },
        { { "-ARD=CWD" }, 0, "" },
        { { "-chdir=" + startDir }, 0, "Working directory: " + startDir + "\n" },
        { { "-chdir=" }, 0, "" },
        { { "-CHDIR=/tmp" }, 3, "Invalid command line parameter: -CHDIR=/tmp\n" },
        { { "-ard=cwd", "-x", "-y" }, 3, "Invalid command line parameter: -x\n" },
        { { "data.pak" }, 3, "Invalid command line parameter: data.pak\n" },
    };
    for (const Case& c : cases) {
        TempDir home;
        const std::string startLine
            = "QUORVIN_PROJECT started, user data in " + home.Str() + "/Quorvin/QUORVIN_PROJECT/\n";
        const GameRun run = RunGame(c.args, home.Str());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << "\n" << run.output;
        const std::string log = ReadFile(home.Str() + "/Quorvin/QUORVIN_PROJECT/quorvin.log");
        EXPECT_TRUE(log.starts_with(startLine + c.logged)) << c.args[0] << "\n" << log;
        if (c.exitCode != 0) {
            EXPECT_EQ(log, startLine + c.logged) << "nothing is loaded after a bad command line";
        }
        if (c.exitCode != 0) {
            EXPECT_NE(
                run.output.find("\"FATAL_ERROR\" (not shown, answered ok):\n" + c.logged), std::string::npos)
                << run.output;
        }
    }
}

} // namespace
