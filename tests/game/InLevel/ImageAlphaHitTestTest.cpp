#include "game/InLevel/ImageAlphaHitTest.h"

#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

// A 4 × 2 image of two cels side by side; the first cel's left column is opaque, its right one
// half transparent (alpha 128); the second cel is opaque.
TEST(ImageAlphaHitTestTest, OnlyPixelsOfTheFirstCelAboveTheThresholdHit)
{
    const auto image = TestSupport::MakeImage(4, 2,
        { 0xFF000000, 0x80000000, 0xFF000000, 0xFF000000, 0xFF000000, 0x80000000, 0xFF000000, 0xFF000000 });
    image->mCols = 2;
    const struct {
        int x, y, threshold;
        bool hit;
    } cases[] = {
        { 0, 0, 0, true },
        { 1, 1, 0, true },
        { 1, 1, 127, true },
        { 1, 1, 128, false },
        { 0, 0, 300, false }, // clamped to 255: never a hit
        { 0, 0, -5, true },
        { 2, 0, 0, false }, // the second cel
        { -1, 0, 0, false },
        { 0, 2, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageAlphaHitTest(image.get(), { c.x, c.y }, c.threshold), c.hit)
            << c.x << "," << c.y << " above " << c.threshold;
    EXPECT_FALSE(ImageAlphaHitTest(nullptr, { 0, 0 }, 0));
}

} // namespace
