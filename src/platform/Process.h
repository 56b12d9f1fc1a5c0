#pragma once

namespace Plat {

// Ends the process at once with the exit code: the C library's output buffers are flushed, but no
// exit handler and no destructor of a static object runs. Callers flush their own files first.
[[noreturn]] void QuickExit(int code);

} // namespace Plat
