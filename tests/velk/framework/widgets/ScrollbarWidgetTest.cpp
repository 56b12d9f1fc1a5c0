/*
 * Tests a scroll bar's thumb geometry and its ways of moving: dragging, holding the track, holding
 * an arrow and setting values directly. All of them keep the value between 0 and total minus page,
 * here 20 - 5 = 15. Time passes only through Tick and ButtonHeldTick, so the tests call these by
 * hand and can count the exact tick of each step.
 */
#include "velk/framework/widgets/ScrollbarWidget.h"

#include "velk/framework/widgets/ScrollListener.h"
#include "velk/framework/widgets/ScrollbuttonWidget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScrollLog : public Fw::ScrollListener {
public:
    void ScrollValueChanged(int, float value) override { values.push_back(value); }
    std::vector<float> values;
};

// A vertical bar 15 wide and 135 high: arrows of 15, a track of 105.
class ScrollbarWidgetTest : public ::testing::Test {
protected:
    ScrollbarWidgetTest()
    {
        bar.SetBounds(0, 0, 15, 135);
        bar.SetMaxValue(20);
        bar.SetPageSize(5);
    }

    ScrollLog listener;
    Fw::ScrollbarWidget bar { 4, &listener };
};

TEST_F(ScrollbarWidgetTest, TheThumbShowsThePageWithinTheTotal)
{
    EXPECT_EQ(bar.mUpButton->mY, 0);
    EXPECT_EQ(bar.mDownButton->mY, 120);
    EXPECT_EQ(bar.GetTrackSize(), 105);
    EXPECT_EQ(bar.GetThumbSize(), 26); // 105 × 5 / 20, rounded
    EXPECT_EQ(bar.GetThumbPosition(), 15);
    bar.SetValue(15);
    // The thumb travels what the track leaves over, 105 - 26 = 79 pixels, and starts below the
    // 15-pixel arrow.
    EXPECT_EQ(bar.GetThumbPosition(), 15 + 79);
    bar.SetMaxValue(1000);
    EXPECT_EQ(bar.GetThumbSize(), 8) << "never smaller than 8";

    bar.SetMaxValue(20);
    bar.SetValue(0);
    // Emptied here so that the last value checked at the end can only come from the drag.
    listener.values.clear();
    bar.MouseDown(7, 20, 0, 1); // on the thumb
    bar.OnMouseDrag(7, 20 + 79, 0, 79);
    EXPECT_EQ(bar.mValue, 15);
    bar.OnMouseDrag(7, 300, 0, 0);
    EXPECT_EQ(bar.mValue, 15);
    bar.MouseUp(7, 300, 0, 1);
    EXPECT_FALSE(bar.mThumbPressed);
    EXPECT_EQ(listener.values.back(), 15);
}

TEST_F(ScrollbarWidgetTest, HoldingTheTrackPagesAfter25TicksEvery5UntilTheThumbReachesTheMouse)
{
    // At value 0 the thumb covers 15..40, so 110 lies on the track below it. Paging goes on only
    // while the thumb is short of the mouse.
    bar.MouseDown(7, 110, 0, 1); // below the thumb
    EXPECT_EQ(bar.mValue, 5) << "one page at once";
    EXPECT_EQ(bar.mPageMode, Fw::ScrollbarWidget::PageForward);
    std::vector<int> pagedAt;
    for (int tick = 1; tick <= 60; ++tick) {
        const float before = bar.mValue;
        bar.Tick();
        if (bar.mValue != before)
            pagedAt.push_back(tick);
    }
    // Pages at ticks 25 and 30 bring the value to 15; the thumb (94..119) then covers the mouse.
    EXPECT_EQ(pagedAt, (std::vector<int> { 25, 30 }));
    EXPECT_EQ(bar.mValue, 15);
    EXPECT_EQ(bar.mPageMode, Fw::ScrollbarWidget::PageNone);

    bar.MouseDown(7, 16, 0, 1);
    EXPECT_EQ(bar.mValue, 10);
    bar.MouseUp(7, 16, 0, 1);
    // Forty ticks run past the 25-tick delay, so paging that was still active would show.
    for (int tick = 0; tick < 40; ++tick)
        bar.Tick();
    EXPECT_EQ(bar.mValue, 10) << "a release stops paging";
}

TEST_F(ScrollbarWidgetTest, ArrowsStepByOneAndRepeatEveryTickAfter25)
{
    // Id -1 steps forward and id 0 steps back. The press itself makes the first step; the held
    // ticks 25 and 26 add one each, giving 3.
    bar.ButtonPress(-1);
    EXPECT_EQ(bar.mValue, 1);
    for (int tick = 1; tick <= 24; ++tick)
        bar.ButtonHeldTick(-1);
    EXPECT_EQ(bar.mValue, 1);
    bar.ButtonHeldTick(-1);
    bar.ButtonHeldTick(-1);
    EXPECT_EQ(bar.mValue, 3);
    bar.ButtonPress(0);
    EXPECT_EQ(bar.mValue, 2);
    bar.ScrollToEnd();
    EXPECT_EQ(bar.mValue, 15);
    EXPECT_TRUE(bar.IsAtEnd());
}

TEST_F(ScrollbarWidgetTest, EverythingFittingDisablesTheBarAndHidesItWhenAsked)
{
    EXPECT_FALSE(bar.mDisabled);
    bar.SetValue(10);
    // With total equal to page the range is 0, so the value 10 has to fall back to 0.
    bar.SetMaxValue(5);
    EXPECT_EQ(bar.mValue, 0);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    EXPECT_TRUE(bar.mDownButton->mDisabled);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_EQ(bar.GetThumbPosition(), 15) << "no division by an empty range";
    EXPECT_EQ(bar.GetThumbSize(), 105) << "the whole track";

    bar.SetHideWhenNotNeeded(true);
    EXPECT_FALSE(bar.mVisible);
    bar.SetMaxValue(6);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mUpButton->mVisible);
    EXPECT_FALSE(bar.mDownButton->mDisabled);
    bar.SetMaxValue(2);
    EXPECT_FALSE(bar.mVisible);
    // A total below the page leaves no thumb, whereas a total equal to the page gave one filling
    // the track.
    EXPECT_EQ(bar.GetThumbSize(), 0);
}

} // namespace
