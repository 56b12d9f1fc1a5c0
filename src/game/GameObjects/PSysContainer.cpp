/*
 * Wraps a particle system as an object's visual, switching its emission through the stopped flag
 * while mPlaying remembers the last request that took effect.
 */
#include "game/GameObjects/PSysContainer.h"

PSysContainer::PSysContainer(Tesk::SGxPSysPtr system, bool isParented)
    : mSystem(std::move(system))
{
    parented = isParented;
    mSystem->stopped = false;
}

void PSysContainer::SetParticlesPlaying(bool play, bool given)
{
    if (!given || play == mPlaying) {
        return;
    }
    if (!play) {
        mSystem->stopped = true;
        mPlaying = false;
        return;
    }
    // A system marked finished that still has live particles is not restarted; mPlaying then stays
    // false, so the next play request passes the check above and tries again.
    if ((mSystem->stopped && !mSystem->finished) || mSystem->GetParticleCount() == 0) {
        mSystem->stopped = false;
        mPlaying = true;
    }
}

void PSysContainer::GetPos(float& x, float& y, float& z) const
{
    x = mSystem->position.x;
    y = mSystem->position.y;
    z = mSystem->depth;
}

void PSysContainer::SetPos(float x, float y, float z)
{
    mSystem->position = { x, y };
    mSystem->depth = z;
}
