#pragma once

#include "platform/WindowSystem.h"

#include <deque>

namespace Fw {

// The application's own queue of window messages: the window procedure appends what the pump
// handles later, the pump takes records from the front. Appending coalesces: nothing joins a queue
// that ends with a close request, a timer right after a timer is dropped, and only one system
// colour or display change waits at a time. Main thread only.
class MessageQueue {
public:
    // True when the record was appended.
    bool Append(const Plat::WinMessage& message);
    bool Take(Plat::WinMessage& out);
    bool Empty() const { return mRecords.empty(); }
    const std::deque<Plat::WinMessage>& Records() const { return mRecords; }

private:
    std::deque<Plat::WinMessage> mRecords;
};

} // namespace Fw
