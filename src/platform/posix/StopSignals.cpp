/*
 * Turns SIGINT and SIGTERM into a lock-free flag that the program polls through StopRequested;
 * nothing clears it once set.
 */
#include "platform/WindowSystem.h"

#include <csignal>

#include <atomic>

namespace Plat {
namespace {

std::atomic<bool> gStopRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnStopSignal(int)
{
    gStopRequested.store(true);
}

} // namespace

void InstallStopSignals()
{
    struct sigaction action { };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested()
{
    return gStopRequested.load();
}

} // namespace Plat
