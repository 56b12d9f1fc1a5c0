/*
 * Queues window messages first in, first out, and drops on entry those that would add nothing to
 * what already waits.
 */
#include "velk/framework/app/MessageQueue.h"

#include <algorithm>

namespace Fw {
namespace {

bool IsSystemChange(Plat::Msg msg)
{
    return msg == Plat::Msg::SysColorChange || msg == Plat::Msg::DisplayChange;
}

} // namespace

bool MessageQueue::Append(const Plat::WinMessage& message)
{
    if (!mRecords.empty()) {
        const Plat::Msg last = mRecords.back().msg;
        if (last == Plat::Msg::Close)
            return false;
        if (message.msg == Plat::Msg::Timer && last == Plat::Msg::Timer)
            return false;
    }
    // Both kinds share one waiting place, wherever it is in the queue: a display change is dropped
    // while a colour change waits.
    if (IsSystemChange(message.msg)
        && std::any_of(mRecords.begin(), mRecords.end(), [](const auto& r) { return IsSystemChange(r.msg); }))
        return false;
    mRecords.push_back(message);
    return true;
}

bool MessageQueue::Take(Plat::WinMessage& out)
{
    if (mRecords.empty())
        return false;
    out = mRecords.front();
    mRecords.pop_front();
    return true;
}

} // namespace Fw
