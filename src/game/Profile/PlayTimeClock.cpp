/*
 * Turns calendar readings into play time: each accumulation swaps its reading into one shared
 * atomic value and credits the difference from the reading it replaced.
 */
#include "game/Profile/PlayTimeClock.h"

#include "game/Profile/ProfileRecord.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>

namespace {

constexpr std::int64_t kUnset = -1;
std::atomic<std::int64_t> gPreviousSeconds { kUnset };

} // namespace

std::int64_t CalendarSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void AddPlayTime(ProfileRecord& record, std::int64_t now)
{
    const std::int64_t previous = gPreviousSeconds.exchange(now);
    // Nothing is credited here, yet now is already stored, so the next call measures from it.
    if (previous == kUnset || now <= previous) {
        return;
    }
    constexpr std::int64_t kMaxTotal = std::numeric_limits<std::uint32_t>::max();
    record.InGameTime = static_cast<std::uint32_t>(std::min(kMaxTotal, record.InGameTime + (now - previous)));
}

void ResetPlayTimeClock()
{
    gPreviousSeconds = kUnset;
}
