#pragma once

#include <atomic>
#include <cstdint>

// The engine's small linear congruential generator. A step: seed = seed × 214013 + 2531011
// (modulo 2^32); its value is (seed >> 16) & 0x7FFF, 0..32767. Sprites (framer pauses) and game
// code draw from the engine-wide generator; systems that need their own sequence keep their own.
//
// Threads: a step is one atomic update of the seed, because particle systems built on loading
// threads draw from the engine-wide generator while the main thread draws frames.
struct RandomGenerator {
    explicit constexpr RandomGenerator(std::uint32_t start = 1)
        : seed(start)
    {
    }
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    // One step's value.
    int Next15();
    // Next15() times the float nearest 1/32767: [0, 1], both ends reachable.
    float NextUnit();

    std::atomic<std::uint32_t> seed;
};

float RandomUnit(RandomGenerator& generator);
// lo + RandomUnit × (hi − lo), in single precision; one step of the generator. lo may exceed hi.
float RandomFloatInRange(RandomGenerator& generator, float lo, float hi);
// Three steps r1, r2, r3 combined as ((r1 << 8) ^ r2) << 9 ^ r3.
unsigned RandomWide(RandomGenerator& generator);

// The engine-wide generator: seed 1 when created; the framework's start-up seeds it from the tick
// count. Any thread may draw from it.
RandomGenerator& EngineRandom();

// On the engine-wide generator: one step's value.
int NextRandom15();
// a + value modulo (b − a + 1), in unsigned arithmetic; a when b < a (no range to draw from).
int RandomInt(int a, int b);
float RandomFloat(float lo, float hi);
