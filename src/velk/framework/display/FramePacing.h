#pragma once

#include <cstdint>

namespace Tesk {
class AnyProperties;
}

namespace Fw {

// How the main loop paces its frames, from the properties "Render.VSync" (bool, default on),
// "Render.MaxFPS" (int, default 100, clamped to 10..500) and "Render.MinFrameSleep" (int, default
// 1 ms).
struct FramePacing {
    static constexpr int kMinFps = 10;
    static constexpr int kMaxFps = 500;
    static constexpr int kMaxSleepMs = 40;

    bool vsync = true;
    int msPerFrame = 10; // the frame budget, 1000 / MaxFPS in whole milliseconds
    int minFrameSleep = 1; // ms

    // The values of props (null: the defaults). A value of another type, or a MaxFPS outside its
    // range, is logged with its key; the default or the clamped value is used.
    static FramePacing Read(const Tesk::AnyProperties* props);

    // The pacing sleep after a frame that took frameMs: the budget's rest, at least
    // minFrameSleep, at most kMaxSleepMs; 0 means no sleep.
    int SleepAfter(std::uint32_t frameMs) const;
};

// The loading throttle's extra sleep at the end of a frame that took frameMs, of which sleptMs
// were the pacing sleep: 2 × frame − 3 × slept, at most FramePacing::kMaxSleepMs; negative: none.
int ThrottleSleep(std::uint32_t frameMs, int sleptMs);

} // namespace Fw
