/*
 * Tests a slider along both axes: pressing the track, dragging the thumb, the cursor shown
 * meanwhile, and drawing with and without images. Some events go through the application's widget
 * manager, which is needed for hover and for moves beyond the slider's edge; others are sent to
 * the slider directly. The thumb is 10 pixels by default, so on a length of 110 it travels 100.
 */
#include "velk/framework/widgets/Slider.h"

#include "DrawLog.h"
#include "SliderLog.h"
#include "WidgetProbe.h"
#include "support/ImageFixtures.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Drawn;
using WidgetTests::Log;
using WidgetTests::SliderLog;

class SliderTest : public ::testing::Test {
protected:
    SliderTest()
    {
        slider.SetBounds(0, 0, 110, 20);
        app.GetWidgetManager()->AddChild(&slider);
    }

    Fw::WidgetManager& Manager() { return *app.GetWidgetManager(); }

    WidgetTests::CursorApp app;
    SliderLog listener;
    Fw::Slider slider { nullptr, nullptr, 9, &listener };
};

TEST_F(SliderTest, APressOnTheTrackJumpsThereWithoutTellingTheListener)
{
    // The 9 given to the constructor is not the widget's own id; it is the one reported to the
    // listener.
    EXPECT_EQ(slider.mId, -1);
    // A press divides by the full length, 55 / 110 = 0.5, not by the thumb's travel of 100.
    slider.DispatchMouseDown(55, 10, Fw::ClickLeft);
    EXPECT_FLOAT_EQ(slider.mValue, 0.5f);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(slider.mDragging);
    slider.SetValue(3);
    EXPECT_EQ(slider.mValue, 1.0f);
    slider.SetValue(-1);
    EXPECT_EQ(slider.mValue, 0.0f);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(SliderTest, DraggingTheThumbReportsEachNewValueAndTheRelease)
{
    slider.SetValue(0.5f); // thumb at 50..59
    Manager().MouseMove(52, 10);
    EXPECT_EQ(app.GetCursorType(), 2) << "the drag cursor over the thumb";
    Manager().MouseMove(30, 10);
    EXPECT_EQ(app.GetCursorType(), 0);
    Manager().MouseMove(52, 10);
    Manager().MouseDown(52, 10, Fw::ClickLeft);
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mGrabX, 2);
    // Dragging uses the travel instead: 72 less the grab offset of 2 is 70, and 70 / 100 gives
    // 0.7. The move to 600 leaves the value at 1 and reports nothing, while the release repeats
    // the last value.
    Manager().MouseMove(72, 12);
    Manager().MouseMove(500, 12);
    Manager().MouseMove(600, 12);
    EXPECT_EQ(app.GetCursorType(), 2) << "leaving while dragging keeps the drag cursor";
    Manager().MouseMove(-40, 12);
    Manager().MouseUp(-40, 12, Fw::ClickLeft);
    EXPECT_EQ(listener.Take(), (Log { "moved 9 0.7", "moved 9 1", "moved 9 0", "moved 9 0" }));
    EXPECT_FALSE(slider.mDragging);
    EXPECT_EQ(app.GetCursorType(), 0);
}

TEST_F(SliderTest, AVerticalSliderWorksAlongItsHeight)
{
    slider.mHorizontal = false;
    slider.SetBounds(0, 0, 20, 110);
    slider.DispatchMouseDown(10, 88, Fw::ClickLeft);
    EXPECT_FLOAT_EQ(slider.mValue, 0.8f);
    // The press above gave 88 / 110 = 0.8, so the thumb starts at 0.8 × 100 = 80 and this press
    // grabs it 4 pixels in.
    slider.DispatchMouseDown(3, 84, Fw::ClickLeft); // the thumb is at 80..89
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mGrabY, 4);
    slider.OnMouseDrag(3, 54, 0, -30);
    EXPECT_EQ(listener.Take(), (Log { "moved 9 0.5" }));
    EXPECT_EQ(Drawn(slider), (Log { "fill 5 50 10 10 FFFFFFFF" })) << "no track line, no blue inside";
}

TEST_F(SliderTest, WithoutImagesALineAndABlueThumb)
{
    slider.SetValue(0.25f);
    // A quarter of the travel puts the thumb at 25, centred across the height at (20 - 10) / 2 =
    // 5.
    EXPECT_EQ(Drawn(slider),
        (Log { "fill 0 10 110 1 FFFFFFFF", "fill 25 5 10 10 FFFFFFFF", "fill 27 7 7 7 0000FFFF" }));
}

TEST_F(SliderTest, TheTrackImageIsDrawnInThirdsWithTheMiddleTiled)
{
    TestSupport::MemoryImagePtr track = TestSupport::MakeFilled(30, 6, 0xFF404040u);
    TestSupport::MemoryImagePtr thumb = TestSupport::MakeFilled(8, 14, 0xFFFFFFFFu);
    Fw::Slider pictured(track.get(), thumb.get(), 1, &listener);
    EXPECT_EQ(pictured.mThumbWidth, 8);
    EXPECT_EQ(pictured.mThumbHeight, 14);
    pictured.mWidth = 105;
    pictured.mHeight = 20;
    pictured.mValue = 1;
    // Each third of the 30-pixel image is 10 wide, so the right end starts at 105 - 10 = 95, and
    // the thumb ends at 105 - 8 = 97.
    Log expected { "track 0 7 10 6 FFFFFFFF" };
    for (int x = 10; x < 100; x += 10)
        expected.push_back("track " + std::to_string(x) + " 7 10 6 FFFFFFFF");
    expected.push_back("track 95 7 10 6 FFFFFFFF");
    expected.push_back("thumb 97 3 8 14 FFFFFFFF");
    EXPECT_EQ(Drawn(pictured, { { track.get(), "track" }, { thumb.get(), "thumb" } }), expected);

    TestSupport::RecordingRender render({ 0, 0, 400, 400 });
    {
        Graphics g(&render);
        pictured.Draw(g);
    }
    // Call 0 is the left end and calls 1 to 9 are the tiles at 10 to 90. The last would reach 100,
    // so its clip has to cut it at 95.
    EXPECT_EQ(render.calls[9].clip, (TestSupport::RecordingRender::Clip { 10, 95, 7, 13 }))
        << "the tiles stop where the right end begins";
}

} // namespace
