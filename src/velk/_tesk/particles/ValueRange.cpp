/*
 * Turns a value and its mutation into a stored start and width, then draws from that range on each
 * Sample call. Scalars and colours scale one unit draw by the width, while directions are rotated
 * by a random angle. The angle helpers are plain functions without state; the random generator is
 * what the samplers share.
 */
#include "velk/_tesk/particles/ValueRange.h"

#include "velk/_tesk/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace Tesk {
namespace {

float FloorMutation(float mutation)
{
    return mutation >= 0.001f ? mutation : 0.001f;
}

} // namespace

float AngleInTwoPi(float angle)
{
    // fmod keeps the sign of its dividend: -1 stays -1 here and becomes about 5.283 below.
    float rest = std::fmod(angle, kTwoPi);
    if (rest < 0)
        rest += kTwoPi;
    return rest;
}

float NearestAngle(float angle)
{
    // A far-away angle is first brought near 0 in one step, so that the walk below stays short.
    if (std::fabs(angle) > 4 * kTwoPi)
        angle = std::fmod(angle, kTwoPi);
    // The strict comparison ends the walk on a tie, so it can't swing between two equally near
    // angles. For 5 the step to -1.283 is taken and the next is refused.
    while (std::fabs(angle - kTwoPi) < std::fabs(angle))
        angle -= kTwoPi;
    while (std::fabs(angle + kTwoPi) < std::fabs(angle))
        angle += kTwoPi;
    return angle;
}

TVector2<float> RotateVector(TVector2<float> v, float t)
{
    const float c = std::cos(t);
    const float s = std::sin(t);
    return { v.x * c - v.y * s, v.y * c + v.x * s };
}

value_range::value_range(float value, float mutation)
{
    const float m = FloorMutation(mutation);
    min = value - m;
    span = 2 * m;
}

value_range value_range::MiddlePoint(float value, float mutation)
{
    const float m = FloorMutation(mutation);
    // With value 0.9 and mutation 0.3 the ends are 0.6 and 1, giving middle 0.8 and half-width
    // 0.2. When both ends clamp to the same bound, the constructor's floor still widens the range
    // by 0.001 to each side, slightly past that bound.
    const float lo = std::clamp(value - m, 0.0f, 1.0f);
    const float hi = std::clamp(value + m, 0.0f, 1.0f);
    return value_range((lo + hi) / 2, (hi - lo) / 2);
}

float value_range::Sample() const
{
    return min + span * ParticleGenerator().Unit();
}

color_range::color_range(const Color& color, const Color& mutation)
{
    for (int i = 0; i < 4; ++i) {
        // 64-bit arithmetic keeps channels far outside 0..255 defined.
        const long long c = color[i];
        const long long m = mutation[i];
        base[i] = static_cast<int>(std::clamp(c - m, 0LL, 255LL));
        // Channel 250 with mutation 20 gets base 230 and span 25 rather than 40, so a sample can't
        // exceed 255. A negative mutation gives span 0.
        span[i] = static_cast<int>(std::clamp(2 * m, 0LL, 255LL - base[i]));
    }
}

Color color_range::Sample() const
{
    Color out;
    for (int i = 0; i < 4; ++i)
        out[i] = base[i] + static_cast<int>(ParticleGenerator().Unit() * static_cast<float>(span[i]));
    return out;
}

direction_range::direction_range(TVector2<float> direction, float angle)
    : x(direction.x)
    , y(direction.y)
    , spread(std::clamp(AngleInTwoPi(angle), 0.0f, kPi))
{
}

TVector2<float> direction_range::Sample() const
{
    const float a = ParticleGenerator().Uniform(-spread, spread);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // This turns by -a, the opposite sense to RotateVector; the interval is symmetric around 0, so
    // the spread is the same.
    return { x * c + y * s, y * c - x * s };
}

} // namespace Tesk
