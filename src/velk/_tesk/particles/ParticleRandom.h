#pragma once

#include <atomic>
#include <cstdint>

namespace Tesk {

// A linear congruential generator of the particle code: a 32-bit state s, stepped by
// s = s * 214013 + 2531011 (modulo 2^32); a step yields (s >> 16) & 0x7FFF. Every run of the
// program draws the same sequence, so particle effects look the same each time.
//
// Threads: a step is one atomic update of the state, because particle systems are created (and
// their force fields sampled) on loading threads while the main thread updates running systems.
class ParticleRandom {
public:
    explicit constexpr ParticleRandom(std::uint32_t seed)
        : state(seed)
    {
    }
    ParticleRandom(const ParticleRandom&) = delete;
    ParticleRandom& operator=(const ParticleRandom&) = delete;

    // One step's value, 0..32767.
    int Next15();
    // Next15() / 32767: a float in [0, 1], both ends reachable.
    float Unit() { return static_cast<float>(Next15()) / 32767.0f; }
    // a + (b - a) * Unit().
    float Uniform(float a, float b) { return a + (b - a) * Unit(); }

    std::uint32_t GetState() const { return state.load(std::memory_order_relaxed); }
    void SetState(std::uint32_t seed) { state.store(seed, std::memory_order_relaxed); }

    // The state after one step from s.
    static constexpr std::uint32_t Step(std::uint32_t s) { return s * 214013u + 2531011u; }
    static constexpr int ValueOf(std::uint32_t s) { return static_cast<int>((s >> 16) & 0x7FFF); }

private:
    std::atomic<std::uint32_t> state;
};

constexpr std::uint32_t kParticleGeneratorSeed = 7;
constexpr std::uint32_t kSecondParticleGeneratorSeed = 0xD1E00D1E;

// The process-wide generator of every range sample, emitter point and force field (starts at 7).
ParticleRandom& ParticleGenerator();
// The process-wide generator of the spawn offsets along the emitter's path and of the chaos jumps
// (starts at 0xD1E00D1E).
ParticleRandom& SecondParticleGenerator();

} // namespace Tesk
