#include "velk/framework/image/ImageCrossFade.h"
#include "velk/framework/image/ImageLib.h"

#include <gtest/gtest.h>

namespace {

// A strip of two 2 × 1 cels: black then white, with distinct alphas.
struct Strip {
    Strip()
    {
        image.Create(4, 1);
        std::uint32_t* p = image.LockBits(false);
        p[0] = p[1] = 0xFF000000;
        p[2] = p[3] = 0xFFFFFFFF;
        out.Create(2, 1);
    }
    std::uint32_t Mix(float t)
    {
        CrossFadeImages(out, image, 0, 0, 2, 1, image, 2, 0, t);
        return out.LockBits(true)[1];
    }
    ImageLib::ImageBits image;
    ImageLib::ImageBits out;
};

} // namespace

TEST(ImageCrossFadeTest, WeightsTheTwoCels)
{
    Strip strip;
    EXPECT_EQ(0xFF000000u, strip.Mix(0.0f));
    EXPECT_EQ(0xFFFFFFFFu, strip.Mix(1.0f));
    EXPECT_EQ(0xFF7F7F7Fu, strip.Mix(0.5f));
    EXPECT_EQ(0xFFFEFEFEu, strip.Mix(0.999f)) << "e = 255 leaves a trace of the first cel";
}

TEST(ImageCrossFadeTest, RectanglesOutsideTheirImagesDrawNothing)
{
    Strip strip;
    strip.out.LockBits(false)[1] = 0x12345678;
    CrossFadeImages(strip.out, strip.image, 3, 0, 2, 1, strip.image, 0, 0, 0.5f);
    EXPECT_EQ(0x12345678u, strip.out.LockBits(true)[1]);
}
