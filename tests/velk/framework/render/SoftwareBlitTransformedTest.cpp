/*
 * Checks, pixel by pixel, what Fw::TransformedBlit writes when a source rectangle is shifted by a
 * fraction, turned, tinted or blended onto a target. Each test makes its own source and target in
 * memory and passes them to Draw, which wraps them for the blit and clips to the whole target; the
 * result is then read back from the target's bits. Expected pixels are exact, taken from OnPixel
 * or from worked constants in case tables, so a change of rounding inside the blit shows up as a
 * failure.
 */
#include "velk/framework/render/SoftwareBlitTransformed.h"

#include "support/ImageFixtures.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using Fw::MemoryImage;
using Fw::TransformedPlacement;
using Fw::TRect;

namespace {

using ImagePtr = TestSupport::MemoryImagePtr;
using TestSupport::MakeFilled;
using TestSupport::MakeImage;

// Opaque pixels numbered from the top-left: red = column, green = row, blue 0x80.
ImagePtr MakeNumbered(int w, int h)
{
    // Pixels are appended row by row, the order in which the tests index GetBits(). Steps of 16
    // keep neighbours distinct for up to 16 columns and rows; beyond that the product would spill
    // into the next channel up. Pixel (3, 2) is 0xFF302080.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(0xFF000080u | std::uint32_t(x * 16) << 16 | std::uint32_t(y * 16) << 8);
    return MakeImage(w, h, pixels);
}

// Returns what the blit returns, which BadPlacementsDrawNothing takes as whether it drew. The
// wrapping is checked with EXPECT_TRUE because gtest's ASSERT macros need a function that returns
// void.
bool Draw(MemoryImage& source, const TRect<int>& rect, const TransformedPlacement& placement,
    MemoryImage& target, const Tesk::Color& color = Tesk::Color::White, int drawMode = 0)
{
    Fw::BlitSource from;
    Fw::BlitTarget to;
    EXPECT_TRUE(Fw::BlitSource::From(source, from));
    EXPECT_TRUE(Fw::BlitTarget::From(target, to));
    return Fw::TransformedBlit(
        from, rect, placement, { 0, 0, to.width, to.height }, Fw::BlitColor(color), drawMode, to);
}

std::uint32_t PixelAt(MemoryImage& image, int x, int y)
{
    // The row offset is computed in std::size_t. Neither x nor y is checked, so callers keep them
    // inside the image.
    return image.GetBits()[std::size_t(y) * image.GetWidth() + x];
}

// A sample exactly on an opaque pixel keeps 254/255 of the weight (odd fractions): A = 254, so it
// is written opaque with each channel c × 254 >> 8.
std::uint32_t OnPixel(std::uint32_t p)
{
    // Alpha is set outright, then the loop scales blue, green and red in turn: a channel of 255
    // becomes 64770 >> 8 = 253 and one of 0x80 becomes 127.
    std::uint32_t out = 0xFF000000u;
    for (int shift : { 0, 8, 16 })
        out |= ((((p >> shift) & 0xFF) * 254) >> 8) << shift;
    return out;
}

} // namespace

TEST(SoftwareBlitTransformedTest, HalfPixelPositionLandsOnWholePixelsWithEveryRow)
{
    ImagePtr source = MakeNumbered(4, 3);
    ImagePtr target = MakeFilled(32, 32, 0);
    // The halves cancel out: at (10.5, 20.5) source pixel (0, 0) falls whole on target (10, 20).
    EXPECT_TRUE(Draw(*source, { 0, 0, 4, 3 }, { 10.5f, 20.5f, 0, 0, 0 }, *target));
    // The scan takes in a margin of at least two pixels around the 4 × 3 picture, so a smeared
    // edge or an extra row is caught.
    for (int y = 18; y < 26; ++y)
        for (int x = 8; x < 16; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 20 && y < 23;
            // Target (12, 21) goes back to source (2, 1), which is index 1 × 4 + 2 = 6.
            const std::uint32_t expected = inside ? OnPixel(source->GetBits()[(y - 20) * 4 + x - 10]) : 0;
            EXPECT_EQ(PixelAt(*target, x, y), expected) << x << ", " << y;
        }
}

TEST(SoftwareBlitTransformedTest, PartiallyTransparentSamplesBlendByTheTargetsAlpha)
{
    struct Case {
        const char* name;
        std::uint32_t below;
        std::uint32_t expected;
    };
    // Source alpha 128: A = (65534 × 128) >> 16 = 127, C = 255 × 127 >> 8 = 126.
    const Case cases[] = {
        // da = 255: t = 0, D = 256, red (0 + 126 × 256) / 256.
        { "opaque target", 0xFF000000, 0xFF7E0000 },
        // da = 0: t = 256 × 129 >> 8 = 129, D = 127, red 126 × 256 / 127 = 253, alpha 255 - 129.
        { "transparent target", 0x00000000, 0x7EFD0000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr source = MakeFilled(2, 2, 0x80FF0000);
        ImagePtr target = MakeFilled(4, 4, c.below);
        // Position 1.5 puts source pixel (0, 0) on target (1, 1), the pixel checked below, so the
        // sample is exact and the blend alone decides the result.
        Draw(*source, { 0, 0, 2, 2 }, { 1.5f, 1.5f, 0, 0, 0 }, *target);
        EXPECT_EQ(PixelAt(*target, 1, 1), c.expected) << std::hex << PixelAt(*target, 1, 1);
    }
}

TEST(SoftwareBlitTransformedTest, ColoursAndModes)
{
    struct Case {
        const char* name;
        std::uint32_t source;
        Tesk::Color color;
        int drawMode;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // Weights × 255 >> 8 give A = 253; S = 255 × 253; red (S × 256) >> 16 = 252, green
        // ((S >> 8) × 129) >> 8 = 126, blue 0.
        { "coloured", 0xFFFFFFFF, Tesk::Color(255, 128, 0, 255), 0, 0xFFFC7E00 },
        { "coloured transparent", 0xFFFFFFFF, Tesk::Color(255, 255, 255, 0), 0, 0x80101010 },
        // Additive: 0x10 + (0x40 × 254 >> 8) = 0x4F; the target alpha stays.
        { "add", 0xFF404040, Tesk::Color::White, 1, 0x804F4F4F },
        { "addinvsrc draws additively", 0xFF404040, Tesk::Color::White, 2, 0x804F4F4F },
        { "mulinvdst draws additively", 0xFF404040, Tesk::Color::White, 5, 0x804F4F4F },
        { "colorop draws additively", 0xFF404040, Tesk::Color::White, 8, 0x804F4F4F },
        { "add saturates", 0xFFFFFFFF, Tesk::Color::White, 1, 0x80FFFFFF },
        // Multipliers 255 × 128 / 255 = 128 and 0: (S × 128) >> 16 = 0x40 × 254 × 128 >> 16 = 31.
        { "add coloured", 0xFF404040, Tesk::Color(255, 0, 255, 128), 1, 0x802F102F },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr source = MakeFilled(2, 2, c.source);
        // The target's alpha of 0x80 tells the two kinds of drawing apart: the ordinary blend of a
        // nearly opaque sample writes 0xFF, additive drawing leaves 0x80. In the saturating case
        // 0x10 + 253 = 269 is held at 255.
        ImagePtr target = MakeFilled(4, 4, 0x80101010);
        Draw(*source, { 0, 0, 2, 2 }, { 1.5f, 1.5f, 0, 0, 0 }, *target, c.color, c.drawMode);
        EXPECT_EQ(PixelAt(*target, 1, 1), c.expected) << std::hex << PixelAt(*target, 1, 1);
    }
}

TEST(SoftwareBlitTransformedTest, TransparentSourceDrawsNothingInAnyMode)
{
    for (int mode : { 0, 1, 2, 3, 4, 5, 8 }) {
        SCOPED_TRACE(mode);
        // White under zero alpha would brighten the target at once if a mode added colour without
        // weighing it by alpha. The turned, fractional placement brings in samples at the edges
        // too.
        ImagePtr source = MakeFilled(3, 3, 0x00FFFFFF);
        ImagePtr target = MakeFilled(8, 8, 0x80102030);
        Draw(*source, { 0, 0, 3, 3 }, { 2.5f, 1.25f, 0.3f, 1, 1 }, *target, Tesk::Color(200, 100, 50, 255),
            mode);
        EXPECT_EQ(std::vector<std::uint32_t>(target->GetBits(), target->GetBits() + 64),
            std::vector<std::uint32_t>(64, 0x80102030));
    }
}

TEST(SoftwareBlitTransformedTest, QuarterTurnMapsColumnsToRows)
{
    // Turned by a quarter about pivot (0, 0) at (20, 20): source (u, v) lands at (20 + v, 20 - u).
    // Samples lie on whole source pixels; the stepped axis keeps only samples whose neighbours lie
    // inside, so source rows 1 to 4 and columns 1 to 7 show.
    ImagePtr source = MakeNumbered(8, 6);
    ImagePtr target = MakeFilled(40, 40, 0);
    EXPECT_TRUE(Draw(*source, { 0, 0, 8, 6 }, { 20, 20, std::numbers::pi_v<float> / 2, 0, 0 }, *target));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The inverse of the mapping above: target (22, 17) gives u = 3 and v = 2, source
            // index 2 × 8 + 3 = 19. Column 0 and rows 0 and 5 stay blank, which leaves 7 × 4
            // pixels.
            const int u = 20 - y;
            const int v = x - 20;
            const bool shown = u >= 1 && u <= 7 && v >= 1 && v <= 4;
            const std::uint32_t expected = shown ? OnPixel(source->GetBits()[v * 8 + u]) : 0;
            EXPECT_EQ(PixelAt(*target, x, y), expected) << x << ", " << y;
        }
}

TEST(SoftwareBlitTransformedTest, RectangleIsReadOnlyInsideTheImage)
{
    // The rectangle reaches two pixels past the image on every side; only the image's own pixels
    // are drawn, where they would have landed.
    ImagePtr source = MakeNumbered(3, 3);
    ImagePtr target = MakeFilled(12, 12, 0);
    EXPECT_TRUE(Draw(*source, { -2, -2, 7, 7 }, { 2.5f, 2.5f, 0, 0, 0 }, *target));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The rectangle's corner (-2, -2) lands on target (2, 2), so image pixel (0, 0) lies
            // two further on, at (4, 4).
            const bool inside = x >= 4 && x < 7 && y >= 4 && y < 7;
            const std::uint32_t expected = inside ? OnPixel(source->GetBits()[(y - 4) * 3 + x - 4]) : 0;
            EXPECT_EQ(PixelAt(*target, x, y), expected) << x << ", " << y;
        }
}

TEST(SoftwareBlitTransformedTest, BadPlacementsDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        TRect<int> rect;
        TransformedPlacement placement;
        bool drawn;
    };
    // The refused cases cover values that are not finite, finite ones such as 5e9 that a 32-bit
    // int cannot hold, empty or negative sizes, and a rectangle that starts at column 4 of an
    // image 4 wide and so overlaps nothing. A large but finite angle still has to draw.
    const Case cases[] = {
        { "NaN position", { 0, 0, 4, 4 }, { nan, 1, 0, 0, 0 }, false },
        { "infinite position", { 0, 0, 4, 4 }, { 1, -inf, 0, 0, 0 }, false },
        { "NaN angle", { 0, 0, 4, 4 }, { 1, 1, nan, 0, 0 }, false },
        { "NaN pivot", { 0, 0, 4, 4 }, { 1, 1, 0.5f, 0, nan }, false },
        { "huge pivot", { 0, 0, 4, 4 }, { 1, 1, 0.5f, 3e30f, -3e30f }, false },
        { "far away", { 0, 0, 4, 4 }, { 5e9f, -5e9f, 0, 0, 0 }, false },
        { "zero size", { 0, 0, 0, 4 }, { 1, 1, 0, 0, 0 }, false },
        { "negative size", { 0, 0, 4, -4 }, { 1, 1, 0, 0, 0 }, false },
        { "outside the image", { 4, 0, 4, 4 }, { 1, 1, 0, 0, 0 }, false },
        { "huge turn", { 0, 0, 4, 4 }, { 2, 2, 1e9f, 2, 2 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr source = MakeFilled(4, 4, 0xFFFFFFFF);
        ImagePtr target = MakeFilled(8, 8, 0xFF000000);
        EXPECT_EQ(Draw(*source, c.rect, c.placement, *target), c.drawn);
        // For the drawn case the return value is the whole check. In the others white on black
        // makes a single stray pixel enough to fail.
        if (!c.drawn) {
            EXPECT_EQ(std::vector<std::uint32_t>(target->GetBits(), target->GetBits() + 64),
                std::vector<std::uint32_t>(64, 0xFF000000));
        }
    }
}
