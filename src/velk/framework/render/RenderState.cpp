/*
 * Keeps the nested transforms and clips that drawing runs under. Each push combines the new entry
 * with the enclosing one, so reading the top alone gives the full mapping or clip. Each stored
 * clip also records the transform depth, which limits PopTransform and lets PopClip drop whatever
 * was pushed inside it.
 */
#include "velk/framework/render/RenderState.h"

#include <algorithm>
#include <utility>

namespace Velk {
namespace {

const Transform2D kIdentity;

} // namespace

const Transform2D& RenderState::GetTransform() const
{
    if (mTransformTop < 0)
        return kIdentity;
    return mTransforms[std::min(mTransformTop, kMaxDepth - 1)];
}

const RenderState::ClipEntry* RenderState::GetClip() const
{
    if (mClipTop < 0)
        return nullptr;
    return &mClips[std::min(mClipTop, kMaxDepth - 1)];
}

void RenderState::PushTransform(const Transform2D& t)
{
    // Taken before the increment, since afterwards GetTransform would return the slot about to be
    // written.
    const Transform2D& enclosing = GetTransform();
    ++mTransformTop;
    if (mTransformTop < kMaxDepth)
        mTransforms[mTransformTop] = t.Multiply(enclosing);
}

void RenderState::PopTransform()
{
    const ClipEntry* clip = GetClip();
    // With a floor of -1 even the identity placed by PushClip can be popped; GetTransform then
    // still answers the identity.
    const int floor = clip ? clip->savedTransformTop : -1;
    if (mTransformTop > floor)
        --mTransformTop;
}

void RenderState::PushTranslation(float dx, float dy)
{
    const Transform2D& enclosing = GetTransform();
    ++mTransformTop;
    if (mTransformTop < kMaxDepth) {
        Transform2D moved = enclosing;
        // TransformPoint changes dx and dy in place. Under a scale of 2 with offset (10, 0), a
        // move by (5, 0) gives the new offset (20, 0).
        enclosing.TransformPoint(dx, dy);
        moved.tx = dx;
        moved.ty = dy;
        mTransforms[mTransformTop] = moved;
    }
}

void RenderState::PushClip(const Fw::TRect<int>& rect, int dx, int dy)
{
    ++mClipTop;
    if (mClipTop >= kMaxDepth)
        return;
    ClipEntry& entry = mClips[mClipTop];
    entry.savedState = mDrawState;
    // Saved before the identity entry is added below, so PopClip returns an empty transform stack
    // to empty.
    entry.savedTransformTop = mTransformTop;
    entry.rect = rect;
    if (mTransformTop < 0) {
        mTransforms[0] = Transform2D();
        mTransformTop = 0;
    }

    const Transform2D& t = GetTransform();
    float left = float(rect.mX);
    float top = float(rect.mY);
    // Converting before adding avoids integer overflow for huge rectangles.
    float right = float(rect.mX) + float(rect.mWidth);
    float bottom = float(rect.mY) + float(rect.mHeight);
    if (t.kind & Transform2D::KindProjective) {
        // A projective transform makes the rectangle a general quadrilateral: the clip is the box
        // around all four mapped corners, so no part of it is cut off.
        float xs[4] = { left, left, right, right };
        float ys[4] = { top, bottom, bottom, top };
        for (int i = 0; i < 4; ++i)
            t.TransformPoint(xs[i], ys[i]);
        left = *std::min_element(xs, xs + 4);
        right = *std::max_element(xs, xs + 4);
        top = *std::min_element(ys, ys + 4);
        bottom = *std::max_element(ys, ys + 4);
    } else {
        t.TransformPoint(left, top);
        t.TransformPoint(right, bottom);
    }
    // Both clips are in target pixels, so they compare directly. An outer 0 to 100 and an inner
    // 120 to 150 give left 120 and right 100, which is empty.
    if (mClipTop > 0) {
        const ClipEntry& outer = mClips[mClipTop - 1];
        left = std::max(left, outer.left);
        top = std::max(top, outer.top);
        right = std::min(right, outer.right);
        bottom = std::min(bottom, outer.bottom);
    }
    entry.left = left;
    entry.right = right;
    entry.top = top;
    entry.bottom = bottom;

    // Moved only after the bounds are computed, because rect is given in the coordinates before
    // the move.
    if (dx != 0 || dy != 0)
        PushTranslation(float(dx), float(dy));
}

void RenderState::PopClip()
{
    if (mClipTop < 0)
        return;
    // A clip that was only counted saved nothing, so there is nothing to restore.
    if (mClipTop < kMaxDepth) {
        const ClipEntry& entry = mClips[mClipTop];
        mDrawState = entry.savedState;
        mTransformTop = entry.savedTransformTop;
    }
    --mClipTop;
}

Tesk::Color RenderState::ExchangeColor(const Tesk::Color& color)
{
    return std::exchange(mDrawState.color, color);
}

void RenderState::ResetStacks()
{
    mTransformTop = -1;
    mClipTop = -1;
}

} // namespace Velk
