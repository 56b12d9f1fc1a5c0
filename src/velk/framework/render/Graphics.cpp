/*
 * Turns drawing calls into primitives and image draws of the renderer, under the context's own
 * clip, translation, colour and mode. The shape and image methods work out their corners or
 * rectangles in local coordinates and pass a small lambda to Apply, which pushes the clip if
 * needed, sets the colour and mode, runs the lambda and restores both. SetOrigin and ClipRect take
 * the pushed clip off first, so that the next draw pushes the new values. PopClip names no entry,
 * so contexts on one renderer must change and end in nested order, the innermost first.
 */
#include "velk/framework/render/Graphics.h"

#include "platform/Clock.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/GraphicsNullRender.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <utility>

namespace {

// Restores the renderer's colour and mode that a drawing call changed.
class RendererStateScope {
public:
    // The saved values are read here, so the scope has to exist before the call sets its own
    // colour and mode.
    explicit RendererStateScope(Velk::RenderInterface& renderer)
        : mRenderer(renderer)
        , mColor(renderer.mDrawState.color)
        , mDrawMode(renderer.mDrawState.drawMode)
    {
    }
    ~RendererStateScope()
    {
        mRenderer.mDrawState.color = mColor;
        mRenderer.mDrawState.drawMode = mDrawMode;
    }
    // A copy would write the same saved values back a second time, when it ended.
    RendererStateScope(const RendererStateScope&) = delete;
    RendererStateScope& operator=(const RendererStateScope&) = delete;

private:
    Velk::RenderInterface& mRenderer;
    Tesk::Color mColor;
    int mDrawMode;
};

// The corner has no colour of its own: TransformVertices replaces a zero vertex colour with the
// renderer's current one, which Apply has taken from the context.
Velk::TriVertex Corner(int x, int y)
{
    return { float(x), float(y), 0, 0, 0 };
}

} // namespace

// A null argument is replaced here, so mRenderer is not null and the drawing methods use it
// without a test.
Graphics::Graphics(Velk::RenderInterface* renderer)
    : mRenderer(renderer ? renderer : &GraphicsNullRender::Instance())
{
    mStateAtCreation = mRenderer->mDrawState;
    mClip = mRenderer->GetTargetRect();
    // ClipRect intersects with this copy, not with mClip, so a later call can widen the clip again
    // up to this limit.
    mInitialClip = mClip;
}

Graphics::Graphics(Graphics& parent)
    : mStateAtCreation(parent.mRenderer->mDrawState)
    , mFont(parent.mFont)
    , mParent(&parent)
    , mRenderer(parent.mRenderer)
    , mColor(parent.mColor)
    , mDrawMode(parent.mDrawMode)
{
    mClip = parent.mClip;
    // The parent's clip is held in coordinates outside the parent's translation, while the child
    // draws inside it. A parent clip at x = 10 under a translation of 30 becomes a child clip at x
    // = -20.
    mClip.mX -= parent.mTranslation.mX;
    mClip.mY -= parent.mTranslation.mY;
    mInitialClip = mClip;
    ++parent.mChildCount;
}

Graphics::~Graphics()
{
    // Only this context's entry goes; the clips its first draw pushed for the ancestors stay until
    // they pop their own.
    PopClipFromRender();
    if (mParent)
        --mParent->mChildCount;
}

Fw::TPoint<int> Graphics::SetOrigin(const Fw::TPoint<int>& point)
{
    // The renderer received the old translation together with the clip, so that entry must go
    // before the value changes.
    PopClipFromRender();
    return std::exchange(mTranslation, point);
}

void Graphics::ClipRect(const Fw::TRect<int>& rect)
{
    PopClipFromRender();
    // 64-bit edges: rectangles near the int limits must not overflow.
    const long long left = std::max<long long>(mInitialClip.mX, rect.mX);
    // With an initial clip from 0 to 100 and a rect at 80 that is 50 wide, the left edge is 80,
    // the right edge 100 and the width 20.
    const long long top = std::max<long long>(mInitialClip.mY, rect.mY);
    const long long right = std::min<long long>(
        (long long)mInitialClip.mX + mInitialClip.mWidth, (long long)rect.mX + rect.mWidth);
    const long long bottom = std::min<long long>(
        (long long)mInitialClip.mY + mInitialClip.mHeight, (long long)rect.mY + rect.mHeight);
    // Edges that merely touch count as empty too. Past this test the casts back to int fit: left
    // and top are int origins, and the size is no larger than either rectangle's.
    if (right <= left || bottom <= top)
        mClip = Fw::TRect<int>();
    else
        mClip = Fw::TRect<int>(int(left), int(top), int(right - left), int(bottom - top));
}

void Graphics::PushClipToRender()
{
    if (mClipPushed)
        return;
    // This clip is expressed in the parent's drawing coordinates, so the parent's entry must lie
    // below it on the stack.
    if (mParent)
        mParent->PushClipToRender();
    mClipPushed = true;
    mRenderer->PushClip(mClip, mTranslation.mX, mTranslation.mY);
}

void Graphics::PopClipFromRender()
{
    // The flag makes a second pop harmless, so SetOrigin, ClipRect and the destructor call this
    // without a test.
    if (!mClipPushed)
        return;
    mRenderer->PopClip();
    mClipPushed = false;
}

Tesk::Color Graphics::ExchangeColor(const Tesk::Color& color)
{
    return std::exchange(mColor, color);
}

template <class Op> void Graphics::Apply(Op&& op)
{
    RendererStateScope restore(*mRenderer);
    // The clip stays pushed after op, so a run of draws from one context pushes it once.
    PushClipToRender();
    mRenderer->mDrawState.color = mColor;
    mRenderer->mDrawState.drawMode = mDrawMode;
    op(*mRenderer);
}

void Graphics::FillRect(int x, int y, int w, int h)
{
    // Returning before Apply also leaves the clip unpushed.
    if (mColor.a < 1)
        return;
    // The corners follow the outline, since the clipper treats neighbouring entries as edges.
    // FillRect(10, 20, 30, 40) gives (10, 20), (10, 60), (40, 60), (40, 20).
    const Velk::TriVertex quad[4]
        = { Corner(x, y), Corner(x, y + h), Corner(x + w, y + h), Corner(x + w, y) };
    Apply([&](Velk::RenderInterface& r) {
        r.DrawPrimitives(nullptr, Velk::PrimQuadList, 4, quad, nullptr, 0);
    });
}

void Graphics::DrawRect(int x, int y, int w, int h)
{
    if (mColor.a < 1)
        return;
    // The first corner is repeated to close the outline. Its far sides run along x + w and y + h,
    // not one pixel inside.
    const Velk::TriVertex strip[5]
        = { Corner(x, y), Corner(x + w, y), Corner(x + w, y + h), Corner(x, y + h), Corner(x, y) };
    Apply([&](Velk::RenderInterface& r) {
        r.DrawPrimitives(nullptr, Velk::PrimLineStrip, 5, strip, nullptr, 0);
    });
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (mColor.a < 1)
        return;
    const Velk::TriVertex line[2] = { Corner(x1, y1), Corner(x2, y2) };
    Apply([&](Velk::RenderInterface& r) {
        r.DrawPrimitives(nullptr, Velk::PrimLineList, 2, line, nullptr, 0);
    });
}

Fw::TRect<int> Graphics::CurrentCel(Fw::Image& image) const
{
    // Stays 0 for an image without an animation.
    int cel = 0;
    if (image.GetAnim())
        image.GetAnim()->GetCel(Plat::NowMs(), image, cel);
    const Fw::Image::CelRect r = image.GetCelRect(cel);
    return { r.x, r.y, r.w, r.h };
}

void Graphics::DrawImage(Fw::Image* image, int x, int y, bool centred)
{
    if (!image)
        return;
    DrawImagePart(image, x, y, CurrentCel(*image), centred);
}

void Graphics::DrawImagePart(Fw::Image* image, int x, int y, const Fw::TRect<int>& source, bool centred)
{
    if (!image)
        return;
    // The sums are made in 64 bits, so a huge source rectangle cannot wrap round and pass the
    // test.
    if ((long long)image->GetWidth() < (long long)source.mX + source.mWidth
        || (long long)image->GetHeight() < (long long)source.mY + source.mHeight)
        return;
    if (centred) {
        x -= source.mWidth / 2;
        y -= source.mHeight / 2;
    }
    const float position[2] = { float(x), float(y) };
    Apply([&](Velk::RenderInterface& r) { r.DrawImageScaled(image, position, &source, false, nullptr); });
}

void Graphics::DrawImageF(Fw::Image* image, float x, float y, bool centred)
{
    if (!image)
        return;
    // Takes the whole image, whereas DrawImage takes the current animation cel.
    DrawImagePartF(image, x, y, Fw::TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), centred);
}

void Graphics::DrawImagePartF(Fw::Image* image, float x, float y, const Fw::TRect<int>& source, bool centred)
{
    if (!image)
        return;
    if (centred) {
        // The half is taken in whole pixels, which keeps the fraction of x: a part 15 wide centred
        // at 20.5 starts at 13.5.
        x -= float(source.mWidth / 2);
        y -= float(source.mHeight / 2);
    }
    const float position[2] = { x, y };
    // Has the size of the source and no offset; the place is given by position, which can hold
    // fractions.
    const Fw::TRect<int> destination(0, 0, source.mWidth, source.mHeight);
    Apply(
        [&](Velk::RenderInterface& r) { r.DrawImageScaled(image, position, &source, false, &destination); });
}

void Graphics::DrawImageStretched(Fw::Image* image, int x, int y, int w, int h)
{
    if (!image)
        return;
    const Fw::TRect<int> cel = CurrentCel(*image);
    const Fw::TRect<int> destination(x, y, w, h);
    // The destination already holds the place, so the position adds nothing.
    const float origin[2] = { 0, 0 };
    Apply([&](Velk::RenderInterface& r) { r.DrawImageScaled(image, origin, &cel, false, &destination); });
}

void Graphics::DrawImagePartStretched(
    Fw::Image* image, const Fw::TRect<int>& source, const Fw::TRect<int>& destination)
{
    if (!image)
        return;
    const float origin[2] = { 0, 0 };
    Apply([&](Velk::RenderInterface& r) { r.DrawImageScaled(image, origin, &source, false, &destination); });
}

void Graphics::DrawImageWithTransform(
    Fw::Image* image, const Transform2D& transform, const Fw::TRect<int>* source, bool centred)
{
    Apply([&](Velk::RenderInterface& r) {
        // Pushed after Apply has pushed the clip, and popped right after the draw, so it applies
        // to this image alone.
        r.PushTransform(transform);
        r.DrawImageTransformed(image, source, centred);
        r.PopTransform();
    });
}
