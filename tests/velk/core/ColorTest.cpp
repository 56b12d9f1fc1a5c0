/*
 * Pins the integer colour arithmetic: how a packed value splits into channels, and how blending
 * rounds and limits its results. Channels are plain ints that may lie outside 0 to 255. LerpColor
 * lets such values through, while AddColor and MultiplyColor clamp to that range.
 */
#include "velk/core/Color.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace Tesk {
// Readable failures.
void PrintTo(const Color& c, std::ostream* os)
{
    *os << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
} // namespace Tesk

namespace {

using Tesk::Color;

// Evaluated while compiling, so the constants, the constructor and the comparison have to stay
// constexpr.
static_assert(Color::White == Color(255, 255, 255, 255));
static_assert(Color::Black == Color(0, 0, 0, 255));

TEST(ColorTest, ConstructionAndChannels)
{
    // Packed values hold alpha, red, green and blue from the top byte down.
    EXPECT_EQ(Color(0x80FF0000u), Color(255, 0, 0, 128));
    EXPECT_EQ(Color(0x01020304u), Color(2, 3, 4, 1));
    EXPECT_EQ(Color(0x123456u, 7), Color(0x12, 0x34, 0x56, 7));
    EXPECT_EQ(Color(0xFF123456u, 7), Color(0x12, 0x34, 0x56, 7)); // top byte ignored
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(300, -4, 0, 1000).r, 300); // not clamped

    Color c(10, 20, 30, 40);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c[i], 10 * (i + 1));
    c[0] = 1;
    c.Channel(3) = 4;
    EXPECT_EQ(c, Color(1, 20, 30, 4));
    EXPECT_EQ(static_cast<const Color&>(c).Channel(2), 30);
    EXPECT_NE(c, Color(1, 20, 30, 5));
    EXPECT_NE(c, Color(1, 20, 31, 4));
}

TEST(ColorTest, LerpRoundsHalvesToEvenAndDoesNotClamp)
{
    const Color black(0, 0, 0, 255);
    const Color white(255, 255, 255, 255);
    EXPECT_EQ(LerpColor(black, white, 0.5f), Color(128, 128, 128, 255)); // 127.5 -> 128
    EXPECT_EQ(LerpColor(black, white, 2.0f), Color(510, 510, 510, 255));
    EXPECT_EQ(LerpColor(black, white, -1.0f), Color(-255, -255, -255, 255));
    EXPECT_EQ(LerpColor(black, white, 0.0f), black);
    EXPECT_EQ(LerpColor(black, white, 1.0f), white);
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
    EXPECT_EQ(LerpColor(Color(0, 0, 0, 0), Color(1, 3, 5, -1), 0.5f), Color(0, 2, 2, 0));
    // A quarter of the way: 12.5 goes to the even 12, 200 - 25 = 175, and 63.75 becomes 64.
    EXPECT_EQ(LerpColor(Color(10, 200, 7, 0), Color(20, 100, 7, 255), 0.25f), Color(12, 175, 7, 64));
}

TEST(ColorTest, AddClamps)
{
    EXPECT_EQ(AddColor(Color(200, 100, -50, 255), Color(100, 100, 10, 1)), Color(255, 200, 0, 255));
    // These sums do not fit in an int, yet the clamp must still see their true sign.
    EXPECT_EQ(AddColor(Color(INT_MAX, INT_MIN, 0, 0), Color(INT_MAX, INT_MIN, 0, 0)), Color(255, 0, 0, 0));
}

TEST(ColorTest, MultiplyShiftsByEightBitsAndClamps)
{
    // 255 * 255 = 65025, which shifted right by 8 gives 254, so multiplying by white darkens
    // slightly.
    EXPECT_EQ(MultiplyColor(Color::White, Color::White), Color(254, 254, 254, 254));
    EXPECT_EQ(MultiplyColor(Color(255, 128, 0, 255), Color(128, 255, 200, 0)), Color(127, 127, 0, 0));
    // -2550 ends at 0, 1000000 >> 8 = 3906 and 65536 >> 8 = 256 are both cut to 255, and 256 >> 8
    // = 1.
    EXPECT_EQ(MultiplyColor(Color(-10, 1000, 256, 16), Color(255, 1000, 256, 16)), Color(0, 255, 255, 1));
    EXPECT_EQ(
        MultiplyColor(Color(INT_MAX, INT_MIN, 0, 0), Color(INT_MAX, INT_MAX, 0, 0)), Color(255, 0, 0, 0));
}

} // namespace
