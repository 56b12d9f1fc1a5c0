/*
 * Ends the process without exit handlers or static destructors, flushing stdio first because _exit
 * does not.
 */
#include "platform/Process.h"

#include <unistd.h>

#include <cstdio>

namespace Plat {

void QuickExit(int code)
{
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace Plat
