#pragma once

#include <sys/types.h>

namespace TestSupport {

// Called in a child a test forked, before it runs its program: the child gets SIGTERM when the test
// that started it ends, however it ends (a crash, a kill, a time limit), so that no game or X server
// outlives its test. test is the test's process id, read before the fork.
void EndWithTest(pid_t test);

} // namespace TestSupport
