#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace Plat {

// A clock that moves only when told to. SleepMs advances it instead of waiting, so code that
// sleeps until a deadline runs instantly in tests. Installs itself for its lifetime.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t startMs = 1000) : mNow(startMs) { SetClock(this); }
    ~FakeClock() override { SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint32_t NowMs() override { return mNow.load(); }
    void SleepMs(uint32_t ms) override { mNow += ms; }

    void Advance(uint32_t ms) { mNow += ms; }
    void Set(uint32_t ms) { mNow = ms; }

private:
    std::atomic<uint32_t> mNow;
};

} // namespace Plat
