#include "platform/sdl/ServerEventClock.h"

namespace Plat {

void ServerEventClock::Observe(std::uint32_t serverMs, std::uint32_t readMs)
{
    // Both clocks wrap at 2^32: the gaps are compared as signed differences.
    const std::uint32_t offset = readMs - serverMs;
    if (!mKnown || std::int32_t(offset - mOffset) < 0) {
        mOffset = offset;
        mKnown = true;
    }
}

std::uint32_t ServerEventClock::EventTime(std::uint32_t serverMs, std::uint32_t readMs)
{
    Observe(serverMs, readMs);
    return serverMs + mOffset;
}

} // namespace Plat
