/*
 * Tests a slider whose thumb moves between two side margins, with mouse events sent through a
 * widget manager as in a running program. The value from 0 to 1 and the thumb's pixel offset have
 * to stay in step through dragging, resizing and a change of thumb image. Which of these changes
 * reach the listener is checked as well.
 */
#include "velk/framework/widgets/Slider2.h"

#include "DrawLog.h"
#include "SliderLog.h"
#include "support/ImageFixtures.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Drawn;
using WidgetTests::Log;

// A 120-wide slider with margins of 10 and a thumb 10 wide: the thumb travels 90 pixels.
class Slider2Test : public ::testing::Test {
protected:
    Slider2Test()
    {
        slider.SetBounds(0, 0, 120, 30);
        manager.AddChild(&slider);
    }

    Fw::WidgetManager manager { nullptr };
    WidgetTests::SliderLog listener;
    Fw::Slider2 slider { nullptr, nullptr, 3, 10, 10, &listener };
};

TEST_F(Slider2Test, DraggingPinsTheThumbAtEitherEndAndReleaseReportsTwice)
{
    EXPECT_TRUE(listener.heard.empty()) << "neither construction nor sizing at value 0 tells anything";
    slider.SetValueNotify(0.5f);
    EXPECT_EQ(slider.mThumbPos, 45);
    EXPECT_EQ(listener.Take(), (Log { "moved 3 0.5" }));

    manager.MouseDown(30, 15, Fw::ClickLeft);
    manager.MouseUp(30, 15, Fw::ClickLeft);
    EXPECT_EQ(slider.mThumbPos, 45) << "a press on the track does nothing";
    listener.Take();

    manager.MouseDown(60, 15, Fw::ClickLeft); // the thumb is at 55..64
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mGrabOffset, 5);
    // The grab offset and the left margin come off first: 69 - 5 - 10 = 54, and 54 / 90 gives 0.6.
    manager.MouseMove(69, 15);
    manager.MouseMove(200, 15);
    manager.MouseMove(300, 15);
    manager.MouseMove(-50, 15);
    manager.MouseMove(-100, 15);
    manager.MouseUp(-100, 15, Fw::ClickLeft);
    // The moves to 300 and -100 change nothing and are not reported; the second "moved 3 0" comes
    // from the release.
    EXPECT_EQ(
        listener.Take(), (Log { "moved 3 0.6", "moved 3 1", "moved 3 0", "moved 3 0", "released 3 0" }));
    EXPECT_FALSE(slider.mDragging);
}

TEST_F(Slider2Test, ResizingKeepsTheValueAndMovesTheThumb)
{
    slider.SetValueNotify(0.5f);
    listener.Take();
    slider.SetBounds(0, 0, 220, 30);
    EXPECT_EQ(slider.mValue, 0.5f);
    EXPECT_EQ(slider.mThumbPos, 95);
    EXPECT_TRUE(listener.heard.empty());

    // SetValue (the options screen's call) moves the thumb too, silently.
    slider.SetValue(0.25f);
    // Travel is now 220 - 20 - 10 = 190, and a quarter of it, 47.5, is cut to 47.
    EXPECT_EQ(slider.mThumbPos, 47);
    slider.SetValue(4);
    EXPECT_EQ(slider.mThumbPos, 190);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(Slider2Test, DrawsAFrameAndABlackThumbWithoutImages)
{
    slider.SetValueNotify(1);
    EXPECT_EQ(Drawn(slider), (Log { "rect 0 0 119 29 000000FF", "fill 100 2 10 25 000000FF" }));
    slider.SetDrawFrame(false);
    EXPECT_EQ(Drawn(slider), (Log { "fill 100 2 10 25 000000FF" }));

    TestSupport::MemoryImagePtr thumb = TestSupport::MakeFilled(6, 12, 0xFFFFFFFFu);
    slider.SetThumbImage(thumb.get());
    // The narrower thumb lengthens the travel to 120 - 20 - 6 = 94, so at value 1 the thumb has to
    // move.
    EXPECT_EQ(slider.mThumbPos, 94);
    EXPECT_EQ(Drawn(slider, { { thumb.get(), "thumb" } }), (Log { "thumb 104 9 6 12 FFFFFFFF" }));
}

} // namespace
