#include "game/Hints/OverlayFade.h"

#include <algorithm>

void OverlayFade::Start(bool show)
{
    mFadingOut = show;
    mFadingIn = !show;
    mTimer = 0;
}

OverlayFade::Step OverlayFade::Advance(float dt)
{
    if (mFadingIn) {
        if (mFadeInTime > 0) {
            mTimer = std::clamp(mTimer + dt, 0.0f, mFadeInTime);
            mFade = mTimer / mFadeInTime * 255;
            if (mTimer < mFadeInTime) {
                return Step::running;
            }
        } else {
            mFade = 255;
        }
        mFadingIn = false;
        return Step::endedIn;
    }
    if (mFadingOut) {
        if (mFadeOutTime > 0) {
            mTimer = std::clamp(mTimer + dt, 0.0f, mFadeOutTime);
            mFade = 255 - mTimer / mFadeOutTime * 255;
            if (mTimer < mFadeOutTime) {
                return Step::running;
            }
        } else {
            mFade = 0;
        }
        mFadingOut = false;
        return Step::endedOut;
    }
    return Step::idle;
}
