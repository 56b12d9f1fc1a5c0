#pragma once

#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"

// The ranges a particle definition samples from. Each pair of a value and its mutation in a
// definition file becomes a range; every sample draws from the particle generator
// (ParticleRandom.h). Angles are radians; with y pointing down on screen, a growing angle turns
// clockwise.

namespace Tesk {

// Degrees to radians, as the definition files are converted.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// The angle brought into [0, 2π): the remainder after division by 2π, plus 2π when negative.
float AngleInTwoPi(float angle);
// The equivalent of angle nearest to 0: 2π is added or subtracted as long as that makes the
// absolute value smaller.
float NearestAngle(float angle);
// (x cos t - y sin t, y cos t + x sin t).
TVector2<float> RotateVector(TVector2<float> v, float t);

// Mutations below 0.001 (negative ones included) count as 0.001, so a range is never empty.
struct value_range {
    float min = 0;
    float span = 0;

    value_range() = default;
    // [value - mutation, value + mutation].
    value_range(float value, float mutation);
    // The part of [value - mutation, value + mutation] that lies in [0, 1], as a range around its
    // own middle (the middle point of a particle's life).
    static value_range MiddlePoint(float value, float mutation);

    // min + span * u.
    float Sample() const;
};

// Per channel r, g, b, a: base = clamp(colour - mutation, 0, 255), span = clamp(2 mutation, 0,
// 255 - base).
struct color_range {
    int base[4] = {};
    int span[4] = {};

    color_range() = default;
    color_range(const Color& color, const Color& mutation);

    // base + truncate(u * span) per channel, one u each in the order r, g, b, a.
    Color Sample() const;
};

// A unit direction with a spread on each side (radians, 0..π).
struct direction_range {
    float x = 0;
    float y = -1;
    float spread = 0;

    direction_range() = default;
    // The angle is brought into [0, 2π) and then clamped to [0, π].
    direction_range(TVector2<float> direction, float angle);

    // The direction turned by a uniform angle in [-spread, spread].
    TVector2<float> Sample() const;
};

} // namespace Tesk
