/*
 * Shows a message box by running a helper program and turning its exit code into the button
 * pressed. The call blocks, polling the child and the stop request in turn, and reaps the child on
 * both the normal and the stopped path.
 */
#include "platform/posix/BoxProgram.h"

#include "platform/NativeFs.h"
#include "platform/WindowSystem.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>

extern char** environ;

namespace Plat {
namespace {

constexpr long kPollMs = 20;
// How long the box program may take to end when asked before it is killed.
constexpr long kEndGraceMs = 1000;

void Pause()
{
    // 20 ms becomes 20,000,000 ns; nanosleep requires this field to stay below one second.
    timespec pause { 0, kPollMs * 1000000L };
    nanosleep(&pause, nullptr);
}

// Returns the pid once the child is reaped, 0 under WNOHANG while it still runs, and a negative
// value on failure. A wait broken by a signal is retried.
int WaitFor(pid_t pid, int options, int& status)
{
    pid_t done = 0;
    do {
        done = waitpid(pid, &status, options);
    } while (done < 0 && errno == EINTR);
    return done;
}

} // namespace

int RunBoxProgram(const std::string& text, const std::string& caption, MsgButtons buttons)
{
    const std::string exe = ExecutablePath();
    if (exe.empty())
        return kBoxNotShown;
    // The helper is looked up beside the executable: /opt/app/game gives /opt/app/quorvin_msgbox.
    const std::string program = exe.substr(0, exe.rfind('/') + 1) + "quorvin_msgbox";
    const std::string kind = std::to_string(static_cast<int>(buttons));
    char* const argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(kind.c_str()),
        const_cast<char*>(caption.c_str()), const_cast<char*>(text.c_str()), nullptr };
    // A process group of its own: a stop request ends the program together with any process it
    // started to show the box.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return kBoxNotShown;

    int status = 0;
    for (;;) {
        const pid_t done = WaitFor(pid, WNOHANG, status);
        if (done == pid)
            break;
        if (done < 0)
            return kBoxNotShown;
        if (StopRequested()) {
            kill(-pid, SIGTERM);
            // At 20 ms a turn this allows about 50 polls before the kill.
            for (long waited = 0; waited < kEndGraceMs && WaitFor(pid, WNOHANG, status) == 0;
                 waited += kPollMs)
                Pause();
            // Sent even if the child has already ended, since processes it started may remain in
            // the group.
            kill(-pid, SIGKILL);
            WaitFor(pid, 0, status);
            return kBoxStopped;
        }
        Pause();
    }
    if (!WIFEXITED(status))
        return kBoxNotShown;
    const int code = WEXITSTATUS(status);
    return code >= kMsgOk && code <= kMsgIgnore ? code : kBoxNotShown;
}

} // namespace Plat
