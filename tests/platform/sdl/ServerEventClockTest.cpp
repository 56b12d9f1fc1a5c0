#include "platform/sdl/ServerEventClock.h"

#include <gtest/gtest.h>

namespace {

// The server's clock counts from another origin than the program's, here 5000 ms behind it, and
// the program reads some events late. An event is placed at its server time on the program's
// clock once an event read at once has shown the gap; until then it is placed no later than read.
TEST(ServerEventClockTest, PutsAnEventThatWaitedWhereItHappened)
{
    Plat::ServerEventClock clock;
    EXPECT_EQ(clock.EventTime(1000, 6300), 6300u) << "the first event, read 300 ms late";
    EXPECT_EQ(clock.EventTime(1100, 6400), 6400u) << "read as late";
    EXPECT_EQ(clock.EventTime(1500, 6510), 6510u) << "read 10 ms late";
    EXPECT_EQ(clock.EventTime(2000, 7400), 7010u) << "read 390 ms late";
    EXPECT_EQ(clock.EventTime(3000, 8000), 8000u) << "read at once";
    EXPECT_EQ(clock.EventTime(3100, 8500), 8100u);
}

// Both clocks wrap at 2^32 milliseconds (49.7 days).
TEST(ServerEventClockTest, FollowsTheClocksAcrossTheirWrap)
{
    Plat::ServerEventClock clock;
    EXPECT_EQ(clock.EventTime(0xFFFFFF00u, 100u), 100u);
    EXPECT_EQ(clock.EventTime(0xFFFFFF80u, 170u), 170u) << "read 58 ms sooner than the first";
    EXPECT_EQ(clock.EventTime(0x00000010u, 600u), 314u) << "144 ms after the second, read late";
}

} // namespace
