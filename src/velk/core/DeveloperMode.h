#pragma once

#include <atomic>

namespace Velk {

// Developer mode: off at start, switched by the application's developer-mode command. While it is
// on, assertion reports offer Abort, Retry and Ignore, and the developer key bindings work. Read
// by loading threads as well as the main thread, hence atomic.
extern std::atomic<bool> gDeveloperMode;

} // namespace Velk
