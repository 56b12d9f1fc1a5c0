/*
 * Computes what a developer overlay shows: a frame rate from recent time stamps and a two-window
 * average, each with its own state, and stateless arithmetic for colours, box placement and pixel
 * ratio.
 */
#include "velk/framework/app/DevOverlay.h"

#include <algorithm>

namespace Fw {

int FrameTimeRing::AddFrame(std::uint32_t now)
{
    mStamps[std::size_t((mOldest + mCount) % kSize)] = now;
    if (mCount < kSize)
        ++mCount;
    else
        mOldest = (mOldest + 1) % kSize;
    while (mCount > 2 && now - mStamps[std::size_t(mOldest)] > 1000) {
        mOldest = (mOldest + 1) % kSize;
        --mCount;
    }
    // The span is at least 1 ms, so a lone first stamp gives 1000 instead of a division by zero.
    const std::uint32_t span = std::max<std::uint32_t>(now - mStamps[std::size_t(mOldest)], 1);
    return int((std::int64_t(mCount) * 100000 / span + 5) / 100);
}

void FrameAverage::Add(std::int64_t value)
{
    // The 65th value closes the window: 64 frames and their sum become the previous window, and
    // this value starts the new one.
    if (++mFrames > kWindow) {
        mPreviousSum = mSum;
        mPreviousFrames = mFrames - 1;
        mFrames = 1;
        mSum = 0;
    }
    mSum += value;
}

double FrameAverage::Average() const
{
    const int frames = mFrames + mPreviousFrames;
    return frames > 0 ? double(mSum + mPreviousSum) / frames : 0.0;
}

Tesk::Color BlendColor(const Tesk::Color& from, const Tesk::Color& to, float factor)
{
    const float f = std::clamp(factor, 0.0f, 1.0f);
    const auto mix = [f](int a, int b) { return int(float(a) + float(b - a) * f); };
    return { mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a) };
}

TRect<int> NextOverlayCorner(const TRect<int>& box, int screenWidth, int screenHeight)
{
    // Bit 1 of q means the right half, bit 0 the lower half; a box at 4, 4 gives 0, so next is 1,
    // bottom-left.
    const int q = (box.mX > screenWidth / 2 ? 2 : 0) + (box.mY > screenHeight / 2 ? 1 : 0);
    const int next = (q + 1) % 4;
    TRect<int> moved = box;
    moved.mY = (next & 1) ? screenHeight - box.mHeight - 4 : 4;
    moved.mX = (next & 2) ? screenWidth - box.mWidth - 4 : 4;
    return moved;
}

double PixelRatio(int deviceWidth, int deviceHeight, int logicalWidth, int logicalHeight)
{
    const std::int64_t logical = std::int64_t(logicalWidth) * logicalHeight;
    if (logical <= 0)
        return 0.0;
    return double(std::int64_t(deviceWidth) * deviceHeight * 256 / logical) / 256.0;
}

} // namespace Fw
