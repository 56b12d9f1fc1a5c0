#pragma once

#include <cstdint>

namespace Plat {

// The program's time source: a monotonic millisecond counter that wraps at 2^32, and sleep.
// Tests install a FakeClock (platform/fake/FakeClock.h) to control time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
};

// The installed clock: the system clock unless SetClock installed another.
Clock& GetClock();

// Installs a clock for the whole process; nullptr puts the system clock back. The caller keeps
// ownership and must keep the clock alive while it is installed.
void SetClock(Clock* clock);

inline uint32_t NowMs() { return GetClock().NowMs(); }
inline void SleepMs(uint32_t ms) { GetClock().SleepMs(ms); }

} // namespace Plat
