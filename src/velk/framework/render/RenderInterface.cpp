/*
 * Reduces image drawing to textured quads. BuildQuadVertices fills four vertices from a source
 * rectangle and DrawPrimitives, left to a derived renderer, draws them. Scaled and rotated drawing
 * push a transform around one DrawImageTransformed call and pop it again. BeginFrame resets the
 * drawing state; EndFrame leaves both stacks empty.
 */
#include "velk/framework/render/RenderInterface.h"

#include "velk/framework/image/Image.h"

#include <algorithm>
#include <cmath>

namespace Velk {
namespace {

Fw::TRect<int> WholeImage(const Fw::Image& image)
{
    return { 0, 0, image.GetWidth(), image.GetHeight() };
}

} // namespace

// Clamping keeps an out-of-range channel out of its neighbours' bits: alpha 300, red -5, green 16,
// blue 0 packs to 0xFF001000.
std::uint32_t PackColor(const Tesk::Color& color)
{
    auto channel = [](int value) { return std::uint32_t(std::clamp(value, 0, 255)); };
    return channel(color.a) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
}

int RenderInterface::Init(Plat::Window*, bool)
{
    return 1;
}

bool RenderInterface::BeginFrame(Fw::Image* target, std::uint32_t)
{
    mInFrame = true;
    mRenderTarget = target;
    mDrawState = DrawState();
    return true;
}

void RenderInterface::EndFrame()
{
    if (!mInFrame)
        return;
    // Both calls run before CloseFrame, which clears the frame flag and the render target they may
    // still need.
    DrawCursorOverlay();
    FinishTarget();
    CloseFrame();
}

void RenderInterface::CloseFrame()
{
    mInFrame = false;
    mRenderTarget = nullptr;
    ResetStacks();
}

void RenderInterface::BuildQuadVertices(
    const Fw::TRect<int>& source, TriVertex out[4], bool centred, const float position[2])
{
    const std::uint32_t color = PackColor(mDrawState.color);
    const float w = float(source.mWidth);
    const float h = float(source.mHeight);
    float x0 = position[0];
    float y0 = position[1];
    // Centring shifts only the placement, not the texels: a 4 by 6 source at (10, 20) centred on
    // (100, 50) spans x 98 to 102 and y 47 to 53, with u 10 to 14 and v 20 to 26.
    if (centred) {
        x0 -= w / 2;
        y0 -= h / 2;
    }
    const float u0 = float(source.mX);
    const float v0 = float(source.mY);
    out[0] = { x0, y0, u0, v0, color };
    out[1] = { x0, y0 + h, u0, v0 + h, color };
    out[2] = { x0 + w, y0 + h, u0 + w, v0 + h, color };
    out[3] = { x0 + w, y0, u0 + w, v0, color };
}

void RenderInterface::BlitImage(Fw::Image* image, int x, int y, const Fw::TRect<int>& source)
{
    if (source.mWidth < 1 || source.mHeight < 1)
        return;
    const float position[2] = { float(x), float(y) };
    TriVertex quad[4];
    BuildQuadVertices(source, quad, false, position);
    DrawPrimitives(image, PrimQuadList, 4, quad, nullptr, 0);
}

void RenderInterface::DrawImageTransformed(Fw::Image* image, const Fw::TRect<int>* source, bool centred)
{
    // A null image is accepted when source is given; with neither there is no size to draw.
    if (!source && !image)
        return;
    const Fw::TRect<int> rect = source ? *source : WholeImage(*image);
    if (rect.mWidth < 1 || rect.mHeight < 1)
        return;
    const float origin[2] = { 0, 0 };
    TriVertex quad[4];
    BuildQuadVertices(rect, quad, centred, origin);
    DrawPrimitives(image, PrimQuadList, 4, quad, nullptr, 0);
}

void RenderInterface::DrawImageScaled(Fw::Image* image, const float position[2], const Fw::TRect<int>* source,
    bool, const Fw::TRect<int>* destination)
{
    if (!source && !image)
        return;
    const Fw::TRect<int> src = source ? *source : WholeImage(*image);
    if (src.mWidth < 1 || src.mHeight < 1)
        return;
    const Fw::TRect<int> dst = destination ? *destination : Fw::TRect<int>(0, 0, src.mWidth, src.mHeight);
    // The source is at least 1 pixel wide and high here, so neither division is by zero.
    const float sx = dst.mWidth == src.mWidth ? 1.0f : float(dst.mWidth) / float(src.mWidth);
    const float sy = dst.mHeight == src.mHeight ? 1.0f : float(dst.mHeight) / float(src.mHeight);
    PushTransform(Transform2D::Scale(float(dst.mX) + position[0], float(dst.mY) + position[1], 0, sx, sy));
    DrawImageTransformed(image, &src, false);
    PopTransform();
}

void RenderInterface::DrawImageRotated(Fw::Image* image, const float position[2], float angle,
    const Fw::TRect<int>* source, const float pivot[2])
{
    if (!source && !image)
        return;
    const Fw::TRect<int> src = source ? *source : WholeImage(*image);
    const float px = pivot ? pivot[0] : float(src.mWidth) * 0.5f;
    const float py = pivot ? pivot[1] : float(src.mHeight) * 0.5f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // x' = R (x - pivot) + position + pivot, with R = (c, -s; s, c).
    const float tx = position[0] + px - (c * px - s * py);
    // For a 40 by 20 rectangle at (100, 100), a quarter turn (c = 0, s = 1) about the default
    // pivot (20, 10) gives tx = 130 and ty = 90, so the pivot lands at (120, 110).
    const float ty = position[1] + py - (s * px + c * py);
    PushTransform(Transform2D::Rotation(tx, ty, 0, c, s));
    DrawImageTransformed(image, &src, false);
    PopTransform();
}

} // namespace Velk
