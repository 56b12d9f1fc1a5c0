/*
 * Gives the program one replaceable clock, by default a steady one that changes to the system time
 * do not move.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Plat {
namespace {

class SystemClock final : public Clock {
public:
    uint32_t NowMs() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // The cast wraps to 0 after 2^32 ms, about 49.7 days, so compare times by unsigned
        // subtraction.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock gSystemClock;
std::atomic<Clock*> gClock{&gSystemClock};

} // namespace

Clock& GetClock() { return *gClock.load(std::memory_order_acquire); }

void SetClock(Clock* clock) { gClock.store(clock ? clock : &gSystemClock, std::memory_order_release); }

} // namespace Plat
