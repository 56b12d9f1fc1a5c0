#pragma once

#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <array>
#include <cstdint>

namespace Fw {

// The frame times of the last second, for the developer overlay's frames per second: up to 256
// time stamps (ms); stamps older than a second go while more than two are held.
class FrameTimeRing {
public:
    static constexpr int kSize = 256;

    // Records a frame drawn at now (ms) and answers the frames per second.
    int AddFrame(std::uint32_t now);
    int Count() const { return mCount; }

private:
    std::array<std::uint32_t, kSize> mStamps {};
    int mOldest = 0;
    int mCount = 0;
};

// A running average over the last 64 to 128 values: the current window of up to 64 values and the
// window before it.
class FrameAverage {
public:
    static constexpr int kWindow = 64;

    void Add(std::int64_t value);
    double Average() const;

private:
    int mFrames = 0;
    std::int64_t mSum = 0;
    int mPreviousFrames = 0;
    std::int64_t mPreviousSum = 0;
};

// Blends from one colour to another per channel; factor is clamped to 0..1.
Tesk::Color BlendColor(const Tesk::Color& from, const Tesk::Color& to, float factor);

// The overlay box's next corner: top-left, bottom-left, top-right, bottom-right in turn, 4 pixels
// from the screen's edges.
TRect<int> NextOverlayCorner(const TRect<int>& box, int screenWidth, int screenHeight);

// The device's pixel count against the logical screen's, as the overlay shows it ("x%2.1f").
double PixelRatio(int deviceWidth, int deviceHeight, int logicalWidth, int logicalHeight);

} // namespace Fw
