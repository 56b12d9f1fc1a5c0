/*
 * Checks the ranges from which particles draw their random values: numbers, colours and
 * directions, along with the angle helpers. Some tests compare how a value and its mutation become
 * a stored minimum and span, including the floors and cuts at the limits. Others compare samples
 * with the first numbers that the reseeded generator gives, so both the formula and the number of
 * draws are fixed.
 */
#include "velk/_tesk/particles/ValueRange.h"

#include "velk/_tesk/particles/ParticleRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tesk::Color;
using Tesk::kPi;
using Tesk::kTwoPi;

class ValueRangeTest : public ::testing::Test {
protected:
    // The sampling tests expect the generator's very first numbers, so it must start from the same
    // state each time.
    void SetUp() override { Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed); }
};

TEST_F(ValueRangeTest, ValueRangeFloorsTheMutation)
{
    struct Case {
        float value, mutation, min, span;
    } cases[] = {
        { 5, 2, 3, 4 },
        { 5, 0, 4.999f, 0.002f },
        { 5, -5, 4.999f, 0.002f }, // negative mutations count as 0.001 too
        { -1, 0.5f, -1.5f, 1 },
    };
    for (const Case& c : cases) {
        // The minimum is the value less the mutation and the span is twice the mutation, so 5 ± 2
        // is stored as 3 and 4. The floor of 0.001 keeps the span above zero.
        const Tesk::value_range range(c.value, c.mutation);
        EXPECT_FLOAT_EQ(range.min, c.min) << c.value << " ± " << c.mutation;
        EXPECT_FLOAT_EQ(range.span, c.span) << c.value << " ± " << c.mutation;
    }
}

TEST_F(ValueRangeTest, MiddlePointRangeIsCutToTheLife)
{
    struct Case {
        float value, mutation, min, span;
    } cases[] = {
        { 0.95f, 0.1f, 0.85f, 0.15f }, // 0.925 ± 0.075
        { 0.5f, 0.2f, 0.3f, 0.4f }, { 0.0f, 0.3f, 0.0f, 0.3f },
        { 1.0f, 0.0f, 0.9985f, 0.002f }, // [0.999, 1] is 0.9995 ± 0.0005, floored to ± 0.001
    };
    for (const Case& c : cases) {
        // The range is cut to 0..1 before it is stored: 0 ± 0.3 would be -0.3..0.3 and becomes
        // 0..0.3, with a minimum of 0 and a span of 0.3.
        const Tesk::value_range range = Tesk::value_range::MiddlePoint(c.value, c.mutation);
        EXPECT_NEAR(range.min, c.min, 1e-6) << c.value << " ± " << c.mutation;
        EXPECT_NEAR(range.span, c.span, 1e-6) << c.value << " ± " << c.mutation;
    }
}

TEST_F(ValueRangeTest, SamplesDrawFromTheParticleGenerator)
{
    const Tesk::value_range range(10, 2);
    // The seeded generator gives 61 and then 17422, out of at most 32767. The second sample is
    // therefore 8 + 4 × 0.5317, about 10.13. An additional draw inside Sample would break the
    // second check.
    EXPECT_FLOAT_EQ(range.Sample(), 8 + 4 * (61.0f / 32767.0f));
    EXPECT_FLOAT_EQ(range.Sample(), 8 + 4 * (17422.0f / 32767.0f));
}

TEST_F(ValueRangeTest, ColorRangeClampsBaseAndSpan)
{
    struct Case {
        int channel, mutation, base, span;
    } cases[] = {
        { 250, 10, 240, 15 }, // samples lie in 240..255
        { 5, 10, 0, 20 },
        { 100, 0, 100, 0 },
        { 100, -10, 110, 0 },
        { 300, 0, 255, 0 },
    };
    for (const Case& c : cases) {
        // Base and span are limited separately. For 5 ± 10 the base rises from -5 to 0 but the
        // span stays 20, so samples reach 20 and not 15. A mutation of -10 gives a base of 110 and
        // a span of -20, which is raised to 0.
        const Tesk::color_range range(Color(c.channel, 0, 0, 0), Color(c.mutation, 0, 0, 0));
        EXPECT_EQ(range.base[0], c.base) << c.channel << " ± " << c.mutation;
        EXPECT_EQ(range.span[0], c.span) << c.channel << " ± " << c.mutation;
    }
}

TEST_F(ValueRangeTest, ColorSamplesTruncateOneDrawPerChannelInOrder)
{
    const Tesk::color_range range(Color(100, 100, 100, 100), Color(50, 50, 50, 50));
    const Color sample = range.Sample();
    // Fractions are dropped: 61 / 32767 × 100 is 0.19, which adds 0, and the green draw gives
    // 53.17, which adds 53 for a total of 103.
    EXPECT_EQ(sample.r, 50 + static_cast<int>(61.0f / 32767.0f * 100));
    EXPECT_EQ(sample.g, 50 + static_cast<int>(17422.0f / 32767.0f * 100));
    EXPECT_EQ(sample.b, 50 + static_cast<int>(15215.0f / 32767.0f * 100));
    EXPECT_EQ(sample.a, 50 + static_cast<int>(7040.0f / 32767.0f * 100));

    const Tesk::color_range top(Color(250, 250, 250, 250), Color(10, 10, 10, 10));
    for (int i = 0; i < 200; ++i) {
        const Color c = top.Sample();
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_GE(c[channel], 240);
            EXPECT_LE(c[channel], 255);
        }
    }
}

TEST_F(ValueRangeTest, DirectionSpreadIsBroughtIntoZeroToPi)
{
    struct Case {
        float degrees, spread;
    } cases[] = {
        { 30, 30 * Tesk::kDegreesToRadians },
        { 200, kPi }, // more than half a turn each side is a full circle
        { -10, kPi }, // -10 degrees is 350 degrees
        { 360, 0 },
    };
    for (const Case& c : cases) {
        // The angle is first brought into one full turn and then limited to half a turn, so 360
        // degrees ends as 0 while -10 degrees becomes 350 and is cut to 180.
        const Tesk::direction_range range({ 0, -1 }, c.degrees * Tesk::kDegreesToRadians);
        EXPECT_NEAR(range.spread, c.spread, 1e-5) << c.degrees;
    }
}

TEST_F(ValueRangeTest, DirectionSamplesTurnWithinTheSpread)
{
    const Tesk::direction_range fixed({ 0.6f, 0.8f }, 0);
    const TVector2<float> same = fixed.Sample();
    EXPECT_FLOAT_EQ(same.x, 0.6f);
    EXPECT_FLOAT_EQ(same.y, 0.8f);

    const float spread = 0.5f;
    const Tesk::direction_range range({ 0, -1 }, spread);
    for (int i = 0; i < 200; ++i) {
        const TVector2<float> d = range.Sample();
        EXPECT_NEAR(std::hypot(d.x, d.y), 1, 1e-5);
        // Swapping the arguments and negating y measures the angle from straight up, which is the
        // centre of this range.
        EXPECT_LE(std::fabs(std::atan2(d.x, -d.y)), spread + 1e-5);
    }
}

TEST_F(ValueRangeTest, AngleHelpers)
{
    EXPECT_NEAR(Tesk::AngleInTwoPi(-0.5f), kTwoPi - 0.5f, 1e-5);
    EXPECT_NEAR(Tesk::AngleInTwoPi(7), 7 - kTwoPi, 1e-5);
    EXPECT_NEAR(Tesk::NearestAngle(1.5f * kPi), -0.5f * kPi, 1e-5);
    EXPECT_NEAR(Tesk::NearestAngle(-4), -4 + kTwoPi, 1e-5);
    EXPECT_NEAR(Tesk::NearestAngle(3), 3, 1e-6);
    // Floats near 6284 are about 0.0005 apart, so the tolerance has to be wider here than for the
    // small angles.
    EXPECT_NEAR(Tesk::NearestAngle(1000 * kTwoPi + 1), 1, 1e-2);

    // With y down on screen, a growing angle turns clockwise: up turns to the right.
    const TVector2<float> right = Tesk::RotateVector({ 0, -1 }, kPi / 2);
    EXPECT_NEAR(right.x, 1, 1e-6);
    EXPECT_NEAR(right.y, 0, 1e-6);
}

} // namespace
