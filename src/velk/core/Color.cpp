#include "velk/core/Color.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Tesk {
namespace {

constexpr int Color::*kChannels[4] = { &Color::r, &Color::g, &Color::b, &Color::a };

// Channels are ints meant for 0..255; 64-bit arithmetic keeps out-of-range inputs defined.
int Clamp255(long long value)
{
    return static_cast<int>(std::clamp(value, 0LL, 255LL));
}

} // namespace

int& Color::Channel(int i)
{
    assert(i >= 0 && i < 4);
    return this->*kChannels[i];
}

int Color::Channel(int i) const
{
    assert(i >= 0 && i < 4);
    return this->*kChannels[i];
}

Color LerpColor(const Color& c0, const Color& c1, float t)
{
    Color out;
    for (int i = 0; i < 4; ++i) {
        const float from = static_cast<float>(c0[i]);
        const float value = from + (static_cast<float>(c1[i]) - from) * t;
        // lrint rounds as the default mode does (to nearest, halves to even) and, unlike a cast,
        // stays defined when a large t takes the value outside int.
        out[i] = static_cast<int>(std::lrint(value));
    }
    return out;
}

Color AddColor(const Color& c0, const Color& c1)
{
    Color out;
    for (int i = 0; i < 4; ++i)
        out[i] = Clamp255(static_cast<long long>(c0[i]) + c1[i]);
    return out;
}

Color MultiplyColor(const Color& c0, const Color& c1)
{
    Color out;
    for (int i = 0; i < 4; ++i)
        out[i] = Clamp255((static_cast<long long>(c0[i]) * c1[i]) >> 8);
    return out;
}

} // namespace Tesk
