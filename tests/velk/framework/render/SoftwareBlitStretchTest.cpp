/*
 * Checks stretched drawing of one image onto another by comparing the resulting pixels. The tests
 * go through Stretch, which turns both images into blit descriptions and clips to the whole
 * target, and then read the target back with Pixels. Shrinking and enlarging are checked
 * separately, with expected colours worked out by hand and passed through OntoBlack for the final
 * blend. The remaining tests cover transparency, clipping and degenerate or huge rectangles, where
 * the concern is which pixels stay untouched.
 */
#include "velk/framework/render/SoftwareBlitStretch.h"

#include "support/ImageFixtures.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <climits>
#include <vector>

using Fw::MemoryImage;
using Fw::TRect;

namespace {

using ImagePtr = TestSupport::MemoryImagePtr;
using TestSupport::MakeFilled;
using TestSupport::MakeImage;

// Returns what StretchBlit reports, which is whether anything was drawn. The first rectangle is in
// target pixels and may reach outside the target; the second is in source pixels.
bool Stretch(MemoryImage& source, const TRect<int>& destination, const TRect<int>& rect, MemoryImage& target)
{
    Fw::BlitSource from;
    Fw::BlitTarget to;
    EXPECT_TRUE(Fw::BlitSource::From(source, from));
    EXPECT_TRUE(Fw::BlitTarget::From(target, to));
    return Fw::StretchBlit(from, destination, rect, { 0, 0, to.width, to.height }, to);
}

std::vector<std::uint32_t> Pixels(MemoryImage& image)
{
    // Copies width × height pixels starting at GetBits, so index y × width + x addresses a pixel
    // in the result. The cast makes the product a size_t before it can overflow an int.
    return { image.GetBits(), image.GetBits() + std::size_t(image.GetWidth()) * image.GetHeight() };
}

// A filtered pixel c (alpha 255) blended onto a transparent or opaque black target: k = 255, so
// each channel becomes c × 255 / 256.
std::uint32_t OntoBlack(std::uint32_t c)
{
    // Alpha ends at 255 on either kind of target. Channels lose a little even for a full-strength
    // pixel: 255 × 255 / 256 = 254, so white arrives as FE.
    std::uint32_t out = 0xFF000000u;
    for (int shift : { 0, 8, 16 })
        out |= (((c >> shift) & 0xFF) * 255 / 256) << shift;
    return out;
}

} // namespace

TEST(SoftwareBlitStretchTest, ShrinkingAveragesWholeBlocksExactly)
{
    // 1024 × 768 into 128 × 96: each target pixel averages one 8 × 8 block with weights of
    // 32 × 32, 256 × 256 in all, so a block of one colour comes out unchanged.
    const int w = 1024, h = 768;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    auto blockColor = [](int bx, int by) {
        // Red identifies the column and green the row. With bx up to 127 and by up to 95 the
        // channels reach 254, 193 and 222, so none spills into its neighbour.
        return 0xFF000000u | std::uint32_t(bx * 2) << 16 | std::uint32_t(by * 2 + 3) << 8
            | std::uint32_t((bx + by) % 256);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = blockColor(x / 8, y / 8);
    ImagePtr source = MakeImage(w, h, pixels);
    ImagePtr target = MakeFilled(128, 96, 0);
    EXPECT_TRUE(Stretch(*source, { 0, 0, 128, 96 }, { 0, 0, w, h }, *target));
    const std::vector<std::uint32_t> out = Pixels(*target);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(out[std::size_t(y) * 128 + x], OntoBlack(blockColor(x, y))) << x << ", " << y;
}

TEST(SoftwareBlitStretchTest, EnlargingInterpolatesBetweenNeighbours)
{
    // Black and white, 2 × 1 into 4 × 1: step 1/3, right weights 0, 86, 172 and 257 of 257.
    ImagePtr source = MakeImage(2, 1, { 0xFF000000, 0xFFFFFFFF });
    ImagePtr target = MakeFilled(6, 1, 0xFF000000);
    // The destination starts at x = 1 and is four wide, which leaves target pixels 0 and 5 as
    // guards that must stay black. The middle values are 255 × 86 / 256 = 85 (0x55) and 255 × 172
    // / 256 = 171 (0xAB), before the blend.
    EXPECT_TRUE(Stretch(*source, { 1, 0, 4, 1 }, { 0, 0, 2, 1 }, *target));
    EXPECT_EQ(Pixels(*target),
        (std::vector<std::uint32_t> { 0xFF000000, 0xFF000000, OntoBlack(0x555555), OntoBlack(0xABABAB),
            OntoBlack(0xFFFFFF), 0xFF000000 }));
}

TEST(SoftwareBlitStretchTest, TransparentColoursAreAveragedUnweighted)
{
    // Opaque red next to transparent blue, halved: colour and alpha averaged separately, so blue
    // shows (127, 0, 127) at alpha 127; onto a transparent target k = 255.
    ImagePtr source = MakeImage(2, 1, { 0xFFFF0000, 0x000000FF });
    ImagePtr target = MakeFilled(1, 1, 0);
    EXPECT_TRUE(Stretch(*source, { 0, 0, 1, 1 }, { 0, 0, 2, 1 }, *target));
    // The blend takes the averaged channels from 127 to 127 × 255 / 256 = 126 (0x7E), while alpha
    // stays at 127 (0x7F).
    EXPECT_EQ(Pixels(*target)[0], 0x7F7E007Eu);
}

TEST(SoftwareBlitStretchTest, FullyTransparentSourceLeavesTheTarget)
{
    ImagePtr source = MakeFilled(6, 6, 0x00FFFFFF);
    ImagePtr target = MakeFilled(4, 4, 0x80123456);
    // Shrinks 6 × 6 to 4 × 4; the next call enlarges 2 × 2 to 4 × 4, so both directions are
    // covered. The source is white under its zero alpha, so colour leaking through would show.
    Stretch(*source, { 0, 0, 4, 4 }, { 0, 0, 6, 6 }, *target);
    Stretch(*source, { 0, 0, 4, 4 }, { 0, 0, 2, 2 }, *target);
    EXPECT_EQ(Pixels(*target), std::vector<std::uint32_t>(16, 0x80123456));
}

TEST(SoftwareBlitStretchTest, OnlyTheClippedPartIsDrawn)
{
    // A 4 × 4 image doubled to 8 × 8 with its top-left 3 pixels left of and above the target:
    // the target's 5 × 5 corner shows the image's lower right part, the rest is untouched.
    std::vector<std::uint32_t> pixels(16);
    // Green grows by 16 per pixel up to 240 (0xF0) for pixel 15. Blue stays 0, so a drawn pixel
    // cannot be mistaken for the blue target.
    for (int i = 0; i < 16; ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i * 16) << 8;
    ImagePtr source = MakeImage(4, 4, pixels);
    ImagePtr target = MakeFilled(10, 10, 0xFF0000FF);
    // The destination runs from -3 to -3 + 8 = 5, so only target columns and rows 0 to 4 are
    // covered.
    EXPECT_TRUE(Stretch(*source, { -3, -3, 8, 8 }, { 0, 0, 4, 4 }, *target));
    const std::vector<std::uint32_t> out = Pixels(*target);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const std::uint32_t p = out[std::size_t(y) * 10 + x];
            if (x < 5 && y < 5) {
                EXPECT_NE(p, 0xFF0000FFu) << x << ", " << y;
            } else {
                EXPECT_EQ(p, 0xFF0000FFu) << x << ", " << y;
            }
        }
    // Target (4, 4) is destination pixel (7, 7): the last source pixel, 15.
    EXPECT_EQ(out[44], OntoBlack(0x00F000));
}

TEST(SoftwareBlitStretchTest, BadRectanglesDrawNothingOrStayInside)
{
    struct Case {
        const char* name;
        TRect<int> destination;
        TRect<int> rect;
        // The expected return value of the stretch.
        bool drawn;
    };
    const Case cases[] = {
        { "destination outside the target", { 20, 0, 8, 8 }, { 0, 0, 4, 4 }, false },
        { "destination above the target", { 0, -30, 8, 8 }, { 0, 0, 4, 4 }, false },
        { "zero destination width", { 0, 0, 0, 8 }, { 0, 0, 4, 4 }, false },
        { "negative destination height", { 0, 0, 8, -8 }, { 0, 0, 4, 4 }, false },
        { "zero source width", { 0, 0, 8, 8 }, { 0, 0, 0, 4 }, false },
        { "negative source height", { 0, 0, 8, 8 }, { 0, 0, 4, -4 }, false },
        { "source outside the image", { 0, 0, 8, 8 }, { 10, 10, 4, 4 }, false },
        { "source left of the image", { 0, 0, 8, 8 }, { -6, 0, 4, 4 }, false },
        { "source partly outside, shrinking", { 0, 0, 3, 3 }, { -2, -2, 8, 8 }, true },
        { "source partly outside, enlarging", { 0, 0, 9, 9 }, { 2, 2, 3, 3 }, true },
        { "huge destination", { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, { 0, 0, 4, 4 }, false },
        { "huge source left of the image", { 0, 0, 8, 8 }, { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, false },
        { "source around the image", { 0, 0, 8, 8 }, { -1000, -1000, 2000, 2000 }, true },
        { "one pixel enlarged", { 0, 0, 9, 9 }, { 3, 3, 1, 1 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // White on black, with new images for each case so that pixels written by one cannot show
        // up in the next.
        ImagePtr source = MakeFilled(4, 4, 0xFFFFFFFF);
        ImagePtr target = MakeFilled(10, 10, 0xFF000000);
        EXPECT_EQ(Stretch(*source, c.destination, c.rect, *target), c.drawn);
        const std::vector<std::uint32_t> out = Pixels(*target);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // The far edges are summed in 64 bits, so a rectangle close to the int limits
                // cannot overflow the check itself.
                const bool inside = x >= c.destination.mX && y >= c.destination.mY
                    && (long long)x < (long long)c.destination.mX + c.destination.mWidth
                    && (long long)y < (long long)c.destination.mY + c.destination.mHeight;
                // Only pixels outside the destination are compared. What lies inside depends on
                // the filter, which the tests above check.
                if (!inside) {
                    EXPECT_EQ(out[std::size_t(y) * 10 + x], 0xFF000000u) << x << ", " << y;
                }
            }
    }
}
