/*
 * Maps a value from 0 to 1 to a thumb position and back. A press on the thumb stores the grab
 * point and starts a drag; OnMouseDrag then turns mouse positions into values and reports changes,
 * and OnMouseUpAt ends the drag and reports the value once more. ThumbOffset serves both drawing
 * and hit testing, so the thumb is grabbed where it is seen.
 */
#include "velk/framework/widgets/Slider.h"

#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Fw {

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mThumbImage(thumbImage)
    , mListener(listener)
    , mSliderId(id)
    , mTrackImage(trackImage)
{
    if (thumbImage) {
        mThumbWidth = thumbImage->GetWidth();
        mThumbHeight = thumbImage->GetHeight();
    }
}

void Slider::SetCursorKind(int kind)
{
    if (mManager && mManager->GetApp())
        mManager->GetApp()->SetCursorType(kind);
}

// The thumb's own size is taken off the length, so value 1 puts it flush with the end: width 210,
// thumb 10 and value 0.25 give offset 50.
int Slider::ThumbOffset() const
{
    const int travel = mHorizontal ? mWidth - mThumbWidth : mHeight - mThumbHeight;
    return static_cast<int>(mValue * float(travel));
}

bool Slider::OnThumb(int x, int y) const
{
    const int offset = ThumbOffset();
    const int along = mHorizontal ? x : y;
    return along >= offset && along < offset + (mHorizontal ? mThumbWidth : mThumbHeight);
}

void Slider::SetValue(float value)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
    InvalidateFull();
}

void Slider::DispatchMouseDown(int x, int y, int)
{
    if (OnThumb(x, y)) {
        SetCursorKind(kCursorDrag);
        if (mHorizontal)
            mGrabX = x - ThumbOffset();
        else
            mGrabY = y - ThumbOffset();
        mDragging = true;
        return;
    }
    // A press beside the thumb uses the whole length, not the travel: x 50 of 200 gives 0.25. It
    // starts no drag, and the listener hears the new value only from OnMouseUpAt.
    const int length = mHorizontal ? mWidth : mHeight;
    if (length > 0)
        SetValue(float(mHorizontal ? x : y) / float(length));
}

void Slider::OnMouseDrag(int x, int y, int, int)
{
    if (!mDragging)
        return;
    const int travel = mHorizontal ? mWidth - mThumbWidth : mHeight - mThumbHeight;
    // Taking off the grab point keeps the thumb from jumping under the mouse. Grabbed 3 pixels in,
    // with travel 200, x 53 gives 50 / 200 = 0.25.
    const int moved = mHorizontal ? x - mGrabX : y - mGrabY;
    const float value = travel > 0 ? std::clamp(float(moved) / float(travel), 0.0f, 1.0f) : 0.0f;
    if (value == mValue)
        return;
    mValue = value;
    if (mListener)
        mListener->SliderMoved(mSliderId, value);
    InvalidateFull();
}

void Slider::OnMouseUpAt(int, int)
{
    mDragging = false;
    SetCursorKind(kCursorNormal);
    if (mListener)
        mListener->SliderMoved(mSliderId, mValue);
}

void Slider::OnMouseMove(int x, int y)
{
    SetCursorKind(OnThumb(x, y) ? kCursorDrag : kCursorNormal);
}

void Slider::MouseLeave()
{
    // A drag may leave the slider's bounds, so its cursor stays until the button is released.
    if (!mDragging)
        SetCursorKind(kCursorNormal);
}

void Slider::DrawTrack(Graphics& g, bool horizontal)
{
    Image* track = mTrackImage;
    const int trackW = track->GetWidth();
    const int trackH = track->GetHeight();
    if (horizontal) {
        const int a = trackW / 3;
        const int y = (mHeight - trackH) / 2;
        g.DrawImagePart(track, 0, y, { 0, 0, a, trackH });
        if (a > 0) {
            Graphics middle(g);
            middle.ClipRect({ a, y, mWidth - 2 * a, trackH });
            // The tile count is the middle's width divided by a, rounded up. For width 95 and a
            // 30-pixel track image, a is 10 and n is 84 / 10 = 8: the tiles reach 90 and the clip
            // cuts them at 85. An image narrower than 3 pixels gives a = 0, which the check above
            // keeps out of the division.
            for (int i = 0, n = (mWidth - a - 1) / a; i < n; ++i)
                middle.DrawImagePart(track, a + i * a, y, { a, 0, a, trackH });
        }
        g.DrawImagePart(track, mWidth - a, y, { 2 * a, 0, a, trackH });
    } else {
        const int b = trackH / 3;
        const int x = (mWidth - trackW) / 2;
        g.DrawImagePart(track, x, 0, { 0, 0, trackW, b });
        if (b > 0) {
            Graphics middle(g);
            middle.ClipRect({ x, b, trackW, mHeight - 2 * b });
            for (int i = 0, n = (mHeight - b - 1) / b; i < n; ++i)
                middle.DrawImagePart(track, x, b + i * b, { 0, b, trackW, b });
        }
        g.DrawImagePart(track, x, mHeight - b, { 0, 2 * b, trackW, b });
    }
}

void Slider::Draw(Graphics& g)
{
    if (mTrackImage) {
        DrawTrack(g, mHorizontal);
    } else if (mHorizontal) {
        g.SetColor(Tesk::Color::White);
        g.FillRect(0, mHeight / 2, mWidth, 1);
    }
    const int offset = ThumbOffset();
    const int x = mHorizontal ? offset : (mWidth - mThumbWidth) / 2;
    const int y = mHorizontal ? (mHeight - mThumbHeight) / 2 : offset;
    if (mThumbImage) {
        g.DrawImage(mThumbImage, x, y);
        return;
    }
    g.SetColor(Tesk::Color::White);
    g.FillRect(x, y, mThumbWidth, mThumbHeight);
    if (mHorizontal) {
        g.SetColor(Tesk::Color(0, 0, 255, 255));
        // Leaves a white edge of two pixels at the left and top and one at the right and bottom.
        g.FillRect(x + 2, y + 2, mThumbWidth - 3, mThumbHeight - 3);
    }
}

} // namespace Fw
