/*
 * Turns the frame-rate properties into a budget in whole milliseconds and works out how long to
 * sleep once a frame's duration is known. The sleeps stay within 0 and kMaxSleepMs, whatever the
 * properties hold.
 */
#include "velk/framework/display/FramePacing.h"

#include "velk/_tesk/properties/PropRead.h"
#include "velk/core/Debug.h"

#include <algorithm>

namespace Fw {

FramePacing FramePacing::Read(const Tesk::AnyProperties* props)
{
    FramePacing pacing;
    if (props == nullptr)
        return pacing;
    pacing.vsync = AnyProps::GetLogged<bool>(*props, "Render.VSync", true, "bool");
    const int fps = AnyProps::GetLogged<int>(*props, "Render.MaxFPS", 100, "int");
    const int clamped = std::clamp(fps, kMinFps, kMaxFps);
    if (clamped != fps) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Property \"Render.MaxFPS\" " << fps << " is outside " << kMinFps << ".."
                                << kMaxFps << "; " << clamped << " is used\n";
    }
    // The clamp has ruled out a zero divisor; the division truncates, so 60 frames per second
    // gives 16 ms.
    pacing.msPerFrame = 1000 / clamped;
    pacing.minFrameSleep = AnyProps::GetLogged<int>(*props, "Render.MinFrameSleep", 1, "int");
    return pacing;
}

int FramePacing::SleepAfter(std::uint32_t frameMs) const
{
    // Frame times past the budget only need to compare as "later", so they are capped first.
    const int frame = int(std::min<std::uint32_t>(frameMs, 1000000));
    int sleep = msPerFrame - frame;
    if (sleep < minFrameSleep)
        sleep = minFrameSleep;
    // minFrameSleep is read without a range check, so this also bounds a negative or huge one.
    return std::clamp(sleep, 0, kMaxSleepMs);
}

int ThrottleSleep(std::uint32_t frameMs, int sleptMs)
{
    const int frame = int(std::min<std::uint32_t>(frameMs, 1000000));
    // A 20 ms frame with 4 ms slept gives 40 - 12 = 28.
    const int extra = std::min(2 * frame - 3 * sleptMs, FramePacing::kMaxSleepMs);
    return std::max(extra, 0);
}

} // namespace Fw
