#pragma once

#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

namespace Fw {

class ScrollListener;
class ScrollbuttonWidget;

// A vertical (or horizontal) scroll bar: a track with a thumb between two arrow buttons. Values
// are floats: mValue runs from 0 to mMaxValue - mPageSize, and the thumb's share of the track is
// mPageSize / mMaxValue. A press on the track pages towards the mouse, and keeps paging (after
// 25 ticks, every 5 ticks) until the thumb reaches it; the thumb is dragged; the arrows step by 1,
// every tick once held for 25 ticks. While everything fits the bar and its arrows are disabled,
// and hidden when asked.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    // scrollListener may be null. The arrows are created disabled, as children.
    ScrollbarWidget(int id, ScrollListener* scrollListener);
    // Removes and destroys the arrows.
    ~ScrollbarWidget() override;
    ScrollbarWidget(const ScrollbarWidget&) = delete;
    ScrollbarWidget& operator=(const ScrollbarWidget&) = delete;

    void Tick() override;
    void Draw(Graphics& g) override;
    void SetBounds(int x, int y, int w, int h) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseUpAt(int, int) override { }
    void OnMouseDrag(int x, int y, int dx, int dy) override;

    void ButtonPress(int id) override;
    void ButtonHeldTick(int id) override;

    virtual void SetHideWhenNotNeeded(bool on);
    virtual void SetMaxValue(float value);
    virtual void SetPageSize(float value);
    // Clamped, then reported.
    virtual void SetValue(float value);
    virtual void SetHorizontal(bool on);
    // Within one unit of the end.
    virtual bool IsAtEnd() const;
    virtual void ScrollToEnd();
    virtual void DrawThumb(Graphics& g, int x, int y, int w, int h);
    // Pixels between the arrows.
    virtual int GetTrackSize() const;
    virtual int GetThumbSize() const;
    // Offset of the thumb along the bar.
    virtual int GetThumbPosition() const;
    // Keeps the value in range, enables (and shows) the bar only while there is something to
    // scroll, and reports a changed value.
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // Along the bar: -1 before the thumb, 1 after it, 0 on it.
    virtual int ThumbCompare(int x, int y) const;

    // Modes of a held press on the track.
    enum PageMode : int { PageNone = 0, PageBack = 1, PageForward = 2 };

    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    bool mHideWhenNotNeeded = false;
    float mValue = 0;
    float mMaxValue = 0;
    float mPageSize = 0;
    bool mHorizontal = false;
    bool mThumbPressed = false;
    int mPressThumbPos = 0;
    int mPressX = 0;
    int mPressY = 0;
    int mPageMode = PageNone;
    int mRepeatTicks = 0;
    int mLastX = 0;
    int mLastY = 0;
    ScrollListener* mScrollListener;

private:
    void Report();
    void SetEnabledAndShown(bool needed);
    // The step of an arrow: -1 for the one with id 0, 1 for the other.
    void StepBy(int id);
};

} // namespace Fw
