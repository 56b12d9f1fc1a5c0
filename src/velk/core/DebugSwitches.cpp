/*
 * Keeps two independent atomic switches, which the toggles invert and the queries read without a
 * lock.
 */
#include "velk/core/DebugSwitches.h"

#include <atomic>

namespace {

std::atomic<bool> gParticleDrawOff { false };
std::atomic<bool> gParticleUpdateOff { false };

bool Toggle(std::atomic<bool>& flag)
{
    bool old = flag.load();
    // A failed exchange reloads old, so two simultaneous toggles both count: false goes to true,
    // then back to false.
    while (!flag.compare_exchange_weak(old, !old)) { }
    return !old;
}

} // namespace

bool ToggleParticleDraw()
{
    return Toggle(gParticleDrawOff);
}

bool ToggleParticleUpdate()
{
    return Toggle(gParticleUpdateOff);
}

bool IsParticleDrawOff()
{
    return gParticleDrawOff.load();
}

bool IsParticleUpdateOff()
{
    return gParticleUpdateOff.load();
}
