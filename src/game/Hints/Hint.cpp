/*
 * Steps a hint effect through its phases by timer. Show copies a point's rectangle into mTarget
 * and picks the entry: the virtual Start, which Tupac overrides to go to the end phase, or
 * ShowAtTarget. Update then moves the shared mState from 1 to 3 to 0.
 */
#include "game/Hints/Hint.h"

#include <algorithm>

Hint::Hint(bool fromSpot)
    : mFromSpot(fromSpot)
{
}

void Hint::Show(const HintPointDeque& points)
{
    for (const HintPointPtr& point : points) {
        mTarget = { point->GetX(), point->GetY(), point->GetWidth(), point->GetHeight() };
        switch (point->GetKind()) {
        case HintPoint::kTwoPoints: {
            HintPointPtr second;
            if (point->GetSecond(second)) {
                mSource = { second->GetX(), second->GetY(), second->GetWidth(), second->GetHeight() };
            }
            Start();
            break;
        }
        case HintPoint::kObject:
            if (mFromSpot) {
                // Centre and size, so the spot covers x 2 to 102 and y 668 to 768.
                mSource = { 52, 718, 100, 100 };
                Start();
            } else {
                ShowAtTarget();
            }
            break;
        default:
            break;
        }
    }
}

void Hint::Start()
{
    mTimer = 0;
    mState = 1;
}

void Hint::ShowAtTarget()
{
    mTimer = 0;
    mState = 3;
}

void Hint::Update(float dt)
{
    if (mState == 0) {
        return;
    }
    // The clamp drops any overshoot, so a frame of 2 s still ends just one phase.
    mTimer = std::min(mTimer + dt, kPhaseTime);
    if (mTimer < kPhaseTime) {
        return;
    }
    mTimer = 0;
    // Without its particle track the flight arrives at once.
    mState = mState == 3 ? 0 : 3;
}

void Hint::Stop()
{
    mState = 0;
    mTimer = 0;
}

Tupac::Tupac()
    : Hint(false)
{
}

bool Tupac::TickTipTimer(float dt)
{
    mTipTimer += dt;
    // ResetTipTimer leaves mRepeating set, so after the first tip mRepeatPeriod stays in force.
    const float due = mRepeating ? mRepeatPeriod : mFirstDelay;
    if (mTipTimer > due) {
        mRepeating = true;
        mTipTimer = 0;
        return true;
    }
    return false;
}
