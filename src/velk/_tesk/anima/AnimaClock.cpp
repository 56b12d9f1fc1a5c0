/*
 * Keeps the shared millisecond clock of the anima controls, maps times into a range and moves a
 * range through an archive. ClampTime chooses the mode by the end that was passed, and MapBySide
 * then lets the time through, wraps it or holds it at that end. The clock is one atomic number,
 * written by TickAnimaClock and read by GetAnimaClock.
 */
#include "velk/_tesk/anima/AnimaClock.h"

#include "platform/Clock.h"
#include "velk/_tesk/archive/IOArchive.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Ticked by the main thread, read by anima controls that loading threads create.
std::atomic<std::uint32_t> gAnimaClock { 0 };

// The names stand in the order of ClampMode's values 0 to 4; a change to the enum must be made
// here too.
const VFS::TheEnumInfo kClampModeInfo(0, 4, "None\0Const\0Looped\0PingPong\0Once\0");

// Wraps t into [lo, hi] by whole periods. A range of no length cannot be wrapped: the time goes
// to lo, and the side still says where it was.
float LoopMapping(float t, float lo, float hi, int& side)
{
    if (lo <= t && t <= hi) {
        side = 0;
        return t;
    }
    const float d = hi - lo;
    // Written as a negation so that a NaN length is caught along with zero and negative ones,
    // before the division.
    if (!(d > 0)) {
        side = t < lo ? -1 : 1;
        return lo;
    }
    // The periods are counted in single precision; far-off times are held within int range.
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    float periods = std::floor((t - lo) / d);
    // The negated test also catches NaN, which would make the cast to int undefined.
    if (!(periods > -kLimit)) {
        periods = -kLimit;
    } else if (periods > kLimit) {
        periods = kLimit;
    }
    // With lo 2 and hi 5, t = 9 gives floor(7 / 3) = 2 periods and the time 3; t = 1 gives -1 and
    // the time 4.
    const int n = static_cast<int>(periods);
    side = n;
    return t - d * static_cast<float>(n);
}

// Wraps over a range of double length and folds its second half back. With lo 0 and hi 10, t = 13
// stays 13 in 0 to 20 and becomes 7, while t = 25 wraps to 5 and is returned as it is.
float PingPongMapping(float t, float lo, float hi, int& side)
{
    float r = LoopMapping(t, lo, hi + (hi - lo), side);
    if (r > hi) {
        r = 2 * hi - r;
    }
    return r;
}

float MapBySide(ClampMode mode, float t, float lo, float hi, float end, int outside, int& side)
{
    switch (mode) {
    case ClampMode::None:
        side = outside;
        return t;
    case ClampMode::Looped:
        return LoopMapping(t, lo, hi, side);
    case ClampMode::PingPong:
        return PingPongMapping(t, lo, hi, side);
    case ClampMode::Const:
    case ClampMode::Once:
        break;
    }
    // Const and Once give the same result here: past the end of 0 to 10, t = 12 gives 10 with side
    // 1. Telling the two apart is left to the caller.
    side = outside;
    return end;
}

} // namespace

std::uint32_t TickAnimaClock()
{
    const std::uint32_t now = Plat::NowMs();
    // Relaxed order is enough for a lone number, but seeing a new tick does not tell a reader that
    // other data of the frame is visible.
    gAnimaClock.store(now, std::memory_order_relaxed);
    return now;
}

std::uint32_t GetAnimaClock()
{
    return gAnimaClock.load(std::memory_order_relaxed);
}

const VFS::EnumInfo& ClampModeInfo()
{
    return kClampModeInfo;
}

float ClampTime(ClampMode before, ClampMode after, float t, float lo, float hi, int& side)
{
    if (t < lo) {
        return MapBySide(before, t, lo, hi, lo, -1, side);
    }
    if (t > hi) {
        return MapBySide(after, t, lo, hi, hi, 1, side);
    }
    side = 0;
    return t;
}

namespace Tesk {

namespace {

bool SerializeMode(VFS::ValueIOStream& stream, ClampMode& mode)
{
    VFS::EnumValueRef ref { &ClampModeInfo(), static_cast<int>(mode) };
    const bool moved = VFS::SerializeValue(stream, ref);
    mode = static_cast<ClampMode>(ref.value);
    return moved;
}

} // namespace

bool AnimaRange::Serialize(VFS::IOArchive& archive)
{
    if (!archive.Tag("Clamp")) {
        return false;
    }
    VFS::ValueIOStream& clamp = archive.GetValueStream();
    bool whole = SerializeMode(clamp, clampBefore);
    VFS::SerializeValue(clamp, VFS::Separator { " , " });
    // The call stands before the && so that the second mode is moved even when the first one
    // failed; hi is treated the same way below.
    whole = SerializeMode(clamp, clampAfter) && whole;
    if (!whole || !archive.Tag("Range")) {
        return false;
    }
    VFS::ValueIOStream& range = archive.GetValueStream();
    whole = VFS::SerializeValue(range, lo);
    VFS::SerializeValue(range, VFS::Separator { " , " });
    return VFS::SerializeValue(range, hi) && whole;
}

} // namespace Tesk
