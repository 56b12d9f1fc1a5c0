#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// Sums and products of sizes, counts and content values are taken in 64 bits and brought back
// into an int here, saturating instead of wrapping.
inline int ClampToInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
