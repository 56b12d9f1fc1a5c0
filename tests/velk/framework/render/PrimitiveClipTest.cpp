/*
 * Checks clipping at two levels. The first tests call the clip, split and interpolation functions
 * directly on vertices; the fixture tests draw through a whole renderer onto a recording device
 * and look at what arrives. There a draw is cut to the clip and to the texture pieces and queued,
 * and EndFrame sends what is queued, so Draws() is read after it. Device positions lie half a
 * pixel up and left of the given ones, so a clip edge at 100 shows as 99.5.
 */
#include "velk/framework/render/PrimitiveClip.h"

#include "support/DeviceFixtures.h"
#include "velk/framework/display/D3DInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

using Fw::Clipper;
using Plat::DeviceVertex;
using TestSupport::MakeImage;
using TestSupport::RecordingDisplay;
using Velk::TriVertex;

namespace {

// Leaves rhw at its default of 1, so these vertices interpolate linearly.
TriVertex V(float x, float y, float u = 0, float v = 0, std::uint32_t color = 0xFFFFFFFFu)
{
    return { x, y, u, v, color };
}

// A quad in fan order over the rectangle.
std::vector<TriVertex> Quad(float x, float y, float w, float h)
{
    return { V(x, y, 0, 0), V(x, y + h, 0, h), V(x + w, y + h, w, h), V(x + w, y, w, 0) };
}

// Adds up the triangles formed by three neighbouring vertices, each half the cross product of two
// sides. The winding flips from one triangle of a strip to the next, so the sign is dropped;
// joining triangles without area add nothing. An indexed draw has to be unrolled with Sequence()
// first.
double ClipStripArea(const std::vector<DeviceVertex>& strip)
{
    double area = 0;
    for (std::size_t i = 2; i < strip.size(); ++i) {
        const DeviceVertex& a = strip[i - 2];
        const DeviceVertex& b = strip[i - 1];
        const DeviceVertex& c = strip[i];
        area += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(PrimitiveClipTest, LineLeavingTheClipEndsAtTheEdgeWithEverythingInterpolated)
{
    Clipper clipper(0, 0, 60, 100);
    TriVertex a = V(10, 10, 0, 4, 0xFF0000FFu);
    TriVertex b = V(110, 30, 100, 8, 0xFF000000u);
    EXPECT_EQ(Fw::ClipLine(clipper, a, b), Fw::ClipLineSecondMoved);
    // The edge is reached at t = (60 - 10) / (110 - 10) = 0.5, so y = 10 + 0.5 * 20, u = 0.5 * 100
    // and v = 4 + 0.5 * 4.
    EXPECT_FLOAT_EQ(b.x, 60);
    EXPECT_FLOAT_EQ(b.y, 20);
    EXPECT_FLOAT_EQ(b.u, 50);
    EXPECT_FLOAT_EQ(b.v, 6);
    // Blue 255 → 0 at t = 0.5: 255 + truncate(−127.5) = 128.
    EXPECT_EQ(b.color, 0xFF000080u);
    EXPECT_FLOAT_EQ(a.x, 10);
}

TEST(PrimitiveClipTest, LineEndsAndVisibility)
{
    struct Case {
        TriVertex a, b;
        int result;
    };
    // The result is a set of flags, so a line crossing the whole clip reports both ends moved. A
    // line can be invisible even when its two ends lie beyond different edges.
    const Case cases[] = {
        { V(10, 10), V(50, 50), Fw::ClipLineUnmoved },
        { V(60, 10), V(10, 50), Fw::ClipLineUnmoved }, // on the right edge: inside
        { V(-10, 10), V(50, 10), Fw::ClipLineFirstMoved },
        { V(-10, -10), V(70, 110), Fw::ClipLineFirstMoved | Fw::ClipLineSecondMoved },
        { V(70, 10), V(80, 50), Fw::ClipLineInvisible },
        { V(-10, 5), V(5, -10), Fw::ClipLineInvisible }, // passes the corner outside
    };
    for (const Case& c : cases) {
        Clipper clipper(0, 0, 60, 100);
        TriVertex a = c.a;
        TriVertex b = c.b;
        EXPECT_EQ(Fw::ClipLine(clipper, a, b), c.result) << c.a.x << "," << c.a.y;
    }
}

TEST(PrimitiveClipTest, PolygonResults)
{
    std::vector<TriVertex> scratch;
    std::vector<TriVertex> inside = Quad(10, 10, 20, 20);
    Clipper c1(0, 0, 100, 100);
    // 0 means untouched, -1 nothing left, and 1 that the polygon was replaced by its cut form.
    EXPECT_EQ(Fw::ClipPolygon(c1, inside, scratch), 0);
    EXPECT_EQ(inside.size(), 4u);

    std::vector<TriVertex> outside = Quad(200, 10, 20, 20);
    Clipper c2(0, 0, 100, 100);
    EXPECT_EQ(Fw::ClipPolygon(c2, outside, scratch), -1);

    std::vector<TriVertex> side = Quad(80, 10, 40, 20);
    Clipper c3(0, 0, 100, 100);
    EXPECT_EQ(Fw::ClipPolygon(c3, side, scratch), 1);
    // Two corners beyond x = 100 go and two crossings come, so the count stays 4.
    ASSERT_EQ(side.size(), 4u);
    for (const TriVertex& v : side)
        EXPECT_LE(v.x, 100);

    std::vector<TriVertex> corner = Quad(80, 80, 40, 40);
    Clipper c4(0, 0, 100, 100);
    EXPECT_EQ(Fw::ClipPolygon(c4, corner, scratch), 1);
    EXPECT_EQ(corner.size(), 4u);
    std::vector<TriVertex> diamond = { V(50, -20), V(-20, 50), V(50, 120), V(120, 50) };
    Clipper c5(0, 0, 100, 100);
    EXPECT_EQ(Fw::ClipPolygon(c5, diamond, scratch), 1);
    // Each tip reaches 20 past one edge and is replaced by two crossings: 4 * 2 = 8.
    EXPECT_EQ(diamond.size(), 8u);
}

TEST(PrimitiveClipTest, SplitKeepsEachSideWithTheCrossingInBoth)
{
    const std::vector<TriVertex> square = { V(0, 0, 0, 0), V(0, 1, 0, 1), V(2, 1, 2, 1), V(2, 0, 2, 0) };
    std::vector<TriVertex> below, above;
    Fw::SplitPolygonAtU(1, square, below, above);
    // Each half has two corners of the square plus the two crossings at u = 1.
    ASSERT_EQ(below.size(), 4u);
    ASSERT_EQ(above.size(), 4u);
    for (const TriVertex& v : below)
        EXPECT_LE(v.u, 1);
    for (const TriVertex& v : above)
        EXPECT_GE(v.u, 1);
    // The v values end at 1, so the whole square lies below 5, and what the first split left in
    // above has to be cleared.
    Fw::SplitPolygonAtV(5, square, below, above);
    EXPECT_EQ(below.size(), 4u);
    EXPECT_TRUE(above.empty());
}

TEST(PrimitiveClipTest, ProjectiveVerticesCarryRhwAndInterpolateInPerspective)
{
    // w = 1 + x: the vertex at x = 1 lies twice as far away as the one at x = 0.
    Transform2D t;
    t.kind = Transform2D::KindProjective;
    t.p0 = 1;
    const TriVertex source[2] = { V(0, 0, 0, 0, 0xFF000000u), V(1, 0, 100, 0, 0xFF0000FFu) };
    TriVertex mapped[2];
    Fw::TransformVertices(2, source, mapped, t, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(mapped[0].rhw, 1);
    // At x = 1, w = 1 + 1 = 2, so rhw is 1 / 2 and x lands at 1 / 2.
    EXPECT_FLOAT_EQ(mapped[1].rhw, 0.5f);
    EXPECT_FLOAT_EQ(mapped[1].x, 0.5f);

    // Halfway along the screen, a third of the way along the texture and the colour.
    const TriVertex middle = Fw::LerpVertex(mapped[0], mapped[1], 0.5f);
    EXPECT_FLOAT_EQ(middle.x, 0.25f);
    EXPECT_FLOAT_EQ(middle.rhw, 0.75f);
    // u is interpolated as u * rhw and divided by the new rhw: (0 + 50) / 2 / 0.75 = 33.3. Blue
    // goes the same way, 255 / 3 = 85.
    EXPECT_NEAR(middle.u, 100.0f / 3, 1e-3);
    EXPECT_EQ(middle.color & 0xFF, 85u);

    // A split at u = 50 puts the crossing where the texture reaches 50: two thirds of the screen
    // way (x = 1/3), not halfway.
    const std::vector<TriVertex> edge = { mapped[0], mapped[1], mapped[1] };
    std::vector<TriVertex> below, above;
    Fw::SplitPolygonAtU(50, edge, below, above);
    ASSERT_FALSE(below.empty());
    const TriVertex& crossing = below.back();
    EXPECT_NEAR(crossing.u, 50, 1e-3);
    EXPECT_NEAR(crossing.x, 1.0f / 3, 1e-4);

    // Equal rhw keeps the plain linear form.
    const TriVertex plain = Fw::LerpVertex(V(0, 0, 0), V(2, 0, 10), 0.25f);
    EXPECT_FLOAT_EQ(plain.u, 2.5f);
    EXPECT_FLOAT_EQ(plain.rhw, 1);
}

class PrimitiveClipDrawTest : public testing::Test {
protected:
    // Has to run before Renderer() or Draws(), as there is no display until then. It leaves a
    // frame open to draw in; the configuration lets a test limit the device, such as its texture
    // size.
    void Begin(const Plat::RecordingDevice::Config& config = {})
    {
        display = std::make_unique<RecordingDisplay>(config);
        ASSERT_EQ(display->Init(), Fw::ResultOk);
        ASSERT_TRUE(Renderer().BeginFrame(nullptr, 0xFF000000));
    }

    Fw::D3DInterface& Renderer() { return display->Renderer(); }
    const std::vector<Plat::RecordingDevice::DrawCall>& Draws() { return display->Device().draws; }

    std::unique_ptr<RecordingDisplay> display;
};

TEST_F(PrimitiveClipDrawTest, QuadsInsideStayOutsideGoAndCutCornersBecomeFansInOrder)
{
    Begin();
    Renderer().PushClip({ 0, 0, 100, 100 }, 0, 0);
    std::vector<TriVertex> quads;
    for (const auto& q :
        { Quad(10, 10, 20, 20), Quad(200, 10, 20, 20), Quad(80, 80, 40, 30), Quad(40, 10, 20, 20) })
        quads.insert(quads.end(), q.begin(), q.end());
    // A quad whose corner reaches over one edge loses the corner and gets five vertices.
    quads[8] = V(90, 30);
    quads[9] = V(70, 50);
    quads[10] = V(90, 70);
    quads[11] = V(110, 50);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, int(quads.size()), quads.data(), nullptr, 0);
    Renderer().EndFrame();

    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<DeviceVertex> strip = Draws()[0].vertices;
    // The first and last quads keep 4 vertices, the second is dropped, and the third has its
    // corner at x = 110 replaced by two crossings.
    ASSERT_EQ(strip.size(), 4u + 5u + 4u);
    EXPECT_FLOAT_EQ(strip[0].x, 9.5f);
    for (std::size_t i = 4; i < 9; ++i) {
        EXPECT_LE(strip[i].x, 99.5f);
        EXPECT_LE(strip[i].y, 99.5f);
    }
    // Vertex 9 opens the last quad, at 40 - 0.5, so cut and uncut quads have kept their order.
    EXPECT_FLOAT_EQ(strip[9].x, 39.5f);
}

TEST_F(PrimitiveClipDrawTest, QuadCutByOneEdgeStaysAQuadWithItsTexelsCut)
{
    Begin();
    Fw::ImagePtr image = MakeImage(40, 20, 0xFFFFFFFFu);
    Renderer().PushClip({ 0, 0, 100, 100 }, 0, 0);
    Renderer().BlitImage(image.get(), 80, 10, { 0, 0, 40, 20 });
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    ASSERT_EQ(Draws()[0].vertices.size(), 4u);
    float maxU = 0;
    for (const DeviceVertex& v : Draws()[0].vertices) {
        EXPECT_LE(v.x, 99.5f);
        maxU = std::max(maxU, v.u);
    }
    EXPECT_FLOAT_EQ(maxU, 20.0f / 64.0f); // half the image, in a 64-wide texture
}

TEST_F(PrimitiveClipDrawTest, LineStripStartsAgainAfterLeavingTheClip)
{
    Begin();
    Renderer().PushClip({ 0, 0, 100, 100 }, 0, 0);
    const TriVertex strip[] = { V(10, 10), V(200, 10), V(50, 50), V(60, 60) };
    Renderer().DrawPrimitives(nullptr, Velk::PrimLineStrip, 4, strip, nullptr, 0);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    const auto& draw = Draws()[0];
    // Two strips: (10,10)-(100,10), then (crossing)-(50,50)-(60,60).
    ASSERT_EQ(draw.vertices.size(), 5u);
    // The indices are pairs of line ends: 0-1, 2-3 and 3-4. No pair joins 1 and 2, as that would
    // draw a line along the clip edge.
    EXPECT_EQ(draw.indices, (std::vector<std::uint16_t> { 0, 1, 2, 3, 3, 4 }));
    EXPECT_FLOAT_EQ(draw.vertices[1].x, 99.5f);
    EXPECT_FLOAT_EQ(draw.vertices[2].x, 99.5f);
}

TEST_F(PrimitiveClipDrawTest, QuadOverFourPiecesIsDrawnAsAFanPerPiece)
{
    Plat::RecordingDevice::Config config;
    // At 512 a side, 1024 by 768 needs two columns and two rows of textures, so the quad spans
    // four pieces.
    config.caps.maxTextureWidth = config.caps.maxTextureHeight = 512;
    Begin(config);
    Fw::ImagePtr image = MakeImage(1024, 768, 0xFFFFFFFFu);
    Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 1024, 768 });
    Renderer().EndFrame();
    ASSERT_EQ(image->GetTexturePieceCount(), 4);
    std::set<int> textures;
    double area = 0;
    for (const auto& draw : Draws()) {
        textures.insert(draw.textureId);
        area += ClipStripArea(draw.Sequence());
        for (const DeviceVertex& v : draw.vertices) {
            EXPECT_GE(v.u, -1e-5f);
            EXPECT_LE(v.u, 1 + 1e-5f);
            EXPECT_LE(v.v, 1 + 1e-5f);
        }
    }
    EXPECT_EQ(textures.size(), 4u);
    // A gap between pieces would make the sum smaller and an overlap larger.
    EXPECT_NEAR(area, 1024.0 * 768.0, 1.0);
}

TEST_F(PrimitiveClipDrawTest, LargeFanIsDrawnInChunksThatShareTheirEdges)
{
    Begin();
    std::vector<TriVertex> fan;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000;
        fan.push_back(V(500 + 300 * float(std::cos(a)), 380 + 300 * float(std::sin(a))));
    }
    Renderer().DrawPrimitives(nullptr, Velk::PrimTriangleFan, 1000, fan.data(), nullptr, 0);
    Renderer().EndFrame();
    int triangles = 0;
    double area = 0;
    for (const auto& draw : Draws()) {
        const auto sequence = draw.Sequence();
        area += ClipStripArea(sequence);
        for (std::size_t i = 2; i < sequence.size(); ++i) {
            const DeviceVertex &a = sequence[i - 2], &b = sequence[i - 1], &c = sequence[i];
            // Triangles without area, such as joins, are left out by the threshold. A fan of 1000
            // vertices has 1000 - 2 = 998 triangles, and a chunk that did not repeat the last edge
            // of the one before would lose one.
            triangles += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) > 1e-9;
        }
    }
    EXPECT_EQ(triangles, 998);
    double expected = 0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        const TriVertex& a = fan[i];
        const TriVertex& b = fan[(i + 1) % fan.size()];
        // Shoelace sum over the outline; the modulo joins the last vertex to the first.
        expected += double(a.x) * b.y - double(b.x) * a.y;
    }
    EXPECT_NEAR(area, std::fabs(expected) / 2, 1.0);
}

TEST_F(PrimitiveClipDrawTest, TransformAndDrawingColourApply)
{
    Begin();
    Renderer().PushTransform(Transform2D::Translation(100, 50));
    Renderer().mDrawState.color = Tesk::Color(10, 20, 30, 40);
    const TriVertex line[2] = { V(0, 0, 0, 0, 0), V(10, 0, 0, 0, 0xFF123456u) };
    Renderer().DrawPrimitives(nullptr, Velk::PrimLineList, 2, line, nullptr, 0);
    Renderer().EndFrame();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].x, 99.5f);
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].y, 49.5f);
    // A vertex colour of 0 takes the drawing colour, while the second vertex keeps its own.
    EXPECT_EQ(Draws()[0].vertices[0].color, 0x280A141Eu);
    EXPECT_EQ(Draws()[0].vertices[1].color, 0xFF123456u);
}

TEST_F(PrimitiveClipDrawTest, BadDrawsQueueNothing)
{
    Begin();
    const TriVertex quad[4] = { V(0, 0), V(0, 10), V(10, 10), V(10, 0) };
    Fw::ImagePtr empty(new Fw::DDImage);
    // The calls are refused in turn for the kind 3, too few vertices for a quad, no vertices, a
    // null vertex array, a null index array, an image with nothing in it, and a null image with a
    // source of no width.
    Renderer().DrawPrimitives(nullptr, 3, 4, quad, nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 1, quad, nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 0, quad, nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, nullptr, nullptr, 0);
    Renderer().DrawPrimitives(nullptr, Velk::PrimIndexedTriangleStrip, 4, quad, nullptr, 4);
    Renderer().DrawPrimitives(empty.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
    Renderer().BlitImage(nullptr, 0, 0, { 0, 0, 0, 5 });
    EXPECT_EQ(Renderer().GetQueuedVertices(), 0);
    Renderer().EndFrame();
    EXPECT_TRUE(Draws().empty());

    // Outside a frame nothing is queued either.
    Renderer().DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quad, nullptr, 0);
    EXPECT_EQ(Renderer().GetQueuedVertices(), 0);
}

TEST_F(PrimitiveClipDrawTest, ImagesOwnDrawModeHoldsForItsDrawOnly)
{
    Begin();
    Fw::ImagePtr image = MakeImage(8, 8, 0xFFFFFFFFu);
    image->mDrawMode = Fw::Image::DrawModeAdd;
    Renderer().BlitImage(image.get(), 0, 0, { 0, 0, 8, 8 });
    EXPECT_EQ(Renderer().mDrawState.drawMode, 0);
    // The mode goes into the record's key when the draw is queued, so the draw state can already
    // be back at 0. The key is read while the frame is open and the record still queued.
    EXPECT_EQ(Fw::BatchKeyDrawMode(Renderer().GetQueuedRecord(0).key), 1);
}

} // namespace
