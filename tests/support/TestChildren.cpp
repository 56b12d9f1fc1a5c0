#include "support/TestChildren.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport {

void EndWithTest(pid_t test)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The test may have ended before the request was made.
    if (getppid() != test)
        _exit(125);
}

} // namespace TestSupport
