/*
 * Paints tiled images and border parts onto a blank image in memory and checks which pixels
 * changed, then checks how border offsets are read from XML. The drawing tests hand a lambda to
 * Paint, which runs it against a software renderer, and PaintedBox reduces the result to one
 * rectangle to compare. A pixel counts as painted when its value is not zero, so the source images
 * have to be opaque. The file test works without any drawing: it writes small XML files into the
 * log's directory and compares the offsets by part index.
 */
#include "game/GAME/LevelFrame.h"

#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::MemoryImagePtr;

// Both sides of the target and the row stride used to index its pixels. Expected boxes must fit
// inside; the furthest right edge below is 153 + 10 = 163.
constexpr int kSize = 200;

// The box around every painted pixel of target (-1 each when nothing was painted).
Fw::TRect<int> PaintedBox(Fw::MemoryImage& target)
{
    // The bounds start past the opposite ends, so the first painted pixel sets all four. If there
    // is none, right stays at -1, which the check after the loop relies on.
    int left = kSize, top = kSize, right = -1, bottom = -1;
    const std::uint32_t* bits = target.LockBits(true);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (bits[y * kSize + x] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    target.UnlockBits();
    if (right < 0) {
        return { -1, -1, -1, -1 };
    }
    // right and bottom are the last painted pixels, hence the + 1: painted columns 10 to 109 give
    // a width of 100.
    return { left, top, right - left + 1, bottom - top + 1 };
}

// The renderer and the Graphics exist just for this call, so draw must not keep a reference to g.
// The image is declared first and so outlives both.
template <class Draw> MemoryImagePtr Paint(Draw draw)
{
    MemoryImagePtr target = TestSupport::MakeFilled(kSize, kSize, 0);
    Fw::MemoryImageRender render(*target);
    Graphics g(&render);
    draw(g);
    return target;
}

TEST(LevelFrameTest, TilingCutsTheLastColumnAndRowAtTheRectangleEdge)
{
    // Columns of the image are coloured by their x, so the pixel shows which column drew it.
    std::vector<std::uint32_t> pixels;
    // Filled row by row, as the pixels are indexed later. The values 0 to 232 are all different,
    // so two equal pixels come from the same image column.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            pixels.push_back(TestSupport::Opaque(static_cast<std::uint32_t>(x * 8)));
        }
    }
    const MemoryImagePtr image = TestSupport::MakeImage(30, 20, pixels);
    // A width of 100 takes three whole tiles of 30 and a rest of 10; a height of 50 takes two
    // whole tiles of 20 and a rest of 10.
    const MemoryImagePtr target
        = Paint([&](Graphics& g) { DrawImageTiled(&g, image.get(), 10, 5, 100, 50); });
    EXPECT_EQ(PaintedBox(*target), Fw::TRect<int>(10, 5, 100, 50));
    const std::uint32_t* bits = target->LockBits(true);
    const std::uint32_t* row = bits + 5 * kSize;
    for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(row[10 + 30 * column], row[10]) << column; // each column starts anew
    }
    // Pixel 109 is 10 + 3 * 30 + 9, so it shows image column 9, the same as pixel 19 in the first
    // tile. A tile squeezed into the rest instead of cut would end on another column.
    EXPECT_EQ(row[109], row[19]); // the fourth column is 10 pixels wide
    EXPECT_NE(row[109], row[10]);
    target->UnlockBits();

    EXPECT_EQ(PaintedBox(*Paint([&](Graphics& g) { DrawImageTiled(&g, nullptr, 0, 0, 50, 50); })).mX, -1);
    // There is no target to look at here; the check is that the call returns.
    DrawImageTiled(nullptr, image.get(), 0, 0, 50, 50);
}

TEST(LevelFrameTest, BorderPartsSitCentredOnTheEdgesOrMovedByTheirOffsets)
{
    const MemoryImagePtr image = TestSupport::MakeFilled(10, 6, TestSupport::Opaque(0x804020));
    const Fw::TRect<int> rect(50, 40, 100, 80);
    struct Case {
        int part;
        Fw::TRect<int> centred;
        Fw::TRect<int> moved; // offset (3, -2)
    };
    // An offset replaces the centring instead of adding to it. Part 0 is centred at x = 50 - 10 /
    // 2 = 45, but with the offset it starts from the edge itself: x = 50 + 3 = 53 and y = 40 - 2 =
    // 38. Parts 0 to 3 are stretched along their side, parts 4 to 7 keep the image's 10 by 6.
    const Case cases[] = {
        { 0, { 45, 40, 10, 80 }, { 53, 38, 10, 80 } },
        { 1, { 145, 40, 10, 80 }, { 153, 38, 10, 80 } },
        { 2, { 50, 37, 100, 6 }, { 53, 38, 100, 6 } },
        { 3, { 50, 117, 100, 6 }, { 53, 118, 100, 6 } },
        { 4, { 45, 37, 10, 6 }, { 53, 38, 10, 6 } },
        { 5, { 145, 37, 10, 6 }, { 153, 38, 10, 6 } },
        { 6, { 45, 117, 10, 6 }, { 53, 118, 10, 6 } },
        { 7, { 145, 117, 10, 6 }, { 153, 118, 10, 6 } },
    };
    const Fw::TPoint<int> offset(3, -2);
    for (const Case& c : cases) {
        EXPECT_EQ(PaintedBox(*Paint([&](Graphics& g) { DrawBorderPart(&g, rect, c.part, image.get()); })),
            c.centred)
            << c.part;
        EXPECT_EQ(
            PaintedBox(*Paint([&](Graphics& g) { DrawBorderPart(&g, rect, c.part, image.get(), &offset); })),
            c.moved)
            << c.part;
    }
    // The indexes just outside 0 to 7 paint nothing.
    for (int part : { -1, 8 }) {
        EXPECT_EQ(
            PaintedBox(*Paint([&](Graphics& g) { DrawBorderPart(&g, rect, part, image.get()); })).mX, -1);
    }
    // The whole frame: every part, a missing image skipped.
    BorderImages images;
    images.fill(image.get());
    // Part 1 is the right side. The box still reaches x = 155 because corner parts 5 and 7 stick
    // out there, giving 155 - 45 = 110.
    images[1] = nullptr;
    EXPECT_EQ(PaintedBox(*Paint([&](Graphics& g) { DrawBorder(&g, images, rect); })),
        Fw::TRect<int>(45, 37, 110, 86));
}

TEST(LevelFrameTest, FrameFilesGiveOffsetsOnlyForPartsWithBothValues)
{
    TestSupport::ScopedLog log { "LevelFrameTest" };
    const std::string path = log.Dir().Write("Level.xml", R"(<Border>
  <L offsetX="-12" offsetY="-4"/>
  <LT offsetX="7"/>
  <Middle offsetX="1" offsetY="1"/>
  <RB offsetX="2" offsetY="3"/>
</Border>)");
    // Starts at zero, so the zero expected for LT, which has just one of its values, means that
    // nothing was stored for it.
    BorderOffsets offsets {};
    ASSERT_TRUE(ReadBorderFile(path, offsets));
    EXPECT_EQ(offsets[0], Fw::TPoint<int>(-12, -4));
    EXPECT_EQ(offsets[4], Fw::TPoint<int>(0, 0));
    EXPECT_EQ(offsets[7], Fw::TPoint<int>(2, 3));

    BorderOffsets untouched {};
    // A marker that a failed read must leave alone. The second file holds a complete L under a
    // different root, so index 0 staying zero shows that the root is checked before offsets are
    // stored.
    untouched[2] = { 9, 9 };
    EXPECT_FALSE(ReadBorderFile(log.Dir().Str() + "/missing.xml", untouched));
    EXPECT_FALSE(ReadBorderFile(
        log.Dir().Write("Other.xml", "<Frame><L offsetX=\"1\" offsetY=\"1\"/></Frame>"), untouched));
    EXPECT_EQ(untouched[2], Fw::TPoint<int>(9, 9));
    EXPECT_EQ(untouched[0], Fw::TPoint<int>(0, 0));
}

} // namespace
