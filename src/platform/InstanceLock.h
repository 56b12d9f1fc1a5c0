#pragma once

#include <string>

namespace Plat {

// One running copy of the program per lock file. The first process holds an advisory lock on the
// file for its lifetime and listens on a local socket named after the file; a later process finds
// the file locked and can send the first a "come to the front" note through that socket.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process is the first (or the lock file cannot be made: then nothing is
    // locked and the program runs).
    bool Acquire(const std::string& lockPath);
    // Asks the process that holds the lock to come to the front.
    static void NotifyFirst(const std::string& lockPath);
    // True once for every note received since the last call.
    bool PollNotify();

private:
    int mLockFd = -1;
    int mSocketFd = -1;
};

} // namespace Plat
