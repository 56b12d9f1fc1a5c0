/*
 * Checks the system clock's readings and waits, then a fake clock that takes its place while in
 * scope.
 */
#include "platform/Clock.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, SystemClockIsMonotonic)
{
    const uint32_t a = Plat::NowMs();
    Plat::SleepMs(5);
    const uint32_t b = Plat::NowMs();
    // The unsigned difference stays right if the counter wraps in between; 4 leaves a millisecond
    // for rounding.
    EXPECT_GE(static_cast<uint32_t>(b - a), 4u);
}

TEST(ClockTest, FakeClockIsInstalledForItsLifetime)
{
    {
        Plat::FakeClock clock(0xFFFFFFF0u);
        EXPECT_EQ(Plat::NowMs(), 0xFFFFFFF0u);
        Plat::SleepMs(0x20);  // wraps like the 32-bit system counter
        EXPECT_EQ(Plat::NowMs(), 0x10u);
        clock.Advance(5);
        EXPECT_EQ(Plat::NowMs(), 0x15u);
    }
    EXPECT_NE(&Plat::GetClock(), nullptr);
    const uint32_t a = Plat::NowMs();
    Plat::SleepMs(2);
    EXPECT_NE(Plat::NowMs(), a);
}

} // namespace
