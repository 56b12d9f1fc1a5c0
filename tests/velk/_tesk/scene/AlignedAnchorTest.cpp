/*
 * Checks which point of a rectangle a set of alignment bits selects, and that a rectangle without
 * width or height gives the origin.
 */
#include "velk/_tesk/scene/AlignedAnchor.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignedAnchorTest, PointsOfTheRectangle)
{
    // Width 101 and height 51 are odd to show the rounding: 10 + 101 / 2 = 60 and 20 + 51 / 2 =
    // 45. The right edge is 10 + 101 = 111.
    const Fw::TRect<int> rect { 10, 20, 101, 51 };
    struct Case {
        int align;
        Fw::TPoint<int> point;
    } cases[] = {
        { 0, { 10, 20 } }, { AnchorCenterX | AnchorCenterY, { 60, 45 } }, // integer halves
        { AnchorRight | AnchorBottom, { 111, 71 } },
        { AnchorRight | AnchorCenterX | AnchorBottom | AnchorCenterY, { 111, 71 } }, // right and bottom win
        { AnchorCenterX | AnchorBottom, { 60, 71 } },
        { 0x10 | 0x1, { 10, 20 } }, // left and top have no bit of their own
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAlignedAnchor(c.align, rect), c.point) << c.align;
}

TEST(AlignedAnchorTest, EmptyRectanglesGiveTheOrigin)
{
    EXPECT_EQ(GetAlignedAnchor(AnchorRight | AnchorBottom, { 10, 20, 0, 30 }), Fw::TPoint<int>(0, 0));
    EXPECT_EQ(GetAlignedAnchor(AnchorRight | AnchorBottom, { 10, 20, 30, 0 }), Fw::TPoint<int>(0, 0));
}

} // namespace
