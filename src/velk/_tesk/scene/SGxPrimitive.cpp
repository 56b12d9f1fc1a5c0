/*
 * Draws flat-coloured shapes and text as leaves of a scene tree. Accept passes a node to a
 * visitor, and Render draws it with the transform, colour, clip and font that its context carries.
 * For shapes the base class owns the drawing loop and asks the subclass for outline vertices in
 * batches, so a rectangle or an ellipse supplies geometry only. The shape loop puts the renderer's
 * transform and colour back when it is done.
 */
#include "velk/_tesk/scene/SGxPrimitive.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tesk {

namespace {

// SGxRect::BuildVertices halves these to get the share of the width or height by which the
// rectangle moves back: 0.5 for value 0, none for 1 and 3, all of it for 2.
constexpr float kAlignFactor[4] = { 1, 0, 2, 0 };

} // namespace

void SGxPrim2d::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxPrim2d::Render(Velk::RenderInterface& renderer, const SGxContext& context)
{
    const int n = VertexCount();
    if (n < 2) {
        return;
    }
    const Color fill = MultiplyColor(context.color, Color(fillColor));
    const Color outline = MultiplyColor(context.color, Color(outlineColor));
    const bool drawFill = fill.a > 0;
    const bool drawOutline = outline.a > 0;
    if (!drawFill && !drawOutline) {
        return;
    }
    const Color savedColor = renderer.mDrawState.color;
    renderer.PushTransform(context.transform);
    if (context.ClipPointCount() > 0) {
        ReportContentAssert("theContext.mClipPoly.empty()", &reportedClipPolygon, __FILE__, __LINE__,
            "A primitive under a clip polygon is drawn unclipped");
    }
    // One slot before the batch for the fan's centre and one after it to close the outline.
    Velk::TriVertex buffer[kBatchVertices + 2];
    Velk::TriVertex* batch = buffer + 1;
    Velk::TriVertex first;
    int start = 0;
    for (bool firstBatch = true;; firstBatch = false) {
        const int asked = std::min(n - start, kBatchVertices);
        const int got = std::clamp(BuildVertices(batch, start, asked), 0, kBatchVertices);
        if (firstBatch) {
            first = batch[0];
        }
        // A builder that returns fewer vertices than asked ends the shape early, whatever
        // VertexCount said.
        const bool last = start + got >= n || got < asked;
        if (drawFill) {
            buffer[0] = first;
            renderer.mDrawState.color = fill;
            renderer.DrawPrimitives(nullptr, Velk::PrimTriangleFan, got + 1, buffer, nullptr, 0);
        }
        if (drawOutline) {
            batch[got] = first;
            // Corner colours serve the fill alone: they are cleared once it is drawn, so the
            // outline takes the drawing colour.
            for (int i = 0; i <= got; ++i) {
                batch[i].color = 0;
            }
            renderer.mDrawState.color = outline;
            const bool close = last && (flags & FlagClosed) != 0;
            renderer.DrawPrimitives(nullptr, Velk::PrimLineStrip, close ? got + 1 : got, batch, nullptr, 0);
        }
        // With a single vertex start would not advance and the loop would not end.
        if (last || got < 2) {
            break;
        }
        // Neighbouring batches share one vertex, which joins both fan and line: 600 vertices are
        // built as 0-255, 255-510 and 510-599.
        start += got - 1;
    }
    renderer.PopTransform();
    renderer.mDrawState.color = savedColor;
}

SGxRect::SGxRect(const TVector2<float>& corner1, const TVector2<float>& corner2, std::uint32_t fill,
    int flagBits, std::uint32_t outline)
    : SGxPrim2d(flagBits, fill, outline)
    , x1(corner1.x)
    , y1(corner1.y)
    , x2(corner2.x)
    , y2(corner2.y)
{
}

SGxRect::SGxRect(int x, int y, int w, int h, std::uint32_t fill, int flagBits, std::uint32_t outline)
    : SGxRect(TVector2<float>(static_cast<float>(x), static_cast<float>(y)),
        TVector2<float>(static_cast<float>(x + w), static_cast<float>(y + h)), fill, flagBits, outline)
{
}

int SGxRect::BuildVertices(Velk::TriVertex* out, int, int) const
{
    const float w = x2 - x1;
    const float h = y2 - y1;
    // A rectangle from x 10 to 30 has w = 20: alignment 0 gives ox = -10 and draws it from 0 to
    // 20, alignment 2 gives ox = -20.
    const float ox = -w * (kAlignFactor[flags & 3] * 0.5f);
    const float oy = -h * (kAlignFactor[(flags >> 2) & 3] * 0.5f);
    const float xs[4] = { x1, x1, x2, x2 };
    const float ys[4] = { y1, y2, y2, y1 };
    for (int i = 0; i < 4; ++i) {
        out[i] = Velk::TriVertex { xs[i] + ox, ys[i] + oy, 0, 0, cornerColors[i] };
    }
    return 4;
}

SGxEllipse::SGxEllipse(
    const TVector2<float>& radii, int segmentsPerQuarter, std::uint32_t outline, std::uint32_t fill)
    : SGxPrim2d(0, fill, outline)
    , segments(segmentsPerQuarter)
    , rx(radii.x)
    , ry(radii.y)
{
}

int SGxEllipse::BuildVertices(Velk::TriVertex* out, int first, int count) const
{
    if (count < 1 || segments < 1) {
        return 0;
    }
    const float step = (std::numbers::pi_v<float> / 2) / static_cast<float>(segments);
    const float stepCos = std::cos(step);
    const float stepSin = std::sin(step);
    // Only the first angle of a batch is computed directly; the others follow by turning one step
    // at a time, so rounding errors start afresh with each batch. With 2 segments the step is 45
    // degrees and vertex 2 lies at (0, ry).
    float c = std::cos(static_cast<float>(first) * step);
    float s = std::sin(static_cast<float>(first) * step);
    for (int k = 0; k < count; ++k) {
        out[k] = Velk::TriVertex { rx * c, ry * s, 0, 0, 0 };
        // Kept apart because the line for s still needs the old c.
        const float next = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = next;
    }
    return count;
}

void SGxText::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxText::Render(Velk::RenderInterface& renderer, const SGxContext& context)
{
    Graphics graphics(&renderer);
    const Color drawColor = MultiplyColor(context.color, color);
    if (drawColor.a <= 0 || text.empty()) {
        return;
    }
    if (context.HasClipRect()) {
        graphics.ClipRect(context.clipRect);
    }
    graphics.SetFont(context.font);
    graphics.SetColor(drawColor);
    DrawTextBlock(graphics, text.c_str(), static_cast<int>(text.size()), Fw::TPoint<int>(0, 0), flags,
        maxWidth, context.transform, -1);
}

} // namespace Tesk
