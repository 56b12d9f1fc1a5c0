/*
 * Drives Graphics contexts against a recording renderer and checks what reaches it: primitive
 * kinds, vertex places, colour, draw mode and clip. A context pushes its clip at its first visible
 * draw, after its parent's. Changing the clip or the origin, or destroying the context, pops that
 * level again, so the tests watch GetClipTop, where -1 means nothing is pushed. The renderer's own
 * colour and mode are replaced for a single call and put back, also when the call throws.
 */
#include "velk/framework/render/Graphics.h"

#include "platform/fake/FakeClock.h"
#include "support/RecordingRender.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <stdexcept>

using Fw::TPoint;
using Fw::TRect;
using TestSupport::RecordingRender;

namespace {

const TRect<int> kScreen(0, 0, 1024, 768);

boost::intrusive_ptr<Fw::MemoryImage> MakeGraphicsImage(int w, int h)
{
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->Create(w, h);
    return image;
}

void ExpectTarget(const RecordingRender::Call& call, std::size_t i, float x, float y)
{
    const Transform2D::Point p = call.Target(i);
    EXPECT_FLOAT_EQ(p.x, x) << "vertex " << i;
    EXPECT_FLOAT_EQ(p.y, y) << "vertex " << i;
}

class GraphicsTest : public ::testing::Test {
protected:
    RecordingRender render { kScreen };
};

} // namespace

TEST_F(GraphicsTest, RootContextStartsFromTheRenderersTarget)
{
    // None of these values may leak into the new context, which starts white in mode 0; they are
    // just remembered as the state at creation.
    render.mDrawState = { Tesk::Color(9, 9, 9, 9), 3, false };
    Graphics g(&render);
    EXPECT_EQ(g.GetClip(), kScreen);
    EXPECT_EQ(g.GetColor(), Tesk::Color::White);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetParent(), nullptr);
    EXPECT_EQ(g.GetStateAtCreation(), render.mDrawState);
    EXPECT_FALSE(g.IsClipPushed());
    EXPECT_EQ(render.GetClipTop(), -1);
}

TEST_F(GraphicsTest, ShapesSendTheirPrimitivesInTheContextsColourAndMode)
{
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        int kind;
        std::vector<std::pair<float, float>> corners;
    };
    // FillRect and DrawRect take a size, so x runs to 1 + 10 = 11 and y to 2 + 20 = 22. The
    // outline repeats its first corner to close the strip, hence five points, while DrawLine takes
    // two end points.
    const Case cases[] = {
        { "FillRect", [](Graphics& g) { g.FillRect(1, 2, 10, 20); }, Velk::PrimQuadList,
            { { 1, 2 }, { 1, 22 }, { 11, 22 }, { 11, 2 } } },
        { "FillRect rect", [](Graphics& g) { g.FillRect(TRect<int>(1, 2, 10, 20)); }, Velk::PrimQuadList,
            { { 1, 2 }, { 1, 22 }, { 11, 22 }, { 11, 2 } } },
        { "DrawRect", [](Graphics& g) { g.DrawRect(1, 2, 10, 20); }, Velk::PrimLineStrip,
            { { 1, 2 }, { 11, 2 }, { 11, 22 }, { 1, 22 }, { 1, 2 } } },
        { "DrawLine", [](Graphics& g) { g.DrawLine(1, 2, 30, 40); }, Velk::PrimLineList,
            { { 1, 2 }, { 30, 40 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render.calls.clear();
        // The cases share the fixture's renderer, so its state starts afresh here, with a colour
        // and mode unlike the context's to show whose reach the draw.
        render.mDrawState = { Tesk::Color(5, 5, 5, 5), 0, true };
        {
            Graphics g(&render);
            g.SetColor(Tesk::Color(10, 20, 30, 40));
            g.SetDrawMode(1);
            c.draw(g);
            EXPECT_TRUE(g.IsClipPushed());
            // The renderer's colour and mode are put back after the call.
            EXPECT_EQ(render.mDrawState.color, Tesk::Color(5, 5, 5, 5));
            EXPECT_EQ(render.mDrawState.drawMode, 0);
        }
        EXPECT_EQ(render.GetClipTop(), -1);
        ASSERT_EQ(render.calls.size(), 1u);
        const RecordingRender::Call& call = render.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.image, nullptr);
        EXPECT_EQ(call.state.color, Tesk::Color(10, 20, 30, 40));
        EXPECT_EQ(call.state.drawMode, 1);
        EXPECT_EQ(call.clip, (RecordingRender::Clip { 0, 1024, 0, 768 }));
        ASSERT_EQ(call.vertices.size(), c.corners.size());
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            ExpectTarget(call, i, c.corners[i].first, c.corners[i].second);
            // A vertex colour of 0 leaves the choice to the draw state, so Color(i) yields (10,
            // 20, 30, 40) packed with alpha on top: 0x28, 0x0A, 0x14, 0x1E.
            EXPECT_EQ(call.vertices[i].color, 0u);
            EXPECT_EQ(call.vertices[i].u, 0.0f);
            EXPECT_EQ(call.Color(i), 0x280A141Eu);
        }
    }
}

TEST_F(GraphicsTest, TransparentColourDrawsNothingAndPushesNoClip)
{
    Graphics g(&render);
    // Alpha 0 alone makes a draw invisible, whatever the other channels hold, and the calls return
    // before the clip is pushed.
    g.SetColor(Tesk::Color(255, 255, 255, 0));
    g.FillRect(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 10);
    g.DrawLine(0, 0, 10, 10);
    EXPECT_TRUE(render.calls.empty());
    EXPECT_FALSE(g.IsClipPushed());
    EXPECT_EQ(render.GetClipTop(), -1);
}

TEST_F(GraphicsTest, ClipRectStartsAgainFromTheInitialClip)
{
    Graphics g(&render);
    g.ClipRect({ 100, 100, 200, 200 });
    EXPECT_EQ(g.GetClip(), TRect<int>(100, 100, 200, 200));
    // Cut with the previous clip, 100 to 300, nothing would be left. Cut with the screen it keeps
    // 1024 - 900 = 124 by 768 - 700 = 68.
    g.ClipRect({ 900, 700, 500, 500 });
    EXPECT_EQ(g.GetClip(), TRect<int>(900, 700, 124, 68));
    g.ClipRect({ 2000, 0, 10, 10 });
    EXPECT_EQ(g.GetClip(), TRect<int>());
    g.ClipRect({ -5, -5, 0, 100 });
    EXPECT_EQ(g.GetClip(), TRect<int>());
}

TEST_F(GraphicsTest, ClipRectAndSetOriginPopAPushedClip)
{
    Graphics g(&render);
    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(render.GetClipTop(), 0);
    g.ClipRect({ 10, 10, 50, 50 });
    EXPECT_FALSE(g.IsClipPushed());
    EXPECT_EQ(render.GetClipTop(), -1);

    g.FillRect(0, 0, 1, 1);
    EXPECT_EQ(g.SetOrigin({ 30, 40 }), TPoint<int>(0, 0));
    EXPECT_EQ(render.GetClipTop(), -1);
    g.FillRect(0, 0, 1, 1);
    ASSERT_EQ(render.calls.size(), 3u);
    ExpectTarget(render.calls[2], 0, 30, 40);
    // The clip was set before the origin moved and stays put on the target, from 10 to 10 + 50 =
    // 60 on both axes, though the rectangle is now drawn at (30, 40).
    EXPECT_EQ(render.calls[2].clip, (RecordingRender::Clip { 10, 60, 10, 60 }));
    EXPECT_EQ(g.SetOrigin({ 1, 2 }), TPoint<int>(30, 40)); // absolute, not added
}

TEST_F(GraphicsTest, ChildDrawsAtTheParentsPlaceInsideTheParentsClip)
{
    Graphics parent(&render);
    parent.SetOrigin({ 100, 50 });
    parent.SetColor(Tesk::Color(1, 2, 3, 4));
    parent.SetDrawMode(1);
    {
        Graphics child(parent);
        EXPECT_EQ(parent.GetChildCount(), 1);
        EXPECT_EQ(child.GetParent(), &parent);
        // The child's zero point lies at the parent's origin, so the screen's corner is (-100,
        // -50) in its coordinates, with the size unchanged.
        EXPECT_EQ(child.GetClip(), TRect<int>(-100, -50, 1024, 768));
        EXPECT_EQ(child.GetTranslation(), TPoint<int>(0, 0));
        EXPECT_EQ(child.GetColor(), Tesk::Color(1, 2, 3, 4));
        EXPECT_EQ(child.GetDrawMode(), 1);

        child.FillRect(0, 0, 10, 10);
        EXPECT_TRUE(parent.IsClipPushed()); // pushed first, outermost
        // Index 0 is the parent's level and index 1 the child's.
        EXPECT_EQ(render.GetClipTop(), 1);
        ASSERT_EQ(render.calls.size(), 1u);
        ExpectTarget(render.calls[0], 0, 100, 50);
        EXPECT_EQ(render.calls[0].clip, (RecordingRender::Clip { 0, 1024, 0, 768 }));

        {
            Graphics grandchild(child);
            grandchild.ClipRect({ 10, 10, 2000, 2000 });
            grandchild.FillRect(0, 0, 1, 1);
            EXPECT_EQ(render.GetClipTop(), 2);
            // The requested clip is cut in child coordinates at -100 + 1024 = 924 and -50 + 768 =
            // 718; adding the origin (100, 50) gives 110 to 1024 and 60 to 768.
            EXPECT_EQ(render.calls[1].clip, (RecordingRender::Clip { 110, 1024, 60, 768 }));
        }
        EXPECT_EQ(render.GetClipTop(), 1);
    }
    EXPECT_EQ(parent.GetChildCount(), 0);
    EXPECT_EQ(render.GetClipTop(), 0);
}

TEST_F(GraphicsTest, ImagePartIsDrawnOnlyInsideTheImage)
{
    auto image = MakeGraphicsImage(16, 8);
    Graphics g(&render);
    g.DrawImagePart(image.get(), 0, 0, { 1, 0, 16, 8 }); // one pixel too wide
    g.DrawImagePart(image.get(), 0, 0, { 0, 1, 16, 8 });
    EXPECT_TRUE(render.calls.empty());

    g.DrawImagePart(image.get(), 20, 30, { 0, 0, 5, 3 }, true); // halves rounded toward zero
    ASSERT_EQ(render.calls.size(), 1u);
    // 5 / 2 = 2 and 3 / 2 = 1, so the first corner is (20 - 2, 30 - 1) and the opposite one (18 +
    // 5, 29 + 3).
    ExpectTarget(render.calls[0], 0, 18, 29);
    ExpectTarget(render.calls[0], 2, 23, 32);
    EXPECT_EQ(render.calls[0].image, image.get());
}

TEST_F(GraphicsTest, FloatPositionsKeepTheirFraction)
{
    auto image = MakeGraphicsImage(5, 3);
    Graphics g(&render);
    g.SetOrigin({ 100, 0 });
    g.DrawImageF(image.get(), 10.25f, 20.5f, true);
    ASSERT_EQ(render.calls.size(), 1u);
    // Centring still takes off whole pixels, 2 and 1, so the fraction comes from the position: 100
    // + 10.25 - 2 = 108.25 and 20.5 - 1 = 19.5.
    ExpectTarget(render.calls[0], 0, 108.25f, 19.5f);
    ExpectTarget(render.calls[0], 2, 113.25f, 22.5f);
}

TEST_F(GraphicsTest, ImagesDrawTheirCurrentAnimationCel)
{
    Plat::FakeClock clock(5000);
    auto image = MakeGraphicsImage(40, 10);
    image->mCols = 4;
    image->SetAnim(Fw::Image::Anim::Create({ Fw::Image::AnimInfo::Loop, 100 }));
    Graphics g(&render);
    g.DrawImage(image.get(), 0, 0); // starts the animation: cel 0
    clock.Advance(250);
    g.DrawImage(image.get(), 0, 0);
    g.DrawImageStretched(image.get(), 50, 60, 20, 30);
    ASSERT_EQ(render.calls.size(), 3u);
    EXPECT_FLOAT_EQ(render.calls[0].vertices[0].u, 0);
    // Four columns in 40 texels make a cel 10 wide, so u from 20 to 30 is the cel with index 2.
    EXPECT_FLOAT_EQ(render.calls[1].vertices[0].u, 20);
    EXPECT_FLOAT_EQ(render.calls[1].vertices[2].u, 30);
    const RecordingRender::Call& stretched = render.calls[2];
    EXPECT_FLOAT_EQ(stretched.vertices[0].u, 20);
    ExpectTarget(stretched, 0, 50, 60);
    ExpectTarget(stretched, 2, 70, 90);
}

TEST_F(GraphicsTest, ImageWithTransformIsPoppedAfterwards)
{
    auto image = MakeGraphicsImage(4, 4);
    Graphics g(&render);
    g.DrawImageWithTransform(image.get(), Transform2D::Scale(10, 10, 0, 2, 2), nullptr, true);
    ASSERT_EQ(render.calls.size(), 1u);
    // Centred, the 4 by 4 image spans -2 to 2; doubled and moved to (10, 10) it spans 6 to 14.
    ExpectTarget(render.calls[0], 0, 6, 6);
    ExpectTarget(render.calls[0], 2, 14, 14);
    EXPECT_EQ(render.GetTransformTop(), 0); // the context's clip level only
}

namespace {

// Fails inside the draw itself, after the context has put its colour and mode into the renderer,
// which is when a missed restore would show.
class ThrowingRender : public RecordingRender {
public:
    using RecordingRender::RecordingRender;
    void DrawPrimitives(Fw::Image*, int, int, const Velk::TriVertex*, const std::uint16_t*, int) override
    {
        throw std::runtime_error("device lost");
    }
};

} // namespace

TEST(GraphicsThrowTest, RendererStateIsRestoredWhenTheOperationThrows)
{
    ThrowingRender render(kScreen);
    render.mDrawState.color = Tesk::Color(7, 7, 7, 7);
    render.mDrawState.drawMode = 2;
    Graphics g(&render);
    // The colour has to be visible: with alpha 0 FillRect would return early and nothing would
    // throw.
    g.SetColor(Tesk::Color::Black);
    EXPECT_THROW(g.FillRect(0, 0, 1, 1), std::runtime_error);
    EXPECT_EQ(render.mDrawState.color, Tesk::Color(7, 7, 7, 7));
    EXPECT_EQ(render.mDrawState.drawMode, 2);
}
