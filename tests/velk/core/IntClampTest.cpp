#include "velk/core/IntClamp.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(IntClampTest, SumsSaturateAtTheIntRange)
{
    EXPECT_EQ(ClampToInt(std::int64_t { INT_MAX } + 1), INT_MAX);
    EXPECT_EQ(ClampToInt(std::int64_t { INT_MIN } - 5), INT_MIN);
    EXPECT_EQ(ClampToInt(-7), -7);
}

// Content positions: ordinary values are cut as a cast cuts them; NaN, infinities and values past
// the int range, which a cast would turn into anything, land on 0 or the nearest end.
TEST(IntClampTest, FloatsFromContentBecomeIntsWithoutUndefinedCasts)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int expected;
    } cases[] = { { 3.9f, 3 }, { -3.9f, -3 }, { -0.5f, 0 }, { 2147483520.0f, 2147483520 },
        { 2147483648.0f, INT_MAX }, { 1e30f, INT_MAX }, { inf, INT_MAX }, { -2147483648.0f, INT_MIN },
        { -1e30f, INT_MIN }, { -inf, INT_MIN }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
}

} // namespace
