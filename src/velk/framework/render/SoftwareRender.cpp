/*
 * Draws images into a MemoryImage by handing pixel views of source and target to one of three
 * blits. DrawImageScaled, DrawPrimitives and DrawImageTransformed each work out a position in
 * target pixels and meet in DrawAtTargetPosition, which picks the blit; DrawImageRotated goes
 * straight to the transformed one. A blit that drew something drops the target's derived buffers,
 * which no longer match its pixels. Operations without support report a failed assertion and
 * return normally.
 */
#include "velk/framework/render/SoftwareRender.h"

#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/SoftwareBlit.h"
#include "velk/framework/render/SoftwareBlitStretch.h"
#include "velk/framework/render/SoftwareBlitTransformed.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Fw {
namespace {

// Reports an operation this renderer does not support; the caller returns and drawing goes on.
// site is the calling site's own flag (Debug::AssertFailed).
void ReportUnsupported(const char* operation, const char* expression, int line, bool& site)
{
    {
        Debug::TraceScope trace("MemoryImage.Draw", line);
        Debug::GetTraceStream() << "MemoryImageRender::" << operation << " is not supported\n";
    }
    Debug::AssertFailed(expression, &site);
}

// Truncates toward zero; values beyond any image saturate instead of overflowing. NaN must have
// been ruled out.
int TruncToInt(float value)
{
    // A float holds 2^30 exactly, while the largest int would round up to 2^31 and overflow in the
    // conversion. So 12.9 gives 12, -0.5 gives 0, and 1e20 or infinity gives 1073741824.
    constexpr float kLimit = 1073741824.0f; // 2^30
    return int(std::clamp(value, -kLimit, kLimit));
}

bool AllFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The source's and target's pixels; false when either has none, or the image is not a memory
// image.
bool Prepare(Image* image, MemoryImage& target, BlitSource& source, BlitTarget& out)
{
    auto* memory = dynamic_cast<MemoryImage*>(image);
    return memory && BlitSource::From(*memory, source) && BlitTarget::From(target, out);
}

} // namespace

MemoryImageRender::MemoryImageRender(MemoryImage& target)
    : mTarget(target)
{
    const TRect<int> whole(0, 0, target.GetWidth(), target.GetHeight());
    SetTargetRect(whole);
    PushClipAt(whole);
    mDrawState.smooth = false;
    target.GetBits();
    target.Fill(0x00000000);
    // The cleared target is transparent whatever its alpha bits said before: drop its stale
    // derived buffers and bring the bits up to date, so blits do not take it for opaque.
    target.DeleteExtraBuffers();
    target.CheckAlpha();
}

void MemoryImageRender::DrawCursorOverlay()
{
    // Being static, the flag belongs to this one call site and is shared by all renderers, not
    // kept per object.
    static bool site = false;
    ReportUnsupported("DrawCursorOverlay", "false", __LINE__, site);
}

void MemoryImageRender::FinishTarget()
{
    static bool site = false;
    ReportUnsupported("FinishTarget", "false", __LINE__, site);
}

void MemoryImageRender::Flush()
{
    static bool site = false;
    ReportUnsupported("Flush", "false", __LINE__, site);
}

void MemoryImageRender::SetColorWriteMask(int, std::uint8_t)
{
    static bool site = false;
    ReportUnsupported("SetColorWriteMask", "!\"RTNEVER\"", __LINE__, site);
}

void MemoryImageRender::DrawImageScaled(Image* image, const float position[2], const TRect<int>* source,
    bool mirror, const TRect<int>* destination)
{
    // The translation is added here and not in DrawAtTargetPosition, because the other callers
    // have already included it in what they pass and would be shifted twice.
    const float moved[2] = { position[0] + GetTransform().tx, position[1] + GetTransform().ty };
    DrawAtTargetPosition(image, moved, source, mirror, destination);
}

void MemoryImageRender::DrawAtTargetPosition(Image* image, const float position[2], const TRect<int>* source,
    bool mirror, const TRect<int>* destination)
{
    BlitSource from;
    BlitTarget to;
    if (!Prepare(image, mTarget, from, to) || !AllFinite({ position[0], position[1] }))
        return;
    const TRect<int> rect = source ? *source : TRect<int>(0, 0, from.width, from.height);
    const TRect<int> dest = destination ? *destination : TRect<int>(0, 0, rect.mWidth, rect.mHeight);
    const BlitColor color(mDrawState.color);
    bool drawn = false;
    if (mirror || dest.mWidth != rect.mWidth || dest.mHeight != rect.mHeight) {
        // The place is cut to whole pixels: a 32x32 source for a 64x32 destination at x 10, with
        // position 3.7, is stretched to start at x 13.
        const TRect<int> moved(TruncToInt(float(dest.mX) + position[0]),
            TruncToInt(float(dest.mY) + position[1]), dest.mWidth, dest.mHeight);
        drawn = StretchBlit(from, moved, rect, GetTargetRect(), to);
    } else {
        const float x = float(dest.mX) + position[0];
        const float y = float(dest.mY) + position[1];
        const float ix = std::trunc(x);
        const float iy = std::trunc(y);
        // The fractions of both axes count together: (12.004, 7.003) leaves 0.007 and is drawn at
        // (12, 7), while (12.006, 7.006) leaves 0.012 and is filtered.
        if (std::fabs(x - ix) + std::fabs(y - iy) < 0.01f)
            drawn
                = BlitWholePixels(from, rect, to, TruncToInt(ix), TruncToInt(iy), color, mDrawState.drawMode);
        else
            drawn = TransformedBlit(
                from, rect, { x, y, 0, 0, 0 }, GetTargetRect(), color, mDrawState.drawMode, to);
    }
    if (drawn)
        mTarget.DeleteExtraBuffers();
}

void MemoryImageRender::DrawPrimitives(
    Image* image, int kind, int vertexCount, const Velk::TriVertex* vertices, const std::uint16_t*, int)
{
    if (kind != Velk::PrimQuadList) {
        static bool site = false;
        ReportUnsupported("DrawPrimitives of a kind other than quads", "false", __LINE__, site);
        return;
    }
    if (!vertices)
        return;
    const float tx = GetTransform().tx;
    const float ty = GetTransform().ty;
    const float width = float(mTarget.GetWidth());
    const float height = float(mTarget.GetHeight());
    const Tesk::Color saved = mDrawState.color;
    // Only full quads count, so 10 vertices draw two quads and the last two vertices are ignored.
    // The indices are not used.
    for (int q = 0; q + 4 <= vertexCount; q += 4) {
        const Velk::TriVertex& f = vertices[q];
        const Velk::TriVertex& g = vertices[q + 2];
        const float x = f.x + tx;
        const float y = f.y + ty;
        // Finite inputs keep NaN out of the truncations below: a difference of two of them can at
        // worst overflow to infinity, which clamps. A bad quad is skipped and the rest still draw.
        if (!AllFinite({ x, y, f.u, f.v, g.u, g.v }))
            continue;
        // The size comes from the texture coordinates alone: u from 16 to 48 gives 32 texels,
        // whatever x the third vertex has. On a target 100 wide, that quad draws at x 68 and is
        // skipped at x 69.
        const int w = TruncToInt(g.u - f.u);
        const int h = TruncToInt(g.v - f.v);
        // Wholly inside the target; a quad that ends exactly at the right or bottom edge is.
        if (x < 0 || y < 0 || x >= width || y >= height || x + float(w) > width || y + float(h) > height)
            continue;
        const TRect<int> rect(TruncToInt(f.u), TruncToInt(f.v), w, h);
        // DrawAtTargetPosition takes its colour from the draw state, so the vertex colour must be
        // put there before the call; the caller's colour returns after the loop.
        mDrawState.color = Tesk::Color(f.color);
        const float position[2] = { x, y };
        DrawAtTargetPosition(image, position, &rect, false, nullptr);
    }
    mDrawState.color = saved;
}

void MemoryImageRender::DrawImageTransformed(Image* image, const TRect<int>* source, bool)
{
    static bool site = false;
    ReportUnsupported("DrawImageTransformed", "false", __LINE__, site);
    const float translation[2] = { GetTransform().tx, GetTransform().ty };
    DrawAtTargetPosition(image, translation, source, false, nullptr);
}

void MemoryImageRender::DrawImageRotated(
    Image* image, const float position[2], float angle, const TRect<int>* source, const float pivot[2])
{
    BlitSource from;
    BlitTarget to;
    if (!Prepare(image, mTarget, from, to))
        return;
    const TRect<int> rect = source ? *source : TRect<int>(0, 0, from.width, from.height);
    // Halving in float keeps the true centre of an odd size: a 33x20 rectangle turns about (16.5,
    // 10).
    const float px = pivot ? pivot[0] : float(rect.mWidth) * 0.5f;
    const float py = pivot ? pivot[1] : float(rect.mHeight) * 0.5f;
    const TransformedPlacement placement { position[0], position[1], angle, px, py };
    if (TransformedBlit(
            from, rect, placement, GetTargetRect(), BlitColor(mDrawState.color), mDrawState.drawMode, to))
        mTarget.DeleteExtraBuffers();
}

} // namespace Fw
