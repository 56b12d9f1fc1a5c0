/*
 * Draws an image or one cel of it, varied by the parameters attached to the sprite. Parameters act
 * in two separate passes: UpdateParams advances them and lets them change the sprite's cel, angle
 * or position, while Render collects the colour, scale and tiler and uses them for one draw.
 * Without a tiler a single quad is drawn under the full transform; with one, the cel is repeated
 * over a rectangle. Both passes reach the parameters through VisitParams.
 */
#include "velk/_tesk/scene/SGxSprite.h"

#include "platform/Clock.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/_tesk/scene/SGxVisitor.h"
#include "velk/framework/render/RenderInterface.h"

#include <algorithm>
#include <cmath>

namespace Tesk {

namespace {

// The first grid line at or before edge, on the grid through anchor with the given step.
float FirstGridLine(float anchor, float step, float edge)
{
    return anchor + std::floor((edge - anchor) / step) * step;
}

} // namespace

void SGxSpriteParam::Accept(SGxSpriteParamVisitor& visitor)
{
    visitor.Visit(*this);
}

SGxSprite::SGxSprite(Fw::ImagePtr spriteImage)
    : image(std::move(spriteImage))
{
}

SGxSprite::SGxSprite(Fw::ImagePtr spriteImage, bool additive)
    : flags(additive ? FlagAdditive : 0)
    , image(std::move(spriteImage))
{
}

SGxSprite::~SGxSprite()
{
    // Runs while image and cel still exist, because a parameter may write to them as it detaches,
    // as CrossfadeFramerWrapper does.
    for (const SGxSpriteParamPtr& param : params) {
        param->OnDetach(*this);
    }
}

void SGxSprite::Accept(SGxVisitor& visitor)
{
    visitor.Visit(*this);
}

void SGxSprite::VisitParams(SGxSpriteParamVisitor& visitor)
{
    // A copy: a visitor may attach or detach parameters.
    const std::vector<SGxSpriteParamPtr> current = params;
    for (const SGxSpriteParamPtr& param : current) {
        param->Accept(visitor);
    }
}

void SGxSprite::AddParam(SGxSpriteParamPtr param)
{
    if (!param) {
        return;
    }
    params.push_back(param);
    param->OnAttach(*this);
}

void SGxSprite::RemoveParam(const SGxSpriteParamPtr& param)
{
    // The argument may refer to an element of params itself, which the erase below would
    // overwrite; the copy also keeps the parameter alive through OnDetach.
    const SGxSpriteParamPtr kept = param;
    for (const SGxSpriteParamPtr& attached : std::vector<SGxSpriteParamPtr>(params)) {
        if (attached == kept) {
            kept->OnDetach(*this);
        }
    }
    params.erase(std::remove(params.begin(), params.end(), kept), params.end());
}

void SGxSprite::UpdateParams(float dt)
{
    SGxSpriteParamUpdater updater(*this, dt);
    VisitParams(updater);
}

void SGxSprite::SetImage(Fw::ImagePtr newImage)
{
    image = std::move(newImage);
    // The old index may lie outside the new image's grid. A caller that wants another cel must set
    // it after this call, as CrossfadeFramerWrapper::ShowCel does.
    cel = 0;
}

int SGxSprite::GetCelWidth() const
{
    // Integer division: a 100 pixel wide image with 3 columns has cels of 33 pixels.
    return image && image->mCols > 0 ? image->GetWidth() / image->mCols : 0;
}

int SGxSprite::GetCelHeight() const
{
    return image && image->mRows > 0 ? image->GetHeight() / image->mRows : 0;
}

int SGxSprite::GetCelCount() const
{
    return image ? image->mRows * image->mCols : 0;
}

void SGxSprite::Render(Velk::RenderInterface& renderer, const SGxContext& context)
{
    if (!image) {
        ReportContentAssert(
            "!\"RTNEVER\"", &reportedNoImage, __FILE__, __LINE__, "A sprite without image is not drawn");
        return;
    }
    if (flags & FlagHidden) {
        return;
    }
    // The whole state is saved because both the draw mode and the colour may change below.
    const Velk::DrawState savedState = renderer.mDrawState;
    if (flags & FlagAdditive) {
        renderer.mDrawState.drawMode = 1;
    }
    const SGxSpriteParamAccum accum(*this);

    Color color = context.color;
    if (accum.color) {
        color = MultiplyColor(color, accum.color->color);
    }
    if (color != Color::White) {
        renderer.mDrawState.color = color;
    }
    const TVector2<float> scale = accum.scale ? accum.scale->GetScale() : TVector2<float>(1, 1);
    const float c = std::cos(-angle);
    const float s = std::sin(-angle);

    // An animated image picks its cel by the clock, not by dt, so this must come before the cel's
    // rectangle is looked up.
    if (const Fw::Image::AnimPtr& anim = image->GetAnim()) {
        anim->GetCel(Plat::NowMs(), *image, cel);
    }
    const Fw::Image::CelRect celRect = image->GetCelRect(cel);
    if (celRect.w > 0 && celRect.h > 0) {
        const Fw::TRect<int> source(celRect.x, celRect.y, celRect.w, celRect.h);
        if (!accum.tiler) {
            Transform2D t = context.transform;
            t.kind |= Transform2D::KindLinear;
            // Multiplies the context's matrix by a turn of -angle, then scales its columns. The
            // scale thus acts along the sprite's own axes before the turn. All four products are
            // formed before t is overwritten, since each needs two of the old values.
            const float m00 = t.m00 * c + t.m01 * s;
            const float m01 = -t.m00 * s + t.m01 * c;
            const float m10 = t.m10 * c + t.m11 * s;
            const float m11 = -t.m10 * s + t.m11 * c;
            t.kind |= Transform2D::KindScale;
            t.m00 = m00 * scale.x;
            t.m01 = m01 * scale.y;
            t.m10 = m10 * scale.x;
            t.m11 = m11 * scale.y;
            renderer.PushTransform(t);
            Velk::TriVertex quad[4];
            const float origin[2] = { 0, 0 };
            renderer.BuildQuadVertices(source, quad, true, origin);
            renderer.DrawPrimitives(image.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
            renderer.PopTransform();
        } else {
            const SGxSpriteTiler& tiler = *accum.tiler;
            const int celW = GetCelWidth();
            const int celH = GetCelHeight();
            // A step below one pixel would never leave the rectangle.
            const float stepX = std::max(static_cast<float>(celW) + tiler.dx, 1.0f);
            const float stepY = std::max(static_cast<float>(celH) + tiler.dy, 1.0f);
            const Fw::TRect<int>& area = tiler.rect;
            const float left = static_cast<float>(area.mX);
            const float top = static_cast<float>(area.mY);
            const float right = left + static_cast<float>(area.mWidth);
            const float bottom = top + static_cast<float>(area.mHeight);
            // The grid is anchored so that one cel would be centred on the context's translation,
            // the only part of the transform that tiling uses. With tx = 116, a cel and step of 32
            // and left = 10, the anchor is 100 and x0 is 4.
            const float x0
                = FirstGridLine(context.transform.tx - static_cast<float>(celW) * 0.5f, stepX, left);
            const float y0
                = FirstGridLine(context.transform.ty - static_cast<float>(celH) * 0.5f, stepY, top);
            renderer.PushClipAt(area);
            for (float y = y0; y < bottom; y += stepY) {
                for (float x = x0; x < right; x += stepX) {
                    if (x + static_cast<float>(celW) > left && y + static_cast<float>(celH) > top) {
                        // Positions are given relative to the clip area's corner: a cel at 4 with
                        // left = 10 is drawn at -6 and loses 6 pixels to the clip.
                        const float at[2] = { x - left, y - top };
                        renderer.DrawImageScaled(image.get(), at, &source, false, nullptr);
                    }
                }
            }
            renderer.PopClip();
        }
    }
    renderer.mDrawState = savedState;
}

} // namespace Tesk
