/*
 * Steps the shared particle generators without a lock and hands out the two process-wide
 * instances.
 */
#include "velk/_tesk/particles/ParticleRandom.h"

namespace Tesk {

int ParticleRandom::Next15()
{
    std::uint32_t current = state.load(std::memory_order_relaxed);
    std::uint32_t next = Step(current);
    // A failed exchange reloads current with the state another thread stored, so next is
    // recomputed from it.
    while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed))
        next = Step(current);
    return ValueOf(next);
}

ParticleRandom& ParticleGenerator()
{
    static ParticleRandom generator(kParticleGeneratorSeed);
    return generator;
}

ParticleRandom& SecondParticleGenerator()
{
    static ParticleRandom generator(kSecondParticleGeneratorSeed);
    return generator;
}

} // namespace Tesk
