/*
 * Checks how the renderer gathers draw calls into records and when it hands them to the device.
 * The tests run on a recording device inside a frame opened by the fixture: they queue blits or
 * primitives, read the queue's counts, and then let EndFrame(), Flush() or a full queue send the
 * draws, which are compared with what was expected. The figures rest on room for 16 records and
 * 512 vertices, and on a strip of n indices making n - 2 triangles. Tests that mix meshes compare
 * drawn areas, because a faulty join would add area.
 */
#include "velk/framework/render/DrawBatch.h"

#include "support/DeviceFixtures.h"
#include "velk/framework/display/D3DInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using Plat::DeviceVertex;
using TestSupport::MakeImage;
using TestSupport::RecordingDisplay;
using Velk::TriVertex;

namespace {

// The sum of the areas of a strip's triangles (degenerate ones add nothing).
double StripArea(const std::vector<DeviceVertex>& strip)
{
    // Half the cross product of two edges is a triangle's area. The winding flips from one strip
    // triangle to the next, so the absolute value is taken per triangle; signed areas would cancel
    // out. A strip of fewer than three vertices gives 0.
    double area = 0;
    for (std::size_t i = 2; i < strip.size(); ++i) {
        const DeviceVertex& a = strip[i - 2];
        const DeviceVertex& b = strip[i - 1];
        const DeviceVertex& c = strip[i];
        area += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Lays out squares in rows of 40, each as four vertices in fan order: top left, bottom left,
// bottom right, top right. Number 41 (counted from 0) lands at x = step, y = step. The squares
// stay apart only while step is larger than size.
std::vector<TriVertex> Quads(int count, float size, float step)
{
    std::vector<TriVertex> out;
    for (int i = 0; i < count; ++i) {
        const float x = float(i % 40) * step;
        const float y = float(i / 40) * step;
        out.push_back({ x, y, 0, 0, 0xFFFFFFFFu });
        out.push_back({ x, y + size, 0, 0, 0xFFFFFFFFu });
        out.push_back({ x + size, y + size, 0, 0, 0xFFFFFFFFu });
        out.push_back({ x + size, y, 0, 0, 0xFFFFFFFFu });
    }
    return out;
}

// A convex polygon of n vertices on a circle.
std::vector<TriVertex> Circle(int n, float cx, float cy, float radius)
{
    std::vector<TriVertex> out;
    for (int i = 0; i < n; ++i) {
        // The first vertex lies on the circle at angle 0, not in its centre. As the polygon is
        // convex, a fan from that vertex covers it exactly, without overlap.
        const double a = 2 * std::numbers::pi * i / n;
        out.push_back(
            { cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a)), 0, 0, 0xFF808080u });
    }
    return out;
}

// Shoelace formula: sums the cross products along the edges. The modulo closes the outline from
// the last vertex back to the first, and the absolute value makes the direction of travel
// irrelevant. It gives the reference value for StripArea().
double PolygonArea(const std::vector<TriVertex>& p)
{
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TriVertex& a = p[i];
        const TriVertex& b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(sum) / 2;
}

class DrawBatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(r.Init(), Fw::ResultOk);
        // Opens the frame here, so a test can queue at once and closes it with EndFrame() when it
        // wants the draws.
        ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
        drawsBefore = r.Device().draws.size();
    }

    Fw::D3DInterface& Renderer() { return r.Renderer(); }
    // Returns the device's own list, not a copy, so each call shows the draws made up to that
    // moment.
    const std::vector<Plat::RecordingDevice::DrawCall>& Draws() { return r.Device().draws; }

    // Queues the whole image unscaled as one quad, that is four vertices.
    void Blit(Fw::Image* image, int x, int y)
    {
        Renderer().BlitImage(image, x, y, { 0, 0, image->GetWidth(), image->GetHeight() });
    }

    RecordingDisplay r;
    std::size_t drawsBefore = 0;
};

TEST_F(DrawBatchTest, TwoQuadsOfOneImageMakeOneRecord)
{
    Fw::ImagePtr image = MakeImage(16, 16, 0xFFFFFFFFu);
    Blit(image.get(), 0, 0);
    Blit(image.get(), 100, 0);
    ASSERT_EQ(Renderer().GetQueuedRecords(), 1);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 8);
    // 4 indices for the first quad and 6 for the second, two of them joins. Ten strip indices make
    // 8 triangles, the degenerate ones included.
    EXPECT_EQ(Renderer().GetQueuedIndices(), 10);
    EXPECT_EQ(Renderer().GetQueuedRecord(0).primitives, 8);
    EXPECT_TRUE(Draws().empty());

    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    const auto& draw = Draws()[0];
    EXPECT_TRUE(draw.indexed);
    EXPECT_EQ(draw.type, Plat::PrimitiveType::TriangleStrip);
    EXPECT_EQ(draw.primitiveCount, 8u);
    // The second quad joins with the last index again and its first vertex twice.
    EXPECT_EQ(draw.indices, (std::vector<std::uint16_t> { 0, 1, 2, 3, 3, 4, 4, 5, 6, 7 }));
    // Each quad P0 P1 P2 P3 (fan order) is stored P0 P1 P3 P2, moved half a pixel up and left.
    const std::vector<std::pair<float, float>> expected { { -0.5f, -0.5f }, { -0.5f, 15.5f },
        { 15.5f, -0.5f }, { 15.5f, 15.5f } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(draw.vertices[i].x, expected[i].first);
        EXPECT_FLOAT_EQ(draw.vertices[i].y, expected[i].second);
    }
    // The third stored vertex is the quad's top right corner, so u has reached the right edge of
    // the texture.
    EXPECT_FLOAT_EQ(draw.vertices[2].u, 1.0f);
    EXPECT_FLOAT_EQ(draw.vertices[4].x, 99.5f);
}

TEST_F(DrawBatchTest, AlternatingImagesOpenARecordEachAndTheSeventeenthFlushes)
{
    Fw::ImagePtr a = MakeImage(8, 8, 0xFFFF0000u);
    Fw::ImagePtr b = MakeImage(8, 8, 0xFF00FF00u);
    for (int i = 0; i < 16; ++i)
        Blit(i % 2 ? b.get() : a.get(), i * 10, 0);
    EXPECT_EQ(Renderer().GetQueuedRecords(), 16);
    EXPECT_TRUE(Draws().empty());

    // The last blit in the loop was of b, so a needs a new record. All 16 are taken, so they are
    // drawn first and this blit becomes the only one queued.
    Blit(a.get(), 200, 0);
    EXPECT_EQ(Draws().size(), 16u);
    EXPECT_EQ(Renderer().GetQueuedRecords(), 1);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 4);
    // Equal neighbours here would mean that the records were drawn out of order.
    for (std::size_t i = 1; i < Draws().size(); ++i)
        EXPECT_NE(Draws()[i].textureId, Draws()[i - 1].textureId);
}

TEST_F(DrawBatchTest, AFullVertexBufferFlushesBeforeTheNextRecord)
{
    // A record is reused while 6 more vertices fit: at 506 queued a quad of the same key still
    // joins it, at 510 it waits for a flush and opens a new record.
    const std::vector<TriVertex> quads = Quads(127, 4, 5);
    // 500 vertices are 125 quads; the two calls of 4 that follow bring the queue to 504 and then
    // 508. At 504 there is room for 6 more (510 of 512), at 508 there is not (514), so the last
    // call flushes.
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 500, quads.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    ASSERT_EQ(Renderer().GetQueuedRecords(), 1);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 504);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 508);
    EXPECT_TRUE(Draws().empty());

    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].vertexCount, 508u);
    // 127 quads: 2 triangles for the first, and for each of the other 126 its own 2 plus 4
    // degenerate ones.
    EXPECT_EQ(Draws()[0].primitiveCount, 2u + 126u * 6u);
    EXPECT_EQ(Renderer().GetQueuedRecords(), 1);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 4);
}

TEST_F(DrawBatchTest, LineStripBecomesALineList)
{
    const TriVertex strip[3] = { { 10, 10, 0, 0, 0 }, { 50, 10, 0, 0, 0 }, { 50, 60, 0, 0, 0 } };
    // A line strip of n points becomes n - 1 separate lines with two indices each, so the middle
    // point is named twice.
    Renderer().DrawPrimitives(nullptr, Velk::PrimLineStrip, 3, strip, nullptr, 0);
    EXPECT_EQ(Renderer().GetQueuedIndices(), 4);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].type, Plat::PrimitiveType::LineList);
    EXPECT_EQ(Draws()[0].primitiveCount, 2u);
    EXPECT_EQ(Draws()[0].indices, (std::vector<std::uint16_t> { 0, 1, 1, 2 }));
    EXPECT_EQ(Draws()[0].textureId, 0);
    // Colour 0 stands for the drawing colour, white at the frame's start.
    EXPECT_EQ(Draws()[0].vertices[0].color, 0xFFFFFFFFu);
}

TEST_F(DrawBatchTest, FanIsStoredAsAZigzagStrip)
{
    std::vector<TriVertex> fan;
    for (int i = 0; i < 5; ++i)
        fan.push_back({ float(10 * i), float(i * i), 0, 0, 0xFF000000u + std::uint32_t(i) });
    Renderer().DrawPrimitives(nullptr, Velk::PrimTriangleFan, 5, fan.data(), nullptr, 0);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].primitiveCount, 3u);
    std::vector<std::uint32_t> order;
    for (const DeviceVertex& v : Draws()[0].Sequence())
        order.push_back(v.color & 0xFF);
    // The strip 1 2 0 3 4 gives the triangles 1-2-0, 2-0-3 and 0-3-4, the same three as the fan
    // around vertex 0.
    EXPECT_EQ(order, (std::vector<std::uint32_t> { 1, 2, 0, 3, 4 }));
}

TEST_F(DrawBatchTest, FanAndQuadsOfOneKeyShareARecordThroughDegenerateJoins)
{
    const std::vector<TriVertex> quads = Quads(1, 10, 0);
    // The fan is grey and the quads are white: vertex colour is not part of the key, so they may
    // still share a record.
    const std::vector<TriVertex> fan = Circle(6, 100, 100, 20);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimTriangleFan, 6, fan.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    ASSERT_EQ(Renderer().GetQueuedRecords(), 1);
    // 2 for the first quad, 4 joins + 4 for the fan, 6 for the second quad.
    EXPECT_EQ(Renderer().GetQueuedRecord(0).primitives, 2 + 8 + 6);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(StripArea(Draws()[0].Sequence()), 100 + PolygonArea(fan) + 100, 0.01);
}

TEST_F(DrawBatchTest, IndexedStripsJoinARecordThroughDegenerateJoins)
{
    // A 10 × 10 square as a four-vertex strip at (x, y).
    auto square = [](float x, float y) {
        return std::vector<TriVertex> { { x, y, 0, 0, 0 }, { x, y + 10, 0, 0, 0 }, { x + 10, y, 0, 0, 0 },
            { x + 10, y + 10, 0, 0, 0 } };
    };
    // Every strip numbers its vertices from 0, while the record keeps all meshes in one run of
    // vertices. The indices must therefore be moved up by what is already queued: the second
    // strip's 0 to 3 become 4 to 7. Without that, the strips would draw the first mesh's vertices
    // again.
    const std::uint16_t indices[4] = { 0, 1, 2, 3 };
    const std::vector<TriVertex> quads = Quads(1, 10, 0);
    const std::vector<TriVertex> fan = Circle(6, 100, 100, 20);
    const std::vector<TriVertex> first = square(200, 200);
    const std::vector<TriVertex> second = square(400, 300);
    Renderer().DrawPrimitives(nullptr, Velk::PrimIndexedTriangleStrip, 4, first.data(), indices, 4);
    Renderer().DrawPrimitives(nullptr, Velk::PrimIndexedTriangleStrip, 4, second.data(), indices, 4);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quads.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimIndexedTriangleStrip, 4, first.data(), indices, 4);
    Renderer().DrawPrimitives(nullptr, Velk::PrimTriangleFan, 6, fan.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimIndexedTriangleStrip, 4, second.data(), indices, 4);
    ASSERT_EQ(Renderer().GetQueuedRecords(), 1);
    // Each strip after the first: 4 joins and its own 2.
    EXPECT_EQ(Renderer().GetQueuedRecord(0).primitives, 2 + 6 + 6 + 6 + 8 + 6);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    // The drawn area is exactly the meshes' area: no triangle spans from one mesh to the next.
    EXPECT_NEAR(StripArea(Draws()[0].Sequence()), 4 * 100 + 100 + PolygonArea(fan), 0.01);
}

TEST_F(DrawBatchTest, FanLargerThanTheRoomLeftGoesOnInANewRecord)
{
    const std::vector<TriVertex> quads = Quads(25, 4, 5);
    // 440 vertices are 438 triangles. The first draw takes 412 vertices, or 410 triangles, and the
    // second 30 vertices, or 28. Repeating the fan's first vertex and the last one taken is what
    // keeps the triangle at the cut from getting lost.
    const std::vector<TriVertex> fan = Circle(440, 500, 400, 300);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 100, quads.data(), nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimTriangleFan, 440, fan.data(), nullptr, 0);
    // 412 vertices fit after the quads; the rest (first vertex, last taken and 28 more) follows.
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].vertexCount, 512u);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 30);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 2u);
    // The tolerance is wider than in the other area tests, since rounding of float positions adds
    // up over hundreds of large triangles.
    EXPECT_NEAR(
        StripArea(Draws()[0].Sequence()) + StripArea(Draws()[1].Sequence()), 25 * 16 + PolygonArea(fan), 1.0);
}

TEST_F(DrawBatchTest, IndexedStripsLargerThanTheBuffersAreRefused)
{
    // All vertices lie on one point: this test looks at counts alone. Unlike a fan, an indexed
    // strip that does not fit is refused whole instead of being split.
    std::vector<TriVertex> vertices(600, TriVertex { 1, 1, 0, 0, 0 });
    std::vector<std::uint16_t> indices(600);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = std::uint16_t(i);
    Renderer().DrawPrimitives(
        nullptr, Velk::PrimIndexedTriangleStrip, 600, vertices.data(), indices.data(), 600);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 0);

    // Valid indices run from 0 to 503. One bad index must reject the entire call and leave nothing
    // in the queue.
    indices[3] = 504; // names no vertex of a 504-vertex strip
    Renderer().DrawPrimitives(
        nullptr, Velk::PrimIndexedTriangleStrip, 504, vertices.data(), indices.data(), 504);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 0);

    // With the index put right the same strip is accepted, which shows that the index and not the
    // size of 504 was the reason for the refusal.
    indices[3] = 3;
    Renderer().DrawPrimitives(
        nullptr, Velk::PrimIndexedTriangleStrip, 504, vertices.data(), indices.data(), 504);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 504);
    EXPECT_EQ(Renderer().GetQueuedRecord(0).primitives, 502);
}

TEST_F(DrawBatchTest, StatesChangeOnlyBetweenRecords)
{
    Fw::ImagePtr image = MakeImage(8, 8, 0xFFFFFFFFu);
    Blit(image.get(), 0, 0);
    // The changes to the draw state must not touch what is already queued: each blit keeps the
    // mode and filter in force when it was made, and so gets a record of its own.
    Renderer().mDrawState.drawMode = 1;
    Blit(image.get(), 10, 0);
    Renderer().mDrawState.drawMode = 0;
    Blit(image.get(), 20, 0);
    Renderer().mDrawState.smooth = false;
    Blit(image.get(), 30, 0);
    // Taken after the blits and before the flush, so the differences count only what the flush
    // itself sends.
    const std::size_t bindsBefore = r.Device().textureBinds.size();
    const std::size_t statesBefore = r.Device().stateCalls.size();
    Renderer().Flush();

    ASSERT_EQ(Draws().size(), 4u);
    // All four records use the same image, so its texture is bound once.
    EXPECT_EQ(r.Device().textureBinds.size() - bindsBefore, 1u);
    int blends = 0;
    int filters = 0;
    for (std::size_t i = statesBefore; i < r.Device().stateCalls.size(); ++i) {
        const auto& call = r.Device().stateCalls[i];
        // The comparison counts as 0 or 1. A negative stage marks a render state, stage 0 a
        // setting of the first texture stage.
        blends += call.stage < 0 && call.state == std::uint32_t(Plat::RenderStateType::SrcBlend);
        filters += call.stage == 0 && call.state == std::uint32_t(Plat::TextureStageStateType::MinFilter);
    }
    // The modes run 0, 1, 0, 0: one setting for the first record and one for each change, but none
    // for the fourth. The filter runs linear three times and then point, hence 2.
    EXPECT_EQ(blends, 3);
    EXPECT_EQ(filters, 2);
    EXPECT_EQ(Draws()[1].srcBlend, std::uint32_t(Plat::BlendFactor::SrcAlpha));
    EXPECT_EQ(Draws()[1].destBlend, std::uint32_t(Plat::BlendFactor::One));
    EXPECT_EQ(Draws()[3].minFilter, std::uint32_t(Plat::TextureFilter::Point));
    EXPECT_EQ(Draws()[2].minFilter, std::uint32_t(Plat::TextureFilter::Linear));
}

TEST_F(DrawBatchTest, TexturesStayUntilTheFlushThatDrawsThem)
{
    Fw::ImagePtr image = MakeImage(8, 8, 0xFFFFFFFFu);
    Blit(image.get(), 0, 0);
    // The blit has already made the texture, so its id can be kept for comparison with the draw
    // that comes later.
    const int texture = r.Device().texturesMade.back().id;
    // New pixels release the image's textures while the draw is still queued.
    static_cast<Fw::MemoryImage&>(*image).CommitBits();
    EXPECT_EQ(r.Device().liveTextures, 1);
    Fw::ImagePtr other = MakeImage(8, 8, 0xFF000000u);
    Blit(other.get(), 0, 0);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].textureId, texture);
    EXPECT_NE(Draws()[1].textureId, texture);
    // The flush has let go of the first image's old texture; the one still alive belongs to the
    // second image.
    EXPECT_EQ(r.Device().liveTextures, 1);

    // An image released while its draw is queued lives until the flush.
    ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    Blit(other.get(), 0, 0);
    // Gives up the test's only pointer. From here on the queued draw is what keeps the image and
    // its texture alive.
    other.reset();
    EXPECT_EQ(r.Device().liveTextures, 1);
    Renderer().EndFrame();
    EXPECT_EQ(r.Device().liveTextures, 0);
}

TEST_F(DrawBatchTest, ColourWriteMaskFlushesPendingDrawsFirst)
{
    Fw::ImagePtr image = MakeImage(8, 8, 0xFFFFFFFFu);
    Blit(image.get(), 0, 0);
    // The mask applies to the device as a whole, so the queued quad has to go out under the old
    // mask 0x7 before 0x8 is set. Otherwise both quads would be drawn with 0x8.
    Renderer().SetColorWriteMask(0, 0x8);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].colorWriteMask, 0x7u);
    Blit(image.get(), 0, 0);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].colorWriteMask, 0x8u);
}

TEST_F(DrawBatchTest, KeysCarrySlotModeFilterAndType)
{
    // Different values for slot and mode would reveal swapped fields. The slot starts at bit 16 (3
    // gives 0x30000) and the mode fills bits 9 to 15 (9 gives 0x1200), which leaves the low nine
    // bits for filter and type.
    const std::uint32_t key = Fw::BatchKey(3, 9, true, Plat::PrimitiveType::TriangleStrip);
    EXPECT_EQ(Fw::BatchKeySlot(key), 3);
    EXPECT_EQ(Fw::BatchKeyDrawMode(key), 9);
    EXPECT_TRUE(Fw::BatchKeyLinear(key));
    EXPECT_EQ(Fw::BatchKeyType(key), Plat::PrimitiveType::TriangleStrip);
    EXPECT_EQ(key & 0xFFFF0000u, 3u << 16);
    EXPECT_EQ(key & 0xFE00u, 9u << 9);
}

} // namespace
