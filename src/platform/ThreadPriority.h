#pragma once

namespace Plat {

enum class ThreadPriority { Normal, AboveNormal };

// Asks the system to run the calling thread at the priority. The system may refuse (raising a
// priority needs a privilege on Linux); the answer says whether it was granted.
bool SetCurrentThreadPriority(ThreadPriority priority);

} // namespace Plat
