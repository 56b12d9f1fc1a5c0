/*
 * Starts an executable in a forked child with a headless environment, then follows it by its
 * process id and by the text in its log. RunGameProcess ties the steps together: start, watch for
 * the end, send the stop signal once the log shows the loading is over, collect exit code and
 * output. A caller of StartGameProcess alone must reap the child itself, for which WaitForGame
 * serves.
 */
#include "support/GameProcess.h"

#include "support/TestChildren.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace TestSupport {
namespace {

namespace fs = std::filesystem;

constexpr int kPollMs = 20;
// At 20 ms a poll this allows 6000 polls. Only the sleeps are counted, so the real limit is a
// little longer.
constexpr int kDeadlineMs = 120000;

bool FileHolds(const fs::path& file, const std::string& text)
{
    std::error_code error;
    return fs::is_regular_file(file, error) && ReadFile(file.string()).find(text) != std::string::npos;
}

} // namespace

StartedGame StartGameProcess(const GameLaunch& launch, const std::string& outFile)
{
    std::vector<std::string> argv = { launch.exe };
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // putenv keeps the pointer it is given and takes no const text, so the child needs a writable
    // copy that lives until execv.
    std::vector<std::string> env = launch.env;
    // Taken before the fork, because getpid in the child would give the child's own id.
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        EndWithTest(test);
        // Opened before chdir, so a relative outFile is taken from the test's folder, whereas a
        // relative exe is looked up from workDir. Both streams share this file's offset and so do
        // not overwrite each other.
        const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0)
            _exit(126);
        setenv("XDG_DATA_HOME", launch.dataHome.c_str(), 1);
        setenv("QUORVIN_MSGBOX", "ok", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (std::string& variable : env)
            putenv(variable.data());
        execv(cargv[0], cargv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the test.
        _exit(127);
    }
    return { int(pid), outFile };
}

bool GameLogHolds(const GameLaunch& launch, const std::string& text)
{
    std::error_code error;
    // A dataHome that does not exist yet sets error and skips the loop instead of throwing, and
    // the search goes on to workDir.
    for (auto it = fs::recursive_directory_iterator(launch.dataHome, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == "quorvin.log" && FileHolds(it->path(), text))
            return true;
    return !launch.workDir.empty() && FileHolds(fs::path(launch.workDir) / "quorvin.log", text);
}

int WaitForGame(int pid, int timeoutMs)
{
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += kPollMs) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // With timeoutMs 0 the loop is skipped and the child is killed at once. The blocking waitpid
    // then reaps it, so no zombie stays behind.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

GameRun RunGameProcess(const GameLaunch& launch)
{
    const TempDir scratch;
    const StartedGame game = StartGameProcess(launch, scratch.Str() + "/out.txt");
    GameRun run;
    int status = 0;
    for (int waited = 0; waited < kDeadlineMs; waited += kPollMs) {
        // Checked before the signal is sent: until waitpid has reaped the child, its pid cannot
        // pass to another process.
        if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.output = ReadFile(game.outFile);
            return run;
        }
        if (!run.signalled && launch.stopSignal != 0 && GameLogHolds(launch, "Start-up loading ")) {
            run.signalled = true;
            kill(game.pid, launch.stopSignal);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    run.exitCode = WaitForGame(game.pid, 0);
    run.output = ReadFile(game.outFile);
    return run;
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\nin\n" << text;
        // The search resumes behind the match, so a line listed twice must occur twice.
        at = found + line.size();
    }
}

} // namespace TestSupport
