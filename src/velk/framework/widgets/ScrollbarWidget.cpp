/*
 * Keeps a scroll value between 0 and mMaxValue - mPageSize and turns mouse input into changes of
 * it. Track presses, thumb drags and arrow steps all end in SetValue, which clamps through
 * ClampValue, reports to the listener and asks for a redraw. The thumb's size and position are not
 * stored but computed from value, range and track at each use, so drawing and hit testing agree.
 * mRepeatTicks is shared by held track presses, counted in Tick, and held arrows, counted in
 * ButtonHeldTick.
 */
#include "velk/framework/widgets/ScrollbarWidget.h"

#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ScrollListener.h"
#include "velk/framework/widgets/ScrollbuttonWidget.h"

#include <algorithm>

namespace Fw {

namespace {

constexpr int kMinThumb = 8;
constexpr int kRepeatDelay = 25; // ticks a press is held before it repeats
constexpr int kPageRepeat = 5; // ticks between pages after that
const Tesk::Color kTrack(232, 232, 232, 255);
const Tesk::Color kTrackHeld(48, 48, 48, 255);

} // namespace

// The arrow ids matter twice: StepBy goes back for 0 and forward for anything else, and arrow type
// 0 names no direction, so the buttons also choose their arrow by id.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* scrollListener)
    : Widget(id)
    , mUpButton(new ScrollbuttonWidget(0, this, 0))
    , mDownButton(new ScrollbuttonWidget(-1, this, 0))
    , mScrollListener(scrollListener)
{
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    AddChild(mUpButton);
    AddChild(mDownButton);
    SetDisabled(true);
}

ScrollbarWidget::~ScrollbarWidget()
{
    for (ScrollbuttonWidget* button : { mUpButton, mDownButton }) {
        RemoveChild(button);
        delete button;
    }
}

void ScrollbarWidget::Report()
{
    if (mScrollListener)
        mScrollListener->ScrollValueChanged(mId, mValue);
}

// Switching this on hides the bar at once, whatever the range; the next ClampValue shows it again
// if the range exceeds a page. Switching it off leaves the visibility as it is.
void ScrollbarWidget::SetHideWhenNotNeeded(bool on)
{
    mHideWhenNotNeeded = on;
    if (on) {
        SetVisible(false);
        mUpButton->SetVisible(false);
        mDownButton->SetVisible(false);
    }
}

void ScrollbarWidget::SetEnabledAndShown(bool needed)
{
    SetDisabled(!needed);
    mUpButton->SetDisabled(!needed);
    mDownButton->SetDisabled(!needed);
    if (mHideWhenNotNeeded) {
        SetVisible(needed);
        mUpButton->SetVisible(needed);
        mDownButton->SetVisible(needed);
    }
}

void ScrollbarWidget::ClampValue()
{
    const float old = mValue;
    // The outer max must come last: when everything fits, mMaxValue - mPageSize is negative and
    // the value has to end at 0, not below.
    mValue = std::max(0.0f, std::min(mValue, mMaxValue - mPageSize));
    SetEnabledAndShown(mMaxValue > mPageSize);
    if (mValue != old)
        Report();
}

void ScrollbarWidget::SetMaxValue(float value)
{
    mMaxValue = value;
    ClampValue();
    Invalidate();
}

// Clamps against the current maximum, so the order of two changes can matter. From maximum 100,
// page 20, value 80, setting page 90 and then maximum 150 leaves value 10; the other order leaves
// 60.
void ScrollbarWidget::SetPageSize(float value)
{
    mPageSize = value;
    ClampValue();
    Invalidate();
}

void ScrollbarWidget::SetValue(float value)
{
    mValue = value;
    ClampValue();
    // ClampValue reports only a value it had to alter, so this call is what tells the listener
    // about a value already in range.
    Report();
    Invalidate();
}

// Does not move the arrows: SetBounds places them by orientation, so it has to run after this.
void ScrollbarWidget::SetHorizontal(bool on)
{
    mHorizontal = on;
    mUpButton->mHorizontal = on;
    mDownButton->mHorizontal = on;
}

bool ScrollbarWidget::IsAtEnd() const
{
    return mMaxValue - mPageSize - mValue <= 1;
}

void ScrollbarWidget::ScrollToEnd()
{
    SetValue(mMaxValue - mPageSize);
}

// An arrow's mWidth is the bar's thickness in both orientations, as SetBounds makes the arrows
// square. A bar 16 wide and 200 high has a track of 168.
int ScrollbarWidget::GetTrackSize() const
{
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize() const
{
    if (mMaxValue < mPageSize || mMaxValue <= 0)
        return 0;
    // Rounded to the nearest pixel: track 168, page 25 and maximum 100 give 42. Long ranges would
    // shrink the thumb to almost nothing, hence the minimum.
    const int size = static_cast<int>(float(GetTrackSize()) * mPageSize / mMaxValue + 0.5f);
    return std::max(size, kMinThumb);
}

int ScrollbarWidget::GetThumbPosition() const
{
    // A bar with nothing to scroll (no range) keeps its thumb at the start of the track.
    if (mMaxValue - mPageSize <= 0)
        return mUpButton->mWidth;
    // The thumb's start covers only the track left over by its own size. With track 168, thumb 42,
    // arrows 16 and value 30 of 75, that is 126 * 30 / 75 = 50, plus 16 = 66.
    const float travel = float(GetTrackSize() - GetThumbSize());
    return static_cast<int>(travel * mValue / (mMaxValue - mPageSize) + 0.5f) + mUpButton->mWidth;
}

// The inverse of GetThumbPosition. Positions beyond the track are brought back by SetValue's
// clamping; a thumb that fills the track has no travel to divide by.
void ScrollbarWidget::SetThumbPosition(int position)
{
    const int travel = GetTrackSize() - GetThumbSize();
    if (travel <= 0)
        return;
    SetValue((mMaxValue - mPageSize) * float(position - mUpButton->mWidth) / float(travel));
}

int ScrollbarWidget::ThumbCompare(int x, int y) const
{
    const int along = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (along < position)
        return -1;
    if (along >= position + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::SetBounds(int x, int y, int w, int h)
{
    Widget::SetBounds(x, y, w, h);
    if (mHorizontal) {
        mUpButton->SetBounds(0, 0, h, h);
        mDownButton->SetBounds(w - h, 0, h, h);
    } else {
        mUpButton->SetBounds(0, 0, w, w);
        mDownButton->SetBounds(0, h - w, w, w);
    }
}

void ScrollbarWidget::MouseDown(int x, int y, int, int)
{
    if (mDisabled)
        return;
    // Tick compares this point with the thumb, and dragging updates it, so held paging follows the
    // mouse.
    mLastX = x;
    mLastY = y;
    mRepeatTicks = 0;
    const int side = ThumbCompare(x, y);
    if (side < 0) {
        mPageMode = PageBack;
        SetValue(mValue - mPageSize);
    } else if (side > 0) {
        mPageMode = PageForward;
        SetValue(mValue + mPageSize);
    } else {
        mThumbPressed = true;
        // Drags are measured from the thumb position and mouse point of the press, not from the
        // previous event, so rounding does not add up.
        mPressThumbPos = GetThumbPosition();
        mPressX = x;
        mPressY = y;
    }
}

void ScrollbarWidget::Tick()
{
    Widget::Tick();
    if (mPageMode == PageNone)
        return;
    const int side = ThumbCompare(mLastX, mLastY);
    const bool notThere = (mPageMode == PageBack && side < 0) || (mPageMode == PageForward && side > 0);
    // Once the thumb reaches or passes the mouse, paging ends until the next press.
    if (!notThere) {
        mPageMode = PageNone;
        Invalidate();
        return;
    }
    ++mRepeatTicks;
    // The press itself paged once; repeats follow at ticks 25, 30, 35 and so on.
    if (mRepeatTicks >= kRepeatDelay && (mRepeatTicks - kRepeatDelay) % kPageRepeat == 0)
        SetValue(mPageMode == PageBack ? mValue - mPageSize : mValue + mPageSize);
}

void ScrollbarWidget::OnMouseDrag(int x, int y, int, int)
{
    mLastX = x;
    mLastY = y;
    if (mThumbPressed)
        SetThumbPosition(mPressThumbPos + (mHorizontal ? x - mPressX : y - mPressY));
}

void ScrollbarWidget::MouseUp(int, int, int, int)
{
    mPageMode = PageNone;
    mThumbPressed = false;
    Invalidate();
}

void ScrollbarWidget::StepBy(int id)
{
    SetValue(mValue + (id == 0 ? -1.0f : 1.0f));
}

void ScrollbarWidget::ButtonPress(int id)
{
    StepBy(id);
    mRepeatTicks = 0;
}

void ScrollbarWidget::ButtonHeldTick(int id)
{
    if (++mRepeatTicks >= kRepeatDelay)
        StepBy(id);
}

void ScrollbarWidget::DrawThumb(Graphics& g, int x, int y, int w, int h)
{
    ScrollbuttonWidget::DrawRaisedFace(g, { x, y, w, h });
}

void ScrollbarWidget::Draw(Graphics& g)
{
    const int start = mUpButton->mWidth;
    const int end = start + GetTrackSize();
    const int thumb = GetThumbPosition();
    const int size = GetThumbSize();
    const auto fill = [&](int from, int to) {
        if (mHorizontal)
            g.FillRect(from, 0, to - from, mHeight);
        else
            g.FillRect(0, from, mWidth, to - from);
    };
    g.SetColor(mPageMode == PageBack ? kTrackHeld : kTrack);
    // Without a thumb, size is 0 and its position is the track's start, so this fill is empty and
    // the last one covers the whole track.
    fill(start, thumb);
    if (size > 0) {
        if (mHorizontal)
            DrawThumb(g, thumb, 0, size, mHeight);
        else
            DrawThumb(g, 0, thumb, mWidth, size);
    }
    g.SetColor(mPageMode == PageForward ? kTrackHeld : kTrack);
    fill(thumb + size, end);
}

} // namespace Fw
