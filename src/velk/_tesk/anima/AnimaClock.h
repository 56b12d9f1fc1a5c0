#pragma once

#include <cstdint>

namespace VFS {
class IOArchive;
class EnumInfo;
} // namespace VFS

// The global anima clock: the millisecond count (Plat::NowMs) taken once per frame, so that an
// anima control shared by many animas advances once per frame. The main thread ticks it; any
// thread may read it (anima controls are created on loading threads).

// Refreshes the clock from Plat::NowMs and returns it. The application's draw calls it once per
// frame before drawing.
std::uint32_t TickAnimaClock();
// The clock as the last TickAnimaClock left it (0 before the first).
std::uint32_t GetAnimaClock();

// What happens to a time outside an anima range. Read and written by name ("None", "Const",
// "Looped", "PingPong", "Once"; any case); an unknown name reads as Once.
enum class ClampMode : int {
    None = 0, // time passes unchanged
    Const = 1, // time holds at the range end and the control stops
    Looped = 2, // time wraps around the range
    PingPong = 3, // time runs forth and back
    Once = 4, // the control stops and rewinds to the other end
};

const VFS::EnumInfo& ClampModeInfo();

namespace Tesk {

struct AnimaRange {
    float lo = 0;
    float hi = 0;
    ClampMode clampBefore = ClampMode::Const; // applies below lo
    ClampMode clampAfter = ClampMode::Const; // applies above hi

    // The tag "Clamp" ("<before> , <after>" by name), then the tag "Range" ("<lo> , <hi>"); false
    // when either is missing or unreadable.
    bool Serialize(VFS::IOArchive& archive);
};

} // namespace Tesk

// Maps t into [lo, hi] by the range's clamp modes and tells on which side it was: 0 inside (both
// ends included), negative below, positive above (for Looped and PingPong the number of periods
// wrapped).
float ClampTime(ClampMode before, ClampMode after, float t, float lo, float hi, int& side);
inline float ClampTime(const Tesk::AnimaRange& range, float t, int& side)
{
    return ClampTime(range.clampBefore, range.clampAfter, t, range.lo, range.hi, side);
}
