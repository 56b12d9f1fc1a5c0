#pragma once

#include <cstdint>

class ProfileRecord;

// The play-time clock: one process-wide value, the calendar time in seconds at the previous
// accumulation, unset at first. Used on the main thread.

// The calendar time in seconds.
std::int64_t CalendarSeconds();

// Credits the time since the previous accumulation to the record's InGameTime and restarts the
// clock at now; the first accumulation only starts the clock. A clock that went back adds nothing,
// and the total stops at its largest value. Adding play time alone never flags the record as
// changed.
void AddPlayTime(ProfileRecord& record, std::int64_t now);

// Unsets the clock (tests).
void ResetPlayTimeClock();
