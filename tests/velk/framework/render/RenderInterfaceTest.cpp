/*
 * Checks colour packing, the frame life cycle and the geometry of the image drawing calls. Each
 * renderer test makes its own RecordingRender, whose list of calls keeps the image, the vertices
 * and the transform of a draw, so results are read back from there rather than from pixels.
 * ExpectVertex compares a vertex as it was built, while ExpectRenderTarget looks at where it lands
 * on the target. Both depend on the quad's vertex order: 0 top-left, 1 bottom-left, 2
 * bottom-right, 3 top-right.
 */
#include "velk/framework/render/RenderInterface.h"

#include "support/RecordingRender.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <numbers>

using Fw::TRect;
using TestSupport::RecordingRender;
using Velk::TriVertex;

namespace {

// The caller must hold the returned pointer for as long as it uses the raw pointer from get(),
// because the intrusive_ptr is what keeps the image alive.
boost::intrusive_ptr<Fw::MemoryImage> MakeRenderImage(int w, int h)
{
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->Create(w, h);
    return image;
}

void ExpectVertex(const TriVertex& v, float x, float y, float u, float vv, std::uint32_t color)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, vv);
    EXPECT_EQ(v.color, color);
}

void ExpectRenderTarget(const RecordingRender::Call& call, std::size_t i, float x, float y)
{
    const Transform2D::Point p = call.Target(i);
    // The tolerance absorbs float rounding from the transform, such as the sine and cosine of a
    // quarter turn.
    EXPECT_NEAR(p.x, x, 1e-4) << "vertex " << i;
    EXPECT_NEAR(p.y, y, 1e-4) << "vertex " << i;
}

} // namespace

TEST(RenderInterfaceTest, PackColorClampsEachChannel)
{
    EXPECT_EQ(Velk::PackColor(Tesk::Color(0x12, 0x34, 0x56, 0x78)), 0x78123456u);
    // Out-of-range channels are clamped, not wrapped: red 300 becomes FF, green -4 becomes 00 and
    // alpha 1000 becomes FF. Alpha takes the top byte.
    EXPECT_EQ(Velk::PackColor(Tesk::Color(300, -4, 255, 1000)), 0xFFFF00FFu);
}

TEST(RenderInterfaceTest, FrameStartResetsTheStateAndEndFrameRunsOnce)
{
    RecordingRender render;
    auto target = MakeRenderImage(4, 4);
    // A state left over from before the frame, which BeginFrame must replace with the default one.
    render.mDrawState = { Tesk::Color(1, 2, 3, 4), 5, false };
    EXPECT_TRUE(render.BeginFrame(target.get(), 0xFF000000));
    EXPECT_TRUE(render.IsInFrame());
    EXPECT_EQ(render.GetRenderTarget(), target.get());
    EXPECT_EQ(render.mDrawState, Velk::DrawState());
    // This clip and the transform after it are left unpopped, so the -1 depths below show that
    // EndFrame empties both stacks itself.
    render.PushClipAt({ 0, 0, 4, 4 });
    render.PushTransform(Transform2D::Translation(1, 1));

    render.EndFrame();
    EXPECT_EQ(render.cursorOverlays, 1);
    EXPECT_EQ(render.finishedTargets, 1);
    EXPECT_FALSE(render.IsInFrame());
    EXPECT_EQ(render.GetRenderTarget(), nullptr);
    EXPECT_EQ(render.GetTransformTop(), -1);
    EXPECT_EQ(render.GetClipTop(), -1);

    render.EndFrame(); // outside a frame: nothing
    EXPECT_EQ(render.cursorOverlays, 1);
    EXPECT_EQ(render.finishedTargets, 1);
}

TEST(RenderInterfaceTest, BaseOperationsOfAPlainRenderer)
{
    RecordingRender render;
    Fw::MemoryImage memory;
    EXPECT_EQ(render.Init(nullptr, true), 1);
    EXPECT_FALSE(render.ReadBackImage(memory));
    // With no frame begun there is no target, and the reported rectangle has width and height -1.
    EXPECT_EQ(render.GetTargetRect(), TRect<int>(0, 0, -1, -1));
}

TEST(RenderInterfaceTest, QuadVerticesInFanOrder)
{
    struct Case {
        bool centred;
        float x0, y0;
    };
    // When centred, the position is the middle of the 5 × 3 quad, so half the size is taken off:
    // the corner moves from (10, 20) to (7.5, 18.5).
    const Case cases[] = { { false, 10, 20 }, { true, 10 - 2.5f, 20 - 1.5f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centred);
        RecordingRender render;
        render.mDrawState.color = Tesk::Color(0x11, 0x22, 0x33, 0x44);
        const float position[2] = { 10, 20 };
        TriVertex quad[4];
        render.BuildQuadVertices({ 7, 8, 5, 3 }, quad, c.centred, position);
        // Texture coordinates are source pixels, not fractions of the image: u runs from 7 to 7 +
        // 5 = 12 and v from 8 to 8 + 3 = 11.
        ExpectVertex(quad[0], c.x0, c.y0, 7, 8, 0x44112233);
        ExpectVertex(quad[1], c.x0, c.y0 + 3, 7, 11, 0x44112233);
        ExpectVertex(quad[2], c.x0 + 5, c.y0 + 3, 12, 11, 0x44112233);
        ExpectVertex(quad[3], c.x0 + 5, c.y0, 12, 8, 0x44112233);
    }
}

TEST(RenderInterfaceTest, BlitImageDrawsOneQuadUnlessTheSourceIsEmpty)
{
    RecordingRender render;
    auto image = MakeRenderImage(8, 8);
    // A zero width and a negative height both count as empty, so neither call may record a draw.
    render.BlitImage(image.get(), 3, 4, { 0, 0, 0, 5 });
    render.BlitImage(image.get(), 3, 4, { 0, 0, 5, -1 });
    EXPECT_TRUE(render.calls.empty());

    render.BlitImage(image.get(), 3, 4, { 1, 2, 3, 2 });
    ASSERT_EQ(render.calls.size(), 1u);
    const RecordingRender::Call& call = render.calls[0];
    EXPECT_EQ(call.image, image.get());
    EXPECT_EQ(call.kind, Velk::PrimQuadList);
    ASSERT_EQ(call.vertices.size(), 4u);
    ExpectVertex(call.vertices[0], 3, 4, 1, 2, 0xFFFFFFFF);
    // The bottom-right corner: position (3 + 3, 4 + 2) and texture (1 + 3, 2 + 2).
    ExpectVertex(call.vertices[2], 6, 6, 4, 4, 0xFFFFFFFF);
}

TEST(RenderInterfaceTest, TransformedDrawPlacesTheImageAtTheOrigin)
{
    RecordingRender render;
    auto image = MakeRenderImage(6, 4);
    render.PushTransform(Transform2D::Translation(100, 200));
    // A null source rectangle means the whole 6 × 4 image. Centred on the origin it spans (-3, -2)
    // to (3, 2), which the translation moves to (97, 198) and (103, 202).
    render.DrawImageTransformed(image.get(), nullptr, true);
    ASSERT_EQ(render.calls.size(), 1u);
    ExpectRenderTarget(render.calls[0], 0, 97, 198);
    ExpectRenderTarget(render.calls[0], 2, 103, 202);
    EXPECT_FLOAT_EQ(render.calls[0].vertices[2].u, 6);

    // An empty source and a null image are both skipped, so the call count stays at 1.
    const TRect<int> empty(0, 0, 6, 0);
    render.DrawImageTransformed(image.get(), &empty, false);
    render.DrawImageTransformed(nullptr, nullptr, false);
    EXPECT_EQ(render.calls.size(), 1u);
}

TEST(RenderInterfaceTest, ScaledDrawMapsTheSourceOntoTheDestination)
{
    RecordingRender render;
    auto image = MakeRenderImage(10, 10);
    const float position[2] = { 5, 7 };
    const TRect<int> source(2, 2, 4, 2);
    const TRect<int> destination(100, 50, 8, 6);
    // The factors are 8 / 4 = 2 across and 6 / 2 = 3 down. The destination's corner is added to
    // the position, 100 + 5 and 50 + 7, and the far corner lies 8 × 6 further on, while the
    // texture still ends at source pixel (6, 4).
    render.DrawImageScaled(image.get(), position, &source, false, &destination);
    ASSERT_EQ(render.calls.size(), 1u);
    const RecordingRender::Call& call = render.calls[0];
    ExpectRenderTarget(call, 0, 105, 57);
    ExpectRenderTarget(call, 2, 113, 63);
    EXPECT_FLOAT_EQ(call.vertices[2].u, 6);
    EXPECT_FLOAT_EQ(call.vertices[2].v, 4);
    EXPECT_EQ(call.transform.kind, Transform2D::KindScale);
    EXPECT_EQ(render.GetTransformTop(), -1); // popped again

    // Without a destination the source keeps its size at the position: an exact factor of 1.
    render.DrawImageScaled(image.get(), position, nullptr, false, nullptr);
    ASSERT_EQ(render.calls.size(), 2u);
    // Compared exactly, since a factor that is merely close to 1 would not keep the source at its
    // size.
    EXPECT_EQ(render.calls[1].transform.m00, 1.0f);
    ExpectRenderTarget(render.calls[1], 2, 15, 17);
}

TEST(RenderInterfaceTest, RotatedDrawTurnsClockwiseAboutThePivot)
{
    RecordingRender render;
    auto image = MakeRenderImage(4, 2);
    const float position[2] = { 10, 10 };
    render.DrawImageRotated(image.get(), position, std::numbers::pi_v<float> / 2, nullptr, nullptr);
    ASSERT_EQ(render.calls.size(), 1u);
    const RecordingRender::Call& call = render.calls[0];
    // The pivot, the centre (2, 1), lands at (12, 11); the image's x axis turns towards +y.
    ExpectRenderTarget(call, 0, 13, 9); // top-left corner
    // Relative to the pivot this corner is (2, -1). A quarter turn takes (x, y) to (-y, x), here
    // (1, 2), and adding (12, 11) gives (13, 13).
    ExpectRenderTarget(call, 3, 13, 13); // top-right corner
    ExpectRenderTarget(call, 2, 11, 13); // bottom-right corner

    const float pivot[2] = { 0, 0 };
    // With the pivot at the image's own corner and no angle, the 4 × 2 image simply spans from the
    // position to (14, 12).
    render.DrawImageRotated(image.get(), position, 0, nullptr, pivot);
    ExpectRenderTarget(render.calls[1], 0, 10, 10);
    ExpectRenderTarget(render.calls[1], 2, 14, 12);
}
