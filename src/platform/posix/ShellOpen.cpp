/*
 * Opens a target by starting xdg-open through a launcher that can be replaced. ShellOpen reads the
 * launcher from an atomic pointer, so SetProgramLauncher may be called from another thread, and
 * null brings back the built-in one. The pointer is not owned: a launcher must outlive its use.
 * Success means only that the program started.
 */
#include "platform/ShellOpen.h"

#include "platform/CrashSignals.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <thread>

extern char** environ;

namespace Plat {
namespace {

class PosixLauncher final : public ProgramLauncher {
public:
    bool Launch(const std::vector<std::string>& argv) override
    {
        if (argv.empty())
            return false;
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // The list must end in a null pointer; the others point into argv's strings, which outlive
        // the spawn.
        args.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
            return false;
        // The opener runs on its own; a detached waiter reaps it so that no zombie is left.
        std::thread([pid] {
            // An alternate signal stack belongs to one thread, so this one needs its own for the
            // crash handler.
            const ThreadCrashStack crashStack;
            ::waitpid(pid, nullptr, 0);
        }).detach();
        return true;
    }
};

PosixLauncher gPosixLauncher;
std::atomic<ProgramLauncher*> gLauncher { &gPosixLauncher };

} // namespace

void SetProgramLauncher(ProgramLauncher* launcher)
{
    gLauncher.store(launcher ? launcher : &gPosixLauncher, std::memory_order_release);
}

int ShellOpen(const std::string& target)
{
    ProgramLauncher* launcher = gLauncher.load(std::memory_order_acquire);
    return launcher->Launch({ "xdg-open", target }) ? kShellStarted : kShellNoProgram;
}

} // namespace Plat
