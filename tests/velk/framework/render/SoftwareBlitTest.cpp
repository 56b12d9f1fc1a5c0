/*
 * Checks unscaled drawing of one image onto another, down to the exact rounding of each blend.
 * Single-pixel cases run through DrawPixel, which sets the alpha bits the two images claim, and
 * compare against hand-computed colours for plain, coloured and additive drawing. Larger random
 * images are compared with BlendOntoOpaque, a plain per-pixel version of the opaque-target blend,
 * and palettised sources with the same pixels stored directly. The last tests cover clipping
 * against both images and images that have no pixels.
 */
#include "velk/framework/render/SoftwareBlit.h"

#include "support/ImageFixtures.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <array>
#include <boost/intrusive_ptr.hpp>
#include <climits>
#include <random>
#include <vector>

using Fw::BlitColor;
using Fw::MemoryImage;
using Fw::TRect;

namespace {

using ImagePtr = TestSupport::MemoryImagePtr;
using TestSupport::MakeFilled;
using TestSupport::MakeImage;

// Draws the source rectangle with its top-left corner at (x, y) of the target and returns whether
// anything was drawn. The defaults, white and mode 0, give the plain alpha blend.
bool Blit(MemoryImage& source, const TRect<int>& rect, MemoryImage& target, int x, int y,
    const Tesk::Color& color = Tesk::Color::White, int drawMode = 0)
{
    Fw::BlitSource from;
    Fw::BlitTarget to;
    EXPECT_TRUE(Fw::BlitSource::From(source, from));
    EXPECT_TRUE(Fw::BlitTarget::From(target, to));
    return Fw::BlitWholePixels(from, rect, to, x, y, BlitColor(color), drawMode);
}

// One pixel drawn onto one pixel. state: the alpha bits the images claim.
struct PixelCase {
    const char* name;
    std::uint32_t source;
    std::uint8_t sourceState;
    std::uint32_t target;
    std::uint8_t targetState;
    Tesk::Color color;
    int drawMode;
    std::uint32_t expected;
};

// No alpha bit set means that the image claims to hold opaque pixels only.
constexpr std::uint8_t kOpaque = 0;
constexpr std::uint8_t kTransparent = MemoryImage::StateHasTransparent;
constexpr std::uint8_t kPartial = MemoryImage::StateHasPartialAlpha;
const Tesk::Color kWhite = Tesk::Color::White;

std::uint32_t DrawPixel(const PixelCase& c)
{
    ImagePtr source = MakeFilled(1, 1, c.source);
    ImagePtr target = MakeFilled(1, 1, c.target);
    // The claimed bits are set after filling and before drawing, so a case decides them itself and
    // does not depend on what MakeFilled leaves behind.
    source->SetAlphaFlags(c.sourceState & kTransparent, c.sourceState & kPartial);
    target->SetAlphaFlags(c.targetState & kTransparent, c.targetState & kPartial);
    Blit(*source, { 0, 0, 1, 1 }, *target, 0, 0, c.color, c.drawMode);
    return target->GetBits()[0];
}

// The opaque-target blend, written out per pixel: copy opaque, skip transparent, blend the rest.
std::uint32_t BlendOntoOpaque(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24;
    if (a == 255)
        return s;
    if (a == 0)
        return d;
    auto ch = [](std::uint32_t p, int shift) { return (p >> shift) & 0xFF; };
    // Adds both products before dividing, so only one fraction is lost. The weights sum to 256,
    // which keeps the result within 0 to 255.
    const std::uint32_t r = (ch(d, 16) * (256 - a) + ch(s, 16) * a) / 256;
    const std::uint32_t g = (ch(d, 8) * (256 - a) + ch(s, 8) * a) / 256;
    // Blue is divided term by term and can come out one lower than red: with s = d = 1 and a = 128
    // both terms truncate to 0, where red gives (128 + 128) / 256 = 1. The exact comparison in the
    // runs test needs this difference.
    const std::uint32_t b = ch(d, 0) * (256 - a) / 256 + ch(s, 0) * a / 256;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

} // namespace

TEST(SoftwareBlitTest, SaturationTable)
{
    // Values up to 255 map to themselves and larger ones are held at 255. Two 8-bit channels add
    // up to at most 510, so index 511 lies beyond the largest sum.
    EXPECT_EQ(Fw::kSaturation[0], 0);
    EXPECT_EQ(Fw::kSaturation[200], 200);
    EXPECT_EQ(Fw::kSaturation[255], 255);
    EXPECT_EQ(Fw::kSaturation[511], 255);
}

TEST(SoftwareBlitTest, PixelArithmeticOfEveryVariant)
{
    // For the additive rows without a worked number: 0x90 + 0x80 = 0x110 saturates to FF, and 0x10
    // + 0x80 = 0x90 leaves the target's alpha 0x40 alone. In the coloured partial row, red is 128
    // × 128 >> 8 = 64 and then 64 × 128 >> 8 = 32 (0x20). The clamped row treats its colour as
    // (255, 0, 255, 255), and 255 × 255 × 255 / 65536 = 253 (0xFD).
    const PixelCase cases[] = {
        // Normal, white, opaque target: red (0 × 128 + 255 × 128) / 256.
        { "opaque target", 0x80FF0000, kPartial, 0xFF000000, kOpaque, kWhite, 0, 0xFF7F0000 },
        // Blue sums the two truncated terms: 127 + 127; red does not: 255.
        { "opaque target blue", 0x80FF00FF, kPartial, 0xFFFF00FF, kOpaque, kWhite, 0, 0xFFFF00FE },
        { "opaque target opaque source", 0xFF123456, kOpaque, 0xFF000000, kOpaque, kWhite, 0, 0xFF123456 },
        { "opaque target transparent source", 0x00123456, kTransparent, 0xFF000000, kOpaque, kWhite, 0,
            0xFF000000 },
        // Transparent target: A = 128, k = 255 × 128 / 128 = 255, red 255 × 255 / 256.
        { "transparent target", 0x80FF0000, kPartial, 0x00000000, kTransparent, kWhite, 0, 0x80FE0000 },
        // da = 128: A = 128 + 127 × 128 / 255 = 191, k = 128 × 255 / 191 = 170, red 255 × 170 / 256.
        { "half transparent target", 0x80FF0000, kPartial, 0x80000000, kPartial, kWhite, 0, 0xBFA90000 },
        { "alpha target skips alpha 0", 0x00FFFFFF, kTransparent, 0x80102030, kPartial, kWhite, 0,
            0x80102030 },
        // Colour alpha 0: sa' = 0 everywhere.
        { "colour alpha 0", 0xFFFFFFFF, kOpaque, 0xFF000000, kOpaque, Tesk::Color(255, 255, 255, 0), 0,
            0xFF000000 },
        // k = 255: each channel 255 × 255 × m / 65536 → 127, 63, 253.
        { "coloured", 0xFFFFFFFF, kOpaque, 0xFF000000, kOpaque, Tesk::Color(128, 64, 255, 255), 0,
            0xFF7F3FFD },
        // sa' = 255 × 128 / 255 = 128 onto da = 0: A = 128, k = 255; red 255 × 255 × 255 / 65536.
        { "coloured half alpha", 0xFFFF0000, kOpaque, 0x00000000, kTransparent, Tesk::Color(255, 0, 0, 128),
            0, 0x80FD0000 },
        { "coloured channels clamped", 0xFFFFFFFF, kOpaque, 0xFF000000, kOpaque,
            Tesk::Color(999, -5, 255, 400), 0, 0xFFFD00FD },
        // Additive: saturated, target alpha kept.
        { "additive white", 0xFF909090, kOpaque, 0xFF808080, kOpaque, kWhite, 1, 0xFFFFFFFF },
        { "additive keeps target alpha", 0xFF101010, kOpaque, 0x40808080, kPartial, kWhite, 1, 0x40909090 },
        { "additive adds transparent pixels", 0x00404040, kTransparent, 0xFF101010, kOpaque, kWhite, 1,
            0xFF505050 },
        // Partial alpha: 0x40 × 128 >> 8 = 32.
        { "additive partial", 0x80404040, kPartial, 0xFF101010, kOpaque, kWhite, 1, 0xFF303030 },
        // Multipliers 128, 0, 64: red 128 × 128 >> 8 = 64, blue 128 × 64 >> 8 = 32.
        { "additive coloured", 0xFF808080, kOpaque, 0xFF000000, kOpaque, Tesk::Color(255, 0, 128, 128), 1,
            0xFF400020 },
        { "additive coloured partial", 0x80808080, kPartial, 0xFF000000, kOpaque,
            Tesk::Color(255, 0, 128, 128), 1, 0xFF200010 },
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The draw in the message runs only when the check fails, and it repeats the same result
        // because DrawPixel makes new images.
        EXPECT_EQ(DrawPixel(c), c.expected) << std::hex << DrawPixel(c);
    }
}

TEST(SoftwareBlitTest, OtherDrawModesDrawNothing)
{
    for (int mode : { 2, 3, 4, 5, 8, 9, -1 }) {
        SCOPED_TRACE(mode);
        // Opaque white would change the black target in mode 0 or 1, so an unchanged pixel shows
        // that the mode was ignored.
        EXPECT_EQ(DrawPixel({ "", 0xFFFFFFFF, kOpaque, 0xFF000000, kOpaque, kWhite, mode, 0 }), 0xFF000000u);
    }
}

TEST(SoftwareBlitTest, RunsOfTheOpaqueTargetVariantMatchThePerPixelBlend)
{
    // Rows of runs of every alpha class and length, odd widths (tails after groups of four) and a
    // rectangle that starts inside runs.
    std::mt19937 random(7);
    const int w = 301, h = 7;
    std::vector<std::uint32_t> pixels;
    // Runs are appended without regard to row ends, so with lengths up to 270 and rows of 301 many
    // of them continue on the next row.
    while (pixels.size() < std::size_t(w) * h) {
        const int kind = int(random() % 3);
        const int length = int(random() % 270) + 1;
        for (int i = 0; i < length; ++i) {
            // Transparent and opaque runs have a constant alpha, while a partial run picks a new
            // alpha from 1 to 254 for each pixel. Colours are random in all three, even under
            // alpha 0.
            const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 254 + 1;
            pixels.push_back(alpha << 24 | (random() & 0xFFFFFF));
        }
    }
    // Cuts off what the last run added beyond the image.
    pixels.resize(std::size_t(w) * h);
    std::vector<std::uint32_t> below(std::size_t(w) * h);
    for (std::uint32_t& p : below)
        p = 0xFF000000u | (random() & 0xFFFFFF);

    for (bool palettised : { false, true }) {
        SCOPED_TRACE(palettised);
        ImagePtr source = MakeImage(w, h, pixels);
        if (palettised) {
            // Few enough colours for a palette: keep each pixel's alpha, fold its colour.
            std::vector<std::uint32_t> folded(pixels);
            // Copies alpha into the three colour bytes and keeps their top two bits, so the colour
            // depends on alpha alone and at most 256 different pixels remain. Alpha 0x90, for
            // example, gives 0x90808080.
            for (std::uint32_t& p : folded)
                p = (p & 0xFF000000u) | ((p >> 24) * 0x010101u & 0x00C0C0C0u);
            source = MakeImage(w, h, folded);
            ASSERT_TRUE(source->Palletize());
        }
        std::vector<std::uint32_t> expected(below);
        const std::uint32_t* drawn = palettised ? nullptr : pixels.data();
        std::vector<std::uint32_t> palettePixels;
        if (palettised) {
            // The expected source pixels are looked up through the image's own palette, so the
            // comparison is with what the palettised image really holds.
            for (int i = 0; i < w * h; ++i)
                palettePixels.push_back(source->GetColorTable()[source->GetIndices()[i]]);
            drawn = palettePixels.data();
        }
        // Starts off the left edge and the top row, and its width of 290 = 72 × 4 + 2 leaves two
        // pixels after the groups of four. Drawn at (5, 2) it ends at column 295 and row 7, so
        // nothing is clipped.
        const TRect<int> rect(3, 1, 290, 5);
        for (int j = 0; j < rect.mHeight; ++j)
            for (int i = 0; i < rect.mWidth; ++i) {
                const std::size_t at = std::size_t(rect.mY + j) * w + rect.mX + i;
                const std::size_t to = std::size_t(2 + j) * w + 5 + i;
                // Pixels outside the drawn rectangle keep their value from below, so the
                // comparison of the whole image also catches writes beyond it.
                expected[to] = BlendOntoOpaque(drawn[at], below[to]);
            }

        ImagePtr target = MakeImage(w, h, below);
        // The reference blend holds only for a target that claims to be opaque, so the test stops
        // here if either alpha bit is set.
        ASSERT_EQ(target->mState & (kTransparent | kPartial), 0);
        EXPECT_TRUE(Blit(*source, rect, *target, 5, 2));
        EXPECT_EQ(std::vector<std::uint32_t>(target->GetBits(), target->GetBits() + w * h), expected);
        if (palettised) {
            EXPECT_NE(source->GetColorTable(), nullptr); // read without expanding the palette
        }
    }
}

TEST(SoftwareBlitTest, PalettisedSourcesDrawLikeTheirPixels)
{
    // Mixes opaque, partial and transparent pixels and repeats one colour, so that two pixels can
    // share a palette entry.
    const std::vector<std::uint32_t> pixels
        = { 0xFF102030, 0x80FF8000, 0x00FFFFFF, 0x40406080, 0xFF102030, 0xC0000000 };
    const struct {
        Tesk::Color color;
        int mode;
        std::uint32_t below;
    } variants[] = {
        { kWhite, 0, 0x00000000 },
        { kWhite, 0, 0x80203040 },
        { Tesk::Color(200, 100, 50, 180), 0, 0xFF203040 },
        { kWhite, 1, 0xFF203040 },
        { Tesk::Color(200, 100, 50, 180), 1, 0x80203040 },
    };
    for (const auto& v : variants) {
        ImagePtr plain = MakeImage(3, 2, pixels);
        ImagePtr palettised = MakeImage(3, 2, pixels);
        ASSERT_TRUE(palettised->Palletize());
        ImagePtr a = MakeFilled(3, 2, v.below);
        ImagePtr b = MakeFilled(3, 2, v.below);
        // The two draws differ only in how the source is stored. They are compared with each
        // other, so no expected colours are needed for the variants.
        Blit(*plain, { 0, 0, 3, 2 }, *a, 0, 0, v.color, v.mode);
        Blit(*palettised, { 0, 0, 3, 2 }, *b, 0, 0, v.color, v.mode);
        EXPECT_EQ(std::vector<std::uint32_t>(a->GetBits(), a->GetBits() + 6),
            std::vector<std::uint32_t>(b->GetBits(), b->GetBits() + 6));
    }
}

TEST(SoftwareBlitTest, RectanglesAreClippedToBothImages)
{
    struct Case {
        const char* name;
        TRect<int> rect;
        // Where the rectangle's top-left corner goes on the target, before clipping.
        int x, y;
        // Target pixels (x, y) expected to receive source pixel (sx, sy); all others stay.
        std::vector<std::array<int, 4>> written;
    };
    // Clipping on one side moves the other side along: source x = -2 with width 3 leaves only
    // source column 0, which lands two pixels to the right at target x = 2. A target position of
    // (-2, -2) likewise skips two source columns and rows, so source pixel (2, 2) lands at (0, 0).
    const Case cases[] = {
        { "inside", { 1, 1, 2, 1 }, 4, 5, { { 4, 5, 1, 1 }, { 5, 5, 2, 1 } } },
        { "source left of the image", { -2, 0, 3, 1 }, 0, 0, { { 2, 0, 0, 0 } } },
        { "source below the image", { 2, 2, 1, 5 }, 7, 7, { { 7, 7, 2, 2 } } },
        { "target left and above", { 0, 0, 3, 3 }, -2, -2, { { 0, 0, 2, 2 } } },
        { "target right and below", { 0, 0, 3, 3 }, 7, 7, { { 7, 7, 0, 0 } } },
        { "zero width", { 0, 0, 0, 3 }, 1, 1, {} },
        { "negative height", { 0, 0, 3, -3 }, 1, 1, {} },
        { "outside the source", { 3, 0, 2, 2 }, 0, 0, {} },
        { "outside the target", { 0, 0, 3, 3 }, 8, 0, {} },
        { "huge position", { 0, 0, 3, 3 }, INT_MAX, INT_MIN, {} },
        { "huge rectangle", { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, INT_MAX, 0, {} },
        { "rectangle reaching the int limit", { 2, 2, INT_MAX, INT_MAX }, 0, 0, { { 0, 0, 2, 2 } } },
    };
    // Pixel i has the colour i + 1, so a written pixel tells where it came from: source pixel (2,
    // 1) is index 5 and has the value 0xFF000006.
    std::vector<std::uint32_t> sourcePixels(9);
    for (int i = 0; i < 9; ++i)
        sourcePixels[i] = 0xFF000000u | std::uint32_t(i + 1);
    const std::uint32_t guard = 0xFFABCDEF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr source = MakeImage(3, 3, sourcePixels);
        ImagePtr target = MakeFilled(8, 8, guard);
        // The return value must agree with the list: true exactly when at least one pixel is
        // written.
        EXPECT_EQ(Blit(*source, c.rect, *target, c.x, c.y), !c.written.empty());
        std::vector<std::uint32_t> expected(64, guard);
        for (const auto& w : c.written)
            expected[std::size_t(w[1]) * 8 + w[0]] = sourcePixels[std::size_t(w[3]) * 3 + w[2]];
        // Compares all 64 target pixels, so a stray write fails the case just as a missing one
        // does.
        EXPECT_EQ(std::vector<std::uint32_t>(target->GetBits(), target->GetBits() + 64), expected);
    }
}

TEST(SoftwareBlitTest, ImagesWithoutPixelsAreNotSources)
{
    MemoryImage empty;
    Fw::BlitSource source;
    Fw::BlitTarget target;
    // An image that was never created has no pixels to point at, so From reports false and callers
    // have to check that before they blit.
    EXPECT_FALSE(Fw::BlitSource::From(empty, source));
    EXPECT_FALSE(Fw::BlitTarget::From(empty, target));
}
