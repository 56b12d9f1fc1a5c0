/*
 * Keeps the thumb's pixel offset in mThumbPos beside the value inherited from Slider, and the two
 * must change together. Setting a value derives the offset from it, while dragging works the other
 * way and derives the value from a whole-pixel offset. A change of bounds or thumb image alters
 * the travel, so both run SetValueNotify with the current value to place the thumb again.
 */
#include "velk/framework/widgets/Slider2.h"

#include "velk/framework/image/Image.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace Fw {

Slider2::Slider2(
    Image* trackImage, Image* thumbImage, int id, int leftMargin, int rightMargin, SliderListener* listener)
    : Slider(trackImage, thumbImage, id, listener)
    , mLeftMargin(leftMargin)
    , mRightMargin(rightMargin)
{
    if (thumbImage) {
        mThumb2Width = thumbImage->GetWidth();
        mThumb2Height = thumbImage->GetHeight();
    }
    SetValueNotify(0);
}

// Width 200, margins of 10 and a 20-pixel thumb leave 160. It can be zero or negative while the
// slider is too narrow, which OnMouseDrag checks before dividing.
int Slider2::Range() const
{
    return mWidth - mRightMargin - mLeftMargin - mThumb2Width;
}

void Slider2::SetValueNotify(float value)
{
    // Done even when the value is unchanged, as SetBounds and SetThumbImage rely on it.
    mThumbPos = static_cast<int>(value * float(Range()));
    if (value != mValue) {
        mValue = value;
        if (mListener)
            mListener->SliderMoved(mSliderId, value);
    }
    InvalidateFull();
}

void Slider2::SetValue(float value)
{
    Slider::SetValue(value);
    // Uses mValue, which the base has just clamped, not the raw argument.
    mThumbPos = static_cast<int>(mValue * float(Range()));
}

void Slider2::SetBounds(int x, int y, int w, int h)
{
    Slider::SetBounds(x, y, w, h);
    SetValueNotify(mValue);
}

void Slider2::SetThumbImage(Image* image)
{
    mThumbImage = image;
    if (image) {
        mThumb2Width = image->GetWidth();
        mThumb2Height = image->GetHeight();
    }
    SetValueNotify(mValue);
}

void Slider2::DispatchMouseDown(int x, int, int)
{
    if (!OnThumb(x))
        return;
    SetCursorKind(kCursorDrag);
    mDragging = true;
    mGrabOffset = x - ThumbLeft();
}

void Slider2::OnMouseDrag(int x, int, int, int)
{
    if (!mDragging)
        return;
    const int range = Range();
    // With range 160, left margin 10 and a grab 5 pixels in, x 55 gives offset 40 and value 0.25.
    // Moves that leave the offset unchanged are not reported.
    const int pos = range > 0 ? std::clamp(x - mGrabOffset - mLeftMargin, 0, range) : 0;
    if (pos == mThumbPos)
        return;
    mThumbPos = pos;
    mValue = range > 0 ? float(pos) / float(range) : 0.0f;
    if (mListener)
        mListener->SliderMoved(mSliderId, mValue);
    InvalidateFull();
}

void Slider2::OnMouseUpAt(int x, int y)
{
    // The base ends the drag and sends SliderMoved, so it has to run before SliderReleased.
    Slider::OnMouseUpAt(x, y);
    if (mListener)
        mListener->SliderReleased(mSliderId, mValue);
}

void Slider2::OnMouseMove(int x, int)
{
    SetCursorKind(OnThumb(x) ? kCursorDrag : kCursorNormal);
}

void Slider2::Draw(Graphics& g)
{
    if (mTrackImage) {
        DrawTrack(g, true);
    } else if (mDrawFrame) {
        g.SetColor(Tesk::Color::Black);
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
    if (mThumbImage) {
        g.DrawImage(mThumbImage, ThumbLeft(), (mHeight - mThumbImage->GetHeight()) / 2);
        return;
    }
    g.SetColor(Tesk::Color::Black);
    g.FillRect(ThumbLeft(), (mHeight - mThumb2Height) / 2, mThumb2Width, mThumb2Height);
}

} // namespace Fw
