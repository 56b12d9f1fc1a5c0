#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// Sums and products of sizes, counts and content values are taken in 64 bits and brought back
// into an int here, saturating instead of wrapping.
inline int ClampToInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A float from content (a position, a size) as an int: the fraction cut off as a cast would, NaN
// as 0, and values beyond the int range at its nearest end (a plain cast of those is undefined).
inline int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // float(INT_MAX) is 2^31, one above INT_MAX: a value that reaches it is out of range.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
