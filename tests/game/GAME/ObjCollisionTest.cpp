/*
 * Checks a collision shape put together from rectangles and ellipses: the bounding box that grows
 * around them, the hit test, the position taken from that box, attribute reading and debug
 * drawing. Shapes are added first and queried afterwards, because box and automatic position
 * follow from what has been added so far. Both kinds of shape are given by their centre and full
 * size, while boxes are given by their top left corner, so the expected numbers differ from the
 * arguments by half a size.
 */
#include "game/GAME/ObjCollision.h"

#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// Pi / 2, as AddRect takes its angle in radians.
constexpr float kQuarterTurn = 1.5707964f;

::testing::AssertionResult BoxIs(const ObjCollision& shape, int x, int y, int w, int h)
{
    const Fw::TRect<int>& box = shape.GetBoundingBox();
    if (box.mX == x && box.mY == y && box.mWidth == w && box.mHeight == h) {
        return ::testing::AssertionSuccess();
    }
    // EXPECT_TRUE prints the call with the expected numbers as written, so the message adds just
    // the actual ones.
    return ::testing::AssertionFailure()
        << "box " << box.mX << "," << box.mY << "," << box.mWidth << "," << box.mHeight;
}

TEST(ObjCollisionTest, HitTable)
{
    // The square at 10 with size 4 starts at 10 - 4 / 2 = 8. The turned 20 by 10 rectangle is 10
    // wide and 20 high, so it starts at (95, 90). The circle's box starts at 0 - 5 but is 12 wide,
    // two more than the diameter.
    ObjCollision empty;
    ObjCollision square;
    square.AddRect(10, 10, 4, 4, 0);
    ObjCollision circle;
    circle.AddEllipse(0, 0, 0, 10, 10);
    ObjCollision turned;
    turned.AddRect(100, 100, 20, 10, kQuarterTurn);

    EXPECT_TRUE(BoxIs(empty, -1, -1, -1, -1));
    EXPECT_TRUE(BoxIs(square, 8, 8, 4, 4));
    EXPECT_TRUE(BoxIs(circle, -5, -5, 12, 12));
    EXPECT_TRUE(BoxIs(turned, 95, 90, 10, 20));

    // A rectangle leaves out its edge, an ellipse includes it: (8, 8) misses the square, (5, 0)
    // hits the circle of radius 5. (4, 4) lies about 5.66 from the centre and misses, (3, 3) about
    // 4.24 and hits. The points at -1 and -2 make sure that the -1 box of an empty shape is not
    // taken for an area.
    const struct {
        const ObjCollision& shape;
        int x, y;
        bool inside;
    } cases[] = {
        { empty, -1, -1, false },
        { empty, 0, 0, false },
        { empty, -2, -2, false },
        { square, 8, 8, false }, // on the edge
        { square, 9, 9, true },
        { square, 11, 11, true },
        { square, 12, 10, false },
        { circle, 5, 0, true }, // on the edge
        { circle, 6, 0, false },
        { circle, 0, -5, true },
        { circle, 4, 4, false },
        { circle, 3, 3, true },
        // Turned by a quarter: 10 wide and 20 high.
        { turned, 104, 109, true },
        { turned, 96, 91, true },
        { turned, 106, 100, false },
        { turned, 100, 111, false },
        { turned, 109, 100, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shape.HitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(ObjCollisionTest, ShapesGrowTheBoxAndMoveTheAutomaticCentre)
{
    ObjCollision shape;
    EXPECT_TRUE(shape.IsAutoCentre());
    shape.AddRect(10, 10, 4, 4, 0);
    EXPECT_EQ(shape.GetPosX(), 10);
    EXPECT_EQ(shape.GetPosY(), 10);
    // The ellipse adds the box 35,17 to 47,25. Joined with 8,8 to 12,12 this gives 39 by 17 from
    // (8, 8), and the centre moves to (27, 16) with halves rounded down.
    shape.AddEllipse(40, 20, 0, 10, 6);
    EXPECT_TRUE(BoxIs(shape, 8, 8, 39, 17));
    EXPECT_EQ(shape.GetPosX(), 8 + 39 / 2);
    EXPECT_EQ(shape.GetPosY(), 8 + 17 / 2);
    EXPECT_TRUE(shape.HitTest(9, 9));
    EXPECT_TRUE(shape.HitTest(44, 20));
    // The point is inside the joint box, so a hit test that looked at the box alone would fail
    // here.
    EXPECT_FALSE(shape.HitTest(25, 15)) << "between the shapes";
}

// A level file may hold any number: far-off shapes are kept where their box still fits an int.
TEST(ObjCollisionTest, HugeShapesKeepABoundedBox)
{
    ObjCollision collision;
    // Centre plus half the size exceeds an int here, and neither INFINITY nor NAN has a usable
    // sine or cosine.
    collision.AddRect(2147483627, -2147483647, 2147483647, 2147483647, INFINITY);
    collision.AddEllipse(-2147483647, 2147483627, NAN, 3e38f, NAN);
    const Fw::TRect<int>& box = collision.GetBoundingBox();
    // 1 << 22 is 4194304. The positive width also rules out a box still at its empty value of -1.
    EXPECT_GE(box.mX, -(1 << 22));
    EXPECT_LE(box.mX + box.mWidth, 1 << 22);
    EXPECT_GT(box.mWidth, 0);
    EXPECT_FALSE(collision.HitTest(0, 0));
}

TEST(ObjCollisionTest, AttributesSetPositionAndRectOrFailOnTheWrongCount)
{
    ObjCollision given;
    ASSERT_TRUE(given.ReadAttributes({ { "pos", "1.5,2,3" }, { "rect", "100,50,21,10" } }));
    // A given pos switches the automatic centre off, so the rectangle added next must not move it.
    EXPECT_FALSE(given.IsAutoCentre());
    given.AddRect(10, 10, 4, 4, 0);
    EXPECT_EQ(given.GetPosX(), 1.5f) << "pos stays as written";
    EXPECT_EQ(given.GetPosY(), 2.0f);
    EXPECT_EQ(given.GetPosZ(), 3.0f);
    // The rect attribute is also a centre and a size: 100 - 21 / 2 = 90 in whole numbers, and 50 -
    // 10 / 2 = 45.
    const Fw::TRect<int>& rect = given.GetRect();
    EXPECT_EQ(rect.mX, 90);
    EXPECT_EQ(rect.mY, 45);
    EXPECT_EQ(rect.mWidth, 21);
    EXPECT_EQ(rect.mHeight, 10);

    ObjCollision none;
    EXPECT_TRUE(none.ReadAttributes({}));
    EXPECT_EQ(none.GetRect().mX, -1);
    EXPECT_EQ(none.GetPosZ(), -1.0f);

    // pos takes exactly three numbers and rect exactly four. The second entry has a valid rect,
    // which must stay unread because pos is read first and fails.
    const std::map<std::string, std::string> bad[] = {
        { { "pos", "1,2" } },
        { { "pos", "1,2,3,4" }, { "rect", "1,2,3,4" } },
        { { "rect", "1,2,3" } },
        { { "rect", "1,2,3,4,5" } },
    };
    for (const auto& attributes : bad) {
        ObjCollision shape;
        EXPECT_FALSE(shape.ReadAttributes(attributes)) << attributes.begin()->second;
        EXPECT_EQ(shape.GetRect().mX, -1) << "rect unread after a bad pos";
    }
}

TEST(ObjCollisionTest, DebugDrawingDrawsEveryShapeAtItsPlace)
{
    ObjCollision shape;
    shape.AddRect(10, 10, 4, 4, 0);
    shape.AddEllipse(40, 20, 0, 10, 6);
    TestSupport::RecordingRender render;
    Graphics g(&render);
    shape.DrawDebug(g, { 100, 200 }, 0x80FF0000, 0xFFFFFFFF);

    // The extent in target pixels of what each call drew.
    bool rectSeen = false;
    bool ellipseSeen = false;
    for (const auto& call : render.calls) {
        // The limits start inside out so that the first vertex sets all four; a call without
        // vertices keeps them and matches neither shape.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (std::size_t i = 0; i < call.vertices.size(); ++i) {
            const Transform2D::Point p = call.Target(i);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
        // The offset (100, 200) is added to each shape: the rectangle from 8 to 12 lands at 108 to
        // 112. The ellipse spans 135 to 145, its true width without the two extra pixels of its
        // box. One matching call per shape is enough, in whatever order they come.
        rectSeen |= near(left, 108) && near(right, 112) && near(top, 208) && near(bottom, 212);
        ellipseSeen |= near(left, 135) && near(right, 145) && near(top, 217) && near(bottom, 223);
    }
    EXPECT_TRUE(rectSeen);
    EXPECT_TRUE(ellipseSeen);
}

} // namespace
