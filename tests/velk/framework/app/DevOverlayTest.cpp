/*
 * Checks the arithmetic behind the developer overlay: frame rate, averages, the box's next corner,
 * pixel ratio and colour blending. The helpers take times and sizes as arguments, so the tests
 * pass exact values and need neither a clock nor a window.
 */
#include "velk/framework/app/DevOverlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(DevOverlayTest, FramesPerSecond)
{
    // The ring counts stamps over their span: frames every 10 ms keep 101 stamps over 1000 ms.
    Fw::FrameTimeRing ring;
    int fps = 0;
    for (int i = 0; i < 100; ++i)
        fps = ring.AddFrame(1000u + std::uint32_t(i) * 10);
    EXPECT_EQ(fps, 101); // (100 × 100000 / 990 + 5) / 100
    // From here old stamps fall out: those at most 1000 ms old stay, 101 of them at 10 ms steps,
    // and the rate holds at 101 × 1000 / 1000.
    for (int i = 100; i < 300; ++i)
        fps = ring.AddFrame(1000u + std::uint32_t(i) * 10);
    EXPECT_EQ(ring.Count(), 101);
    EXPECT_EQ(fps, 101);
    // After a pause of two seconds, two stamps 2000 ms apart remain.
    EXPECT_EQ(ring.AddFrame(1000u + 2990 + 2000), 1);
    EXPECT_EQ(ring.Count(), 2);

    Fw::FrameTimeRing full;
    // At 1 ms steps the 300 stamps span 299 ms, so none is too old and the ring's size is what
    // limits them.
    for (int i = 0; i < 300; ++i)
        full.AddFrame(5000u + std::uint32_t(i));
    EXPECT_EQ(full.Count(), Fw::FrameTimeRing::kSize) << "the ring holds at most 256 stamps";

    Fw::FrameTimeRing wrapping;
    wrapping.AddFrame(0xFFFFFFF0u);
    // Unsigned subtraction gives 0x10 - 0xFFFFFFF0 = 32 ms across the wrap. Two stamps over 32 ms
    // make 62.5, cut to 62.
    EXPECT_EQ(wrapping.AddFrame(0x00000010u), 62) << "the clock's wrap is no pause";
}

TEST(DevOverlayTest, AveragesOverTwoWindows)
{
    Fw::FrameAverage average;
    // Without samples the average is 0, not a division by zero.
    EXPECT_EQ(average.Average(), 0.0);
    for (int i = 0; i < 64; ++i)
        average.Add(10);
    EXPECT_EQ(average.Average(), 10.0);
    // The full window of 64 still counts beside the new one, so a single outlier moves the average
    // only a little.
    average.Add(74); // a new window: (64 × 10 + 74) / 65
    EXPECT_DOUBLE_EQ(average.Average(), (640.0 + 74.0) / 65.0);
}

TEST(DevOverlayTest, BoxCornersInTurn)
{
    // This place is 5 pixels from the edges, the corners are 4, so it matches none of them and the
    // turn starts at the top left.
    Fw::TRect<int> box { 1024 - 100 - 5, 768 - 14 - 5, 100, 14 }; // the initial bottom-right place
    const Fw::TPoint<int> expected[] = { { 4, 4 }, { 4, 750 }, { 920, 4 }, { 920, 750 }, { 4, 4 } };
    for (const Fw::TPoint<int>& corner : expected) {
        box = Fw::NextOverlayCorner(box, 1024, 768);
        EXPECT_EQ(Fw::TPoint<int>(box.mX, box.mY), corner);
    }
}

TEST(DevOverlayTest, PixelRatioAndColours)
{
    char text[16];
    // The ratio compares areas: 1280 × 960 / (1024 × 768) = 1.5625, printed as 1.6.
    std::snprintf(text, sizeof text, "x%2.1f ", Fw::PixelRatio(1280, 960, 1024, 768));
    EXPECT_EQ(std::string(text), "x1.6 ");
    EXPECT_EQ(Fw::PixelRatio(1024, 768, 0, 0), 0.0);

    const Tesk::Color red(0xFFFF0000u);
    const Tesk::Color white(0xFFFFFFFFu);
    EXPECT_EQ(Fw::BlendColor(red, white, (20 - 20) * 0.025f), red) << "20 fps and below: red";
    EXPECT_EQ(Fw::BlendColor(red, white, (90 - 20) * 0.025f), white) << "clamped to white";
    // Halfway between 0 and 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(Fw::BlendColor(red, white, (40 - 20) * 0.025f), Tesk::Color(255, 127, 127, 255));
}

} // namespace
