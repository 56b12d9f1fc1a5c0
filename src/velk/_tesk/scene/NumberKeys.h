#pragma once

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/core/Color.h"

namespace Tesk {

// The numbers of a content file's keys (particle systems, ambient tracks), checked as they load. A
// value that is not a number, or lies beyond what the key can mean, is reported through the content
// error report, naming the file, the line, the key and what is wrong, and the key's default is
// kept, so that the content still plays. Valid values, absent keys and saving go through the
// archive's own transfers unchanged.

// One number within low..high: a decimal with an optional fraction and exponent for a float, a
// whole number for an int.
void NumberKey(
    VFS::IOArchive& archive, const char* name, float& value, float fileDefault, float low, float high);
void NumberKey(VFS::IOArchive& archive, const char* name, int& value, int fileDefault, int low, int high);
// Four whole channels of 0..255, separated by blanks or commas.
void ColorKey(VFS::IOArchive& archive, const char* name, Color& value, const Color& fileDefault);
// A range of one or two decimals within low..high, as the archive's SerializeRange reads it (a single
// number sets the low end only).
void RangeKey(VFS::IOArchive& archive, const char* name, float (&range)[2], float defaultLow,
    float defaultHigh, float low, float high);

} // namespace Tesk
