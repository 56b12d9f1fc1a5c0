#include "velk/misc/YuvToArgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Velk::BlitCvsYUV420toARGB;

// A picture of width × height with one Y, U and V value everywhere, converted into pixels whose
// alpha bytes start at 0x5A (they must stay so).
std::vector<std::uint32_t> Convert(int width, int height, std::vector<std::uint8_t> y,
    std::vector<std::uint8_t> u, std::vector<std::uint8_t> v, bool grey = false)
{
    const int chromaWidth = (width + 1) / 2;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0x5A000000u);
    BlitCvsYUV420toARGB({ { y.data(), width }, { u.data(), chromaWidth }, { v.data(), chromaWidth } },
        { width, height, reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4 }, grey);
    return pixels;
}

// The pixel of one sample triple. Every pixel of a 35 × 3 picture of that triple must agree, so
// that the wide path (16 pixels at a time) and the narrow one (the rest) are both checked.
std::uint32_t One(std::uint8_t y, std::uint8_t u, std::uint8_t v)
{
    const std::uint32_t single = Convert(1, 1, { y }, { u }, { v })[0];
    const std::vector<std::uint32_t> wide = Convert(35, 3, std::vector<std::uint8_t>(35 * 3, y),
        std::vector<std::uint8_t>(18 * 2, u), std::vector<std::uint8_t>(18 * 2, v));
    EXPECT_EQ(std::count(wide.begin(), wide.end(), single), 35 * 3);
    return single;
}

// The formula clamped by hand, with alpha 0x5A.
std::uint32_t Formula(int y, int u, int v)
{
    const int c = y - 16, d = u - 128, e = v - 128;
    auto clamp = [](int x) { return std::uint32_t(std::clamp(x, 0, 255)); };
    return 0x5A000000u | clamp((298 * c + 409 * e + 128) >> 8) << 16
        | clamp((298 * c - 100 * d - 208 * e + 128) >> 8) << 8 | clamp((298 * c + 516 * d + 128) >> 8);
}

TEST(YuvToArgbTest, KnownColoursAndTheIntegerFormula)
{
    const struct {
        std::uint8_t y, u, v;
        std::uint32_t argb;
    } cases[] = {
        { 16, 128, 128, 0x5A000000u }, // black
        { 235, 128, 128, 0x5AFFFFFFu }, // white: (298 × 219 + 128) >> 8 = 255
        { 126, 128, 128, 0x5A808080u }, // mid grey: (298 × 110 + 128) >> 8 = 128
        { 0, 128, 128, 0x5A000000u }, // below black clamps to 0
        { 255, 128, 128, 0x5AFFFFFFu }, // above white clamps to 255
        // Red: (298 × 65 + 409 × 112 + 128) >> 8 = 255, green (19370 + 9000 - 23296 + 128) >> 8 = 20,
        // blue (19370 - 46440 + 128) >> 8 = -106 -> 0.
        { 81, 38, 240, 0x5AFF1400u },
        // The extremes of every channel: blue reaches 534 and -277, red 481 and -223.
        { 255, 255, 255, 0x5AFF7DFFu },
        { 0, 0, 0, 0x5A008700u },
    };
    for (const auto& c : cases)
        EXPECT_EQ(One(c.y, c.u, c.v), c.argb) << int(c.y) << " " << int(c.u) << " " << int(c.v);
}

TEST(YuvToArgbTest, ClampTableCoversEveryResult)
{
    EXPECT_EQ(Velk::ClampYuvComponent(-288), 0);
    EXPECT_EQ(Velk::ClampYuvComponent(-1), 0);
    EXPECT_EQ(Velk::ClampYuvComponent(0), 0);
    EXPECT_EQ(Velk::ClampYuvComponent(77), 77);
    EXPECT_EQ(Velk::ClampYuvComponent(255), 255);
    EXPECT_EQ(Velk::ClampYuvComponent(256), 255);
    EXPECT_EQ(Velk::ClampYuvComponent(543), 255);
    EXPECT_EQ(Velk::ClampYuvComponent(-100000), 0);
    EXPECT_EQ(Velk::ClampYuvComponent(100000), 255);
    // Every sample triple converts to what the formula clamped by hand gives.
    for (int y = 0; y < 256; y += 17)
        for (int u = 0; u < 256; u += 5)
            for (int v = 0; v < 256; v += 5)
                ASSERT_EQ(One(std::uint8_t(y), std::uint8_t(u), std::uint8_t(v)), Formula(y, u, v))
                    << y << " " << u << " " << v;
}

TEST(YuvToArgbTest, NoisyPicturesMatchTheFormulaEverywhere)
{
    // Odd sizes: 51 columns go 48 through the 128-bit path and 3 through the narrow one; 147 go
    // 128 through the widest path the processor has (64, 32 or 16 at a time), then 16 and 3.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    };
    for (int picture = 0; picture < 20; ++picture) {
        const int width = picture % 2 ? 147 : 51, height = 33;
        const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
        std::vector<std::uint8_t> y(width * height), u(chromaWidth * chromaHeight), v(u.size());
        for (auto* plane : { &y, &u, &v })
            for (std::uint8_t& sample : *plane)
                sample = next();
        const std::vector<std::uint32_t> pixels = Convert(width, height, y, u, v);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const int c = (row / 2) * chromaWidth + x / 2;
                ASSERT_EQ(pixels[row * width + x], Formula(y[row * width + x], u[c], v[c]))
                    << x << ", " << row;
            }
    }
}

TEST(YuvToArgbTest, ChromaIsSharedByEachTwoByTwoBlockAndOddEdgesAreConverted)
{
    // 3 × 3: luma all 126, chroma blocks: (0,0) neutral, (1,0) blue, (0,1) red, (1,1) neutral.
    const std::vector<std::uint32_t> pixels
        = Convert(3, 3, std::vector<std::uint8_t>(9, 126), { 128, 255, 128, 128 }, { 128, 128, 255, 128 });
    const std::uint32_t grey = 0x5A808080u;
    const std::uint32_t blue = One(126, 255, 128);
    const std::uint32_t red = One(126, 128, 255);
    const std::vector<std::uint32_t> expected { grey, grey, blue, grey, grey, blue, red, red, grey };
    EXPECT_EQ(pixels, expected);
}

TEST(YuvToArgbTest, GreyOnlyCopiesTheLumaAndRespectsStrides)
{
    // Luma rows 4 samples apart, of which 2 belong to the picture.
    std::vector<std::uint8_t> luma { 10, 200, 99, 99, 30, 40, 99, 99 };
    std::vector<std::uint32_t> pixels(6, 0x11000000u); // rows of 3 pixels; the third stays
    BlitCvsYUV420toARGB(
        { { luma.data(), 4 }, {}, {} }, { 2, 2, reinterpret_cast<std::uint8_t*>(pixels.data()), 12 }, true);
    const std::vector<std::uint32_t> expected { 0x110A0A0Au, 0x11C8C8C8u, 0x11000000u, 0x111E1E1Eu,
        0x11282828u, 0x11000000u };
    EXPECT_EQ(pixels, expected);
}

} // namespace
