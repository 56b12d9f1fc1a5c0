/*
 * Renders rectangles, ellipses and texts into a recorder and checks the draw calls that come out.
 * RecordingRender keeps the vertices, state and clip of a call, so a test renders first and then
 * reads the calls in order, with a fill ahead of its outline. BlockFont has fixed metrics, which
 * lets text positions be worked out by hand. The last test collects a tree with DrawSortVisitor
 * instead: Begin sets the starting context, Accept gathers the records and Render draws them.
 */
#include "velk/_tesk/scene/SGxPrimitive.h"

#include "support/CaseName.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/framework/font/Font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Tesk;
using TestSupport::RecordingRender;

// The four floats are the edges expected for a 100 by 50 rectangle placed at the origin with these
// alignment flags.
struct RectCase {
    int flags;
    float left, top, right, bottom;
};

class SGxRectAlignTest : public testing::TestWithParam<RectCase> { };

TEST_P(SGxRectAlignTest, CornersFollowTheAlignment)
{
    const RectCase& c = GetParam();
    SGxRect rect(TVector2<float>(0, 0), TVector2<float>(100, 50), 0xFF112233u, c.flags, 0);
    // The constructor adds FlagClosed to the flags it is given, so the comparison has to include
    // it.
    EXPECT_EQ(rect.flags, c.flags | SGxPrim2d::FlagClosed);
    Velk::TriVertex v[4];
    ASSERT_EQ(rect.BuildVertices(v, 0, 1), 4);
    // The corners run top left, bottom left, bottom right, top right, with y growing downwards.
    const float xs[4] = { c.left, c.left, c.right, c.right };
    const float ys[4] = { c.top, c.bottom, c.bottom, c.top };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
    }
}

// With no flags the rectangle is centred: 100 / 2 gives -50 to 50 across and 50 / 2 gives -25 to
// 25 down. 5 puts the left and top edges at the origin, 10 the right and bottom edges. 15 sets
// both pairs and gives the same corners as 5, so left and top win. 1 aligns the left edge only and
// leaves the height centred.
INSTANTIATE_TEST_SUITE_P(Flags, SGxRectAlignTest,
    testing::Values(RectCase { 0, -50, -25, 50, 25 }, RectCase { 5, 0, 0, 100, 50 },
        RectCase { 10, -100, -50, 0, 0 }, RectCase { 15, 0, 0, 100, 50 }, RectCase { 1, 0, -25, 100, 25 }),
    [](const testing::TestParamInfo<RectCase>& info) {
        return TestSupport::CaseName("flags ", info.param.flags);
    });

TEST(SGxPrimitiveTest, RectangleDrawsFillAndClosedOutline)
{
    RecordingRender render;
    SGxRect rect(10, 20, 30, 40, 0xFF00FF00u, 5, 0x80FF0000u);
    SGxContext context;
    context.transform = Transform2D::Translation(100, 200, 3);
    // An unusual colour, so that the check at the end can tell whether Render put the caller's
    // draw state back.
    render.mDrawState.color = Color(1, 2, 3, 4);
    rect.Render(render, context);
    ASSERT_EQ(render.calls.size(), 2u);
    const auto& fill = render.calls[0];
    EXPECT_EQ(fill.kind, Velk::PrimTriangleFan);
    EXPECT_EQ(fill.image, nullptr);
    EXPECT_EQ(fill.vertices.size(), 5u); // the kept first vertex, then the batch
    // The channels fit a product with the context's 255 divided by 256: 255 x 255 / 256 gives 254,
    // and the outline's alpha 0x80 gives 128 x 255 / 256 = 127.
    EXPECT_EQ(fill.state.color, Color(0, 254, 0, 254));
    // The left edge 10 moves by 100 to 110. Vertex 2 is the bottom right corner, so its y is 20 +
    // 40 + 200 = 260, which shows that 30 and 40 are a size and not a corner.
    EXPECT_FLOAT_EQ(fill.Target(0).x, 110);
    EXPECT_FLOAT_EQ(fill.Target(2).y, 260);
    const auto& outline = render.calls[1];
    EXPECT_EQ(outline.kind, Velk::PrimLineStrip);
    ASSERT_EQ(outline.vertices.size(), 5u); // closed back to the first corner
    EXPECT_FLOAT_EQ(outline.vertices[4].x, outline.vertices[0].x);
    // The vertices carry no colour; it reaches the renderer through the draw state.
    EXPECT_EQ(outline.vertices[0].color, 0u);
    EXPECT_EQ(outline.state.color, Color(254, 0, 0, 127));
    EXPECT_EQ(render.mDrawState.color, Color(1, 2, 3, 4));
    // -1 means an empty stack, so the transform pushed for drawing has been popped again.
    EXPECT_EQ(render.GetTransformTop(), -1);
}

TEST(SGxPrimitiveTest, TransparentPartsAreLeftOut)
{
    struct Case {
        std::uint32_t fill;
        std::uint32_t outline;
        int contextAlpha;
        std::vector<int> kinds;
    };
    // A colour whose top byte, the alpha, is 0 drops its own call and leaves the other one alone.
    // A context alpha of 0 drops both, even with opaque colours.
    const Case cases[] = {
        { 0xFF00FF00u, 0x00FF0000u, 255, { Velk::PrimTriangleFan } },
        { 0x0000FF00u, 0xFFFF0000u, 255, { Velk::PrimLineStrip } },
        { 0x0000FF00u, 0x00FF0000u, 255, {} },
        { 0xFF00FF00u, 0xFFFF0000u, 0, {} },
    };
    for (const Case& c : cases) {
        RecordingRender render;
        SGxRect rect(0, 0, 10, 10, c.fill, 0, c.outline);
        SGxContext context;
        context.color.a = c.contextAlpha;
        rect.Render(render, context);
        std::vector<int> kinds;
        for (const auto& call : render.calls) {
            kinds.push_back(call.kind);
        }
        EXPECT_EQ(kinds, c.kinds) << std::hex << c.fill << " " << c.outline;
    }
}

TEST(SGxPrimitiveTest, EllipseIsDrawnInBatchesOf256)
{
    SGxEllipse ellipse(TVector2<float>(40, 20), 100, 0xFFFFFFFFu, 0xFF0000FFu);
    // The 100 given to the constructor counts the steps of a quarter turn, hence 4 x 100 vertices.
    EXPECT_EQ(ellipse.VertexCount(), 400);
    RecordingRender render;
    ellipse.Render(render, SGxContext {});
    // There are two batches, each with a fill and then an outline. They share vertex 255 so that
    // no gap opens: the first covers 0 to 255, the second 255 to 399, which is 145 vertices. Both
    // fans put the shape's first vertex in front, giving 1 + 256 = 257 and 1 + 145 = 146.
    ASSERT_EQ(render.calls.size(), 4u);
    // Fill fans start at the shape's first vertex; the second batch starts at vertex 255.
    EXPECT_EQ(render.calls[0].vertices.size(), 257u);
    EXPECT_EQ(render.calls[1].vertices.size(), 256u); // outline, not closed yet
    EXPECT_EQ(render.calls[2].vertices.size(), 146u);
    EXPECT_EQ(render.calls[3].vertices.size(), 146u); // 145 and the first vertex again
    EXPECT_FLOAT_EQ(render.calls[2].vertices[0].x, 40);
    EXPECT_FLOAT_EQ(render.calls[2].vertices[0].y, 0);
    Velk::TriVertex v255;
    // Building can start at any index, here 255; v255 has room for a single vertex, so the last
    // argument must be 1.
    ellipse.BuildVertices(&v255, 255, 1);
    EXPECT_NEAR(render.calls[3].vertices[0].x, v255.x, 1e-3);
    EXPECT_NEAR(render.calls[3].vertices[0].y, v255.y, 1e-3);
    EXPECT_NEAR(render.calls[3].vertices[145].x, 40, 1e-3);
    // The recurrence stays on the ellipse: a quarter turn from the start is (0, ry).
    Velk::TriVertex quarter;
    ellipse.BuildVertices(&quarter, 100, 1);
    EXPECT_NEAR(quarter.x, 0, 1e-3);
    EXPECT_NEAR(quarter.y, 20, 1e-3);
}

// A font whose characters are 6 pixels wide and drawn as one quad of its glyph image each.
class BlockFont : public Fw::Font {
public:
    BlockFont()
    {
        mAscent = 8;
        mHeight = 10;
    }
    Fw::FontPtr Duplicate() const override { return new BlockFont(*this); }
    int CharWidthAfter(int, int) override { return 6; }
    // y is the baseline: a quad's top lies mAscent above it. The result is the advance in pixels,
    // 6 for each character, so "abc" returns 18.
    int DrawString(
        Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous) override
    {
        const std::size_t n = Fw::TextLength(text, length);
        for (std::size_t i = 0; i < n; ++i) {
            const float at[2]
                = { static_cast<float>(x) + 6.0f * static_cast<float>(i), static_cast<float>(y - mAscent) };
            Velk::TriVertex quad[4];
            renderer.BuildQuadVertices({ 0, 0, 5, 8 }, quad, false, at);
            renderer.DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quad, nullptr, 0);
        }
        // An empty text leaves *previous as it was.
        if (previous && n > 0) {
            *previous = static_cast<unsigned char>(text[n - 1]);
        }
        return static_cast<int>(n) * 6;
    }
};

TEST(SGxTextTest, DrawsWithTheContextFontColourAndTransform)
{
    boost::intrusive_ptr<BlockFont> font(new BlockFont);
    SGxText text("abc", 5);
    text.color = Color(255, 0, 0, 255);
    SGxContext context;
    context.font = font.get();
    context.transform = Transform2D::Translation(50, 60);
    context.clipRect = { 0, 0, 100, 100 };
    context.color.a = 128;
    RecordingRender render({ 0, 0, 1024, 768 });
    text.Render(render, context);
    ASSERT_EQ(render.calls.size(), 3u);
    EXPECT_EQ(render.calls[0].state.color, Color(254, 0, 0, 127));
    // The second letter is one character width further on: 50 + 6 = 56.
    EXPECT_FLOAT_EQ(render.calls[1].Target(0).x, 56);
    EXPECT_FLOAT_EQ(render.calls[0].Target(0).y, 60); // top-aligned line
    ASSERT_TRUE(render.calls[0].clip);
    EXPECT_EQ(*render.calls[0].clip, (RecordingRender::Clip { 0, 100, 0, 100 }));
    // The clip pushed for the text has been popped again.
    EXPECT_EQ(render.GetClipTop(), -1);

    // Either condition is enough to draw nothing: no characters, or a text colour with alpha 0.
    for (const auto& [value, alpha] : { std::pair<std::string, int> { "", 255 }, { "abc", 0 } }) {
        RecordingRender quiet;
        SGxText other(value, 5);
        other.color.a = alpha;
        quiet.mDrawState.color = Color::White;
        other.Render(quiet, context);
        EXPECT_TRUE(quiet.calls.empty()) << value;
    }
}

TEST(SGxTextTest, CollectedWithTheFontOfItsLink)
{
    boost::intrusive_ptr<BlockFont> font(new BlockFont);
    SGxNodePtr tree(new SGxFont(new SGxText("hi"), font));
    DrawSortVisitor visitor;
    // The starting context sets no font, so the one found in the record must come from the SGxFont
    // link.
    visitor.Begin(0, SGxContext {});
    tree->Accept(visitor);
    ASSERT_EQ(visitor.GetRecords().size(), 1u);
    EXPECT_EQ(visitor.GetRecords()[0].context.font, font.get());
    RecordingRender render({ 0, 0, 1024, 768 });
    visitor.Render(render);
    EXPECT_EQ(render.calls.size(), 2u);
}

} // namespace
