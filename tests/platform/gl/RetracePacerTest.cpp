#include "platform/gl/RetracePacer.h"

#include <gtest/gtest.h>

namespace {

using Plat::RetracePacer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(RetracePacerTest, PeriodOfTheDisplaysRate)
{
    const struct {
        int hz;
        long long periodUs;
    } cases[] = { { 60, 16666 }, { 75, 13333 }, { 144, 6944 }, { 0, 16666 }, { -1, 16666 }, { 5000, 16666 } };
    for (const auto& c : cases)
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(RetracePacer::PeriodOf(c.hz)).count(), c.periodUs)
            << c.hz << " Hz";
}

// Swaps that return at once wait out the period, measured from the end of the last wait, so
// that a frame woken late is followed by a shorter wait; swaps that wait for the retrace
// themselves, or frames longer than a period, are not held back.
TEST(RetracePacerTest, WaitsOnlyForSwapsThatCameBackEarly)
{
    RetracePacer pacer(milliseconds(16));
    const RetracePacer::Clock::time_point t0 {};
    EXPECT_EQ(pacer.WaitAfterSwap(t0), milliseconds(0)); // the first present sets the phase
    EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(4)), milliseconds(12));
    // Woken 3 ms late (at 19): the next frame is due at 32.
    EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(25)), milliseconds(7));
    // A swap that waited for the retrace itself comes back near the due time (48), a little early.
    EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(47)), milliseconds(0));
    // A slow frame: no wait, and the period runs from its end.
    EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(90)), milliseconds(0));
    EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(91)), milliseconds(15));
}

TEST(RetracePacerTest, NoPeriodNeverWaits)
{
    RetracePacer pacer;
    const RetracePacer::Clock::time_point t0 {};
    for (int ms : { 0, 1, 2, 3 })
        EXPECT_EQ(pacer.WaitAfterSwap(t0 + milliseconds(ms)), milliseconds(0));
}

} // namespace
