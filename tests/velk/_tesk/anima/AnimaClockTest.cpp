/*
 * Checks how animation time is mapped onto a range, how the shared animation clock follows the
 * platform clock, and how a range is read from and written to XML. ClampTime is tested as a pure
 * function through a table of cases. The clock is process-wide state that moves when
 * TickAnimaClock is called, so the clock tests create a FakeClock first and tick before they read.
 * ReadRange wraps the XML loader for the range tests, which cover names, numbers and missing
 * parts.
 */
#include "velk/_tesk/anima/AnimaClock.h"

#include "platform/fake/FakeClock.h"
#include "support/CaseName.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>

namespace {

struct ClampCase {
    ClampMode before;
    ClampMode after;
    float t;
    float expected;
    // Zero inside the range, negative below and positive above. For Looped it counts whole ranges:
    // 6.5 over 0 to 2 is three ranges plus 0.5, so side is 3.
    int side;
};

class ClampTimeTest : public testing::TestWithParam<ClampCase> { };

TEST_P(ClampTimeTest, MapsIntoTheRange)
{
    const ClampCase& c = GetParam();
    // No case expects 99, so a call that leaves side unset fails.
    int side = 99;
    EXPECT_FLOAT_EQ(ClampTime(c.before, c.after, c.t, 0, 2, side), c.expected);
    EXPECT_EQ(side, c.side);
}

constexpr ClampMode None = ClampMode::None;
constexpr ClampMode Const = ClampMode::Const;
constexpr ClampMode Looped = ClampMode::Looped;
constexpr ClampMode PingPong = ClampMode::PingPong;
constexpr ClampMode Once = ClampMode::Once;

// Both ends belong to the range, so Looped at 2 stays 2. PingPong has a period of twice the range:
// 2.5 is mirrored to 4 - 2.5 = 1.5 with side still 0, and 4.5 starts the second period at 0.5 with
// side 1. The end that was passed picks the mode, so Looped to Const wraps -0.5 to 1.5 but holds
// 2.5 at 2.
INSTANTIATE_TEST_SUITE_P(RangeZeroToTwo, ClampTimeTest,
    testing::Values(ClampCase { Const, Const, 1, 1, 0 }, ClampCase { Const, Const, 0, 0, 0 },
        ClampCase { Const, Const, 2, 2, 0 }, ClampCase { Looped, Looped, 2, 2, 0 },
        ClampCase { Looped, Looped, 2.5f, 0.5f, 1 }, ClampCase { Looped, Looped, -0.5f, 1.5f, -1 },
        ClampCase { Looped, Looped, 6.5f, 0.5f, 3 }, ClampCase { PingPong, PingPong, 2.5f, 1.5f, 0 },
        ClampCase { PingPong, PingPong, 3.5f, 0.5f, 0 }, ClampCase { PingPong, PingPong, 4.5f, 0.5f, 1 },
        ClampCase { None, None, 3, 3, 1 }, ClampCase { None, None, -3, -3, -1 },
        ClampCase { Const, Const, 3, 2, 1 }, ClampCase { Const, Const, -1, 0, -1 },
        ClampCase { Once, Once, 3, 2, 1 }, ClampCase { Once, Once, -1, 0, -1 },
        ClampCase { Looped, Const, -0.5f, 1.5f, -1 }, ClampCase { Looped, Const, 2.5f, 2, 1 }),
    [](const testing::TestParamInfo<ClampCase>& info) {
        const ClampCase& c = info.param;
        return TestSupport::CaseName(
            ClampModeInfo().NameOf(int(c.before)), " to ", ClampModeInfo().NameOf(int(c.after)), " at ", c.t);
    });

TEST(ClampTimeTest, EmptyRangeMapsToItsEndWithoutDividing)
{
    for (ClampMode mode : { Looped, PingPong }) {
        int side = 0;
        // The range 1 to 1 has length zero, so wrapping by its length would divide by zero; the
        // side must still tell above from below.
        const float above = ClampTime(mode, mode, 5, 1, 1, side);
        EXPECT_FLOAT_EQ(above, 1);
        EXPECT_EQ(side, 1);
        const float below = ClampTime(mode, mode, -5, 1, 1, side);
        EXPECT_FLOAT_EQ(below, 1);
        EXPECT_EQ(side, -1);
    }
}

TEST(ClampTimeTest, FarTimesStayFinite)
{
    int side = 0;
    // About 5e29 ranges fit below this time, far more than an int can count, yet side must stay
    // positive.
    const float t = ClampTime(Looped, Looped, 1e30f, 0, 2, side);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_GT(side, 0);
}

TEST(AnimaClockTest, TickTakesThePlatformClock)
{
    Plat::FakeClock clock(5000);
    EXPECT_EQ(TickAnimaClock(), 5000u);
    clock.Advance(16);
    // Advancing the platform clock alone changes nothing for readers; the new value appears with
    // the next tick.
    EXPECT_EQ(GetAnimaClock(), 5000u);
    EXPECT_EQ(TickAnimaClock(), 5016u);
    EXPECT_EQ(GetAnimaClock(), 5016u);
}

// Anima controls created on a loading thread read the clock while the main thread ticks it: every
// reading is a value the clock held, and readings never go back.
TEST(AnimaClockTest, LoadingThreadReadsTheClockWhileItTicks)
{
    constexpr std::uint32_t kStart = 1000;
    constexpr std::uint32_t kTicks = 20000;
    Plat::FakeClock clock(kStart);
    // This tick must come before the thread starts. Otherwise the first reading could be a value
    // left by another test, such as 5016, and the following 1000 would look like a step back.
    TickAnimaClock();
    std::thread loader([] {
        std::uint32_t last = GetAnimaClock();
        for (std::uint32_t i = 0; i < kTicks; ++i) {
            const std::uint32_t now = GetAnimaClock();
            // A fatal assertion here returns from the lambda only, so the main thread still ticks
            // to the end and joins.
            ASSERT_GE(now, last);
            ASSERT_LE(now, kStart + kTicks);
            last = now;
        }
    });
    for (std::uint32_t i = 0; i < kTicks; ++i) {
        clock.Advance(1);
        TickAnimaClock();
    }
    // The thread must have finished before the clock goes out of scope.
    loader.join();
    EXPECT_EQ(GetAnimaClock(), kStart + kTicks);
}

Tesk::AnimaRange ReadRange(const std::string& xml, bool& ok)
{
    std::istringstream input(xml);
    VFS::LoaderXml loader(input, "anims/test.xml");
    Tesk::AnimaRange range;
    loader.EnterSection("R");
    ok = range.Serialize(loader);
    loader.LeaveSection();
    return range;
}

TEST(AnimaRangeTest, ReadsModesByNameAndTheEnds)
{
    bool ok = false;
    // The odd capitals are deliberate: mode names are matched without regard to case.
    const Tesk::AnimaRange range
        = ReadRange("<R><Clamp>looped , CONST</Clamp><Range>0 , 2.5</Range></R>", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(static_cast<int>(range.clampBefore), static_cast<int>(Looped));
    EXPECT_EQ(static_cast<int>(range.clampAfter), static_cast<int>(Const));
    EXPECT_FLOAT_EQ(range.lo, 0);
    EXPECT_FLOAT_EQ(range.hi, 2.5f);
}

TEST(AnimaRangeTest, UnknownModeNameReadsAsOnce)
{
    bool ok = false;
    // An unknown name is replaced rather than refused, so ok stays true and the rest of the range
    // is still read.
    const Tesk::AnimaRange range = ReadRange("<R><Clamp>Bounce , None</Clamp><Range>1 , 3</Range></R>", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(static_cast<int>(range.clampBefore), static_cast<int>(Once));
    EXPECT_EQ(static_cast<int>(range.clampAfter), static_cast<int>(None));
}

TEST(AnimaRangeTest, MissingPartsFail)
{
    // Starting from true shows that the failure comes from the call itself.
    bool ok = true;
    ReadRange("<R/>", ok);
    EXPECT_FALSE(ok);
    ReadRange("<R><Clamp>Const , Const</Clamp></R>", ok);
    EXPECT_FALSE(ok);
}

TEST(AnimaRangeTest, WritesNamesAndNumbersJoinedBySeparators)
{
    auto output = std::make_shared<std::ostringstream>();
    {
        // The saver gets its own block so that it is destroyed before the text is examined; the
        // stream outlives it through the shared pointer.
        VFS::SaverXml saver("anims/out.xml", output);
        saver.EnterSection("R");
        Tesk::AnimaRange range { 0, 2.5f, Looped, Const };
        EXPECT_TRUE(range.Serialize(saver));
        saver.LeaveSection();
    }
    EXPECT_NE(output->str().find("<Clamp>Looped , Const</Clamp>"), std::string::npos) << output->str();
    EXPECT_NE(output->str().find("<Range>0 , 2.5</Range>"), std::string::npos) << output->str();
}

} // namespace
