/*
 * Blends two cels of a small strip with CrossFadeImages and checks the exact channel values, the
 * limits of the weight and the refusal of rectangles that leave the image. Strip holds both the
 * source and the output, and Mix returns one blended pixel for a given weight.
 */
#include "velk/framework/image/ImageCrossFade.h"
#include "velk/framework/image/ImageLib.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::uint32_t kFirst = 0x10203040; // every channel, alpha included, differs
constexpr std::uint32_t kSecond = 0xF0D0B090;

// A strip of two 2 × 1 cels, each of one colour.
struct Strip {
    Strip()
    {
        image.Create(4, 1);
        std::uint32_t* p = image.LockBits(false);
        p[0] = p[1] = kFirst;
        p[2] = p[3] = kSecond;
        out.Create(2, 1);
    }
    std::uint32_t Mix(float t)
    {
        // Both cels come from the same image, the first at x = 0 and the second at x = 2.
        CrossFadeImages(out, image, 0, 0, 2, 1, image, 2, 0, t);
        return out.LockBits(true)[1];
    }
    ImageLib::ImageBits image;
    ImageLib::ImageBits out;
};

} // namespace

TEST(ImageCrossFadeTest, WeightsEveryChannelOfTheTwoCels)
{
    Strip strip;
    EXPECT_EQ(kFirst, strip.Mix(0.0f));
    EXPECT_EQ(kSecond, strip.Mix(1.0f));
    EXPECT_EQ(0x80787068u, strip.Mix(0.5f));
    EXPECT_EQ(0x484C5054u, strip.Mix(0.25f));
    // The weight becomes e of 256 parts and the result is rounded down. The top channel is (0x10 *
    // 1 + 0xF0 * 255) / 256 = 239, or 0xEF.
    EXPECT_EQ(0xEFCFAF8Fu, strip.Mix(0.999f)) << "e = 255 leaves a trace of the first cel";
}

TEST(ImageCrossFadeTest, WeightsOutsideZeroToOneKeepToTheNearerCel)
{
    Strip strip;
    const float infinity = std::numeric_limits<float>::infinity();
    // These weights do not fit an int once scaled, so they have to be limited before the
    // conversion. NaN counts as 0.
    EXPECT_EQ(kSecond, strip.Mix(1e10f));
    EXPECT_EQ(kSecond, strip.Mix(infinity));
    EXPECT_EQ(kFirst, strip.Mix(-1e10f));
    EXPECT_EQ(kFirst, strip.Mix(-infinity));
    EXPECT_EQ(kFirst, strip.Mix(std::nanf("")));
}

TEST(ImageCrossFadeTest, RectanglesOutsideTheirImagesDrawNothing)
{
    struct Case {
        int x, y, w, h, bx, by;
    };
    // The source is 4 × 1, so x = 3 with width 2 ends one pixel outside. With INT_MAX - 1, x + w
    // would overflow an int, so the bounds cannot be tested by that plain sum.
    const Case cases[] = {
        { 3, 0, 2, 1, 0, 0 },
        { 0, 0, 2, 1, 3, 0 },
        { INT_MAX - 1, 0, 2, 1, 0, 0 },
        { 0, INT_MAX, 2, 1, 0, 0 },
        { 0, 0, 2, 1, INT_MAX, 0 },
        { 0, 0, 2, 1, 0, INT_MAX },
        { -1, 0, 2, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        Strip strip;
        // A marker that the blend would overwrite if anything were drawn there.
        strip.out.LockBits(false)[1] = 0x12345678;
        CrossFadeImages(strip.out, strip.image, c.x, c.y, c.w, c.h, strip.image, c.bx, c.by, 0.5f);
        EXPECT_EQ(0x12345678u, strip.out.LockBits(true)[1])
            << c.x << " " << c.y << " " << c.bx << " " << c.by;
    }
}
