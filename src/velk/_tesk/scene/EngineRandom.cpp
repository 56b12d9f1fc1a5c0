/*
 * Draws pseudo-random numbers by stepping one atomic seed; unit floats, ranges and wide values are
 * all built on Next15(), so a draw of any kind moves the sequence for whoever uses the same
 * generator next.
 */
#include "velk/_tesk/scene/EngineRandom.h"

int RandomGenerator::Next15()
{
    const auto step = [](std::uint32_t s) { return s * 214013u + 2531011u; };
    // A failed exchange reloads current with the seed as it now stands, so two threads never take
    // the same step. The value comes from the new seed: 1 becomes 2745024, which gives 41.
    std::uint32_t current = seed.load(std::memory_order_relaxed);
    while (!seed.compare_exchange_weak(current, step(current), std::memory_order_relaxed)) { }
    return static_cast<int>((step(current) >> 16) & 0x7FFF);
}

float RandomGenerator::NextUnit()
{
    // The value times the float nearest 1/32767: a product, not a quotient (the two differ in the
    // last bit for 768 of the 32768 values). 32767 still gives exactly 1.
    constexpr float kUnitStep = 1.0f / 32767.0f;
    return static_cast<float>(Next15()) * kUnitStep;
}

float RandomUnit(RandomGenerator& generator)
{
    return generator.NextUnit();
}

float RandomFloatInRange(RandomGenerator& generator, float lo, float hi)
{
    return lo + RandomUnit(generator) * (hi - lo);
}

unsigned RandomWide(RandomGenerator& generator)
{
    const unsigned r1 = static_cast<unsigned>(generator.Next15());
    const unsigned r2 = static_cast<unsigned>(generator.Next15());
    const unsigned r3 = static_cast<unsigned>(generator.Next15());
    // The parts overlap to fill 32 bits: r1 lands in bits 17..31, r2 in 9..23, r3 in 0..14.
    return (((r1 << 8) ^ r2) << 9) ^ r3;
}

RandomGenerator& EngineRandom()
{
    static RandomGenerator generator(1);
    return generator;
}

int NextRandom15()
{
    return EngineRandom().Next15();
}

int RandomInt(int a, int b)
{
    // Drawn before the range test, so an empty range uses up a step too.
    const unsigned value = static_cast<unsigned>(NextRandom15());
    if (b < a) {
        return a;
    }
    // For 1..6 the span is 6, and a value of 41 gives 1 + 5 = 6. The full int range wraps to 0,
    // which must not reach the modulo.
    const unsigned span = static_cast<unsigned>(b) - static_cast<unsigned>(a) + 1u;
    if (span == 0) {
        return static_cast<int>(static_cast<unsigned>(a) + value);
    }
    return static_cast<int>(static_cast<unsigned>(a) + value % span);
}

float RandomFloat(float lo, float hi)
{
    return RandomFloatInRange(EngineRandom(), lo, hi);
}
