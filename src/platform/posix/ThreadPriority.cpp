#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Plat {

bool SetCurrentThreadPriority(ThreadPriority priority)
{
    // On Linux a thread's nice value is its own; one step below normal stands for "above normal".
    const int nice = priority == ThreadPriority::AboveNormal ? -1 : 0;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, tid, nice) == 0;
}

} // namespace Plat
