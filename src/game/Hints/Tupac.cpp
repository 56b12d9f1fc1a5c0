/*
 * Configures the hint for tips and counts the time between them.
 */
#include "game/Hints/Tupac.h"

Tupac::Tupac()
    : Hint(false)
{
    mBeltPack = false;
}

void Tupac::SetTipTimes(float firstDelay, float repeatPeriod)
{
    mFirstDelay = firstDelay;
    mRepeatPeriod = repeatPeriod;
}

bool Tupac::TickTipTimer(float dt)
{
    mTipTimer += dt;
    if (mTipTimer > (mRepeating == 0 ? mFirstDelay : mRepeatPeriod)) {
        mRepeating = 1;
        // The overshoot is dropped, so one very long step yields a single tip.
        mTipTimer = 0;
        return true;
    }
    return false;
}
