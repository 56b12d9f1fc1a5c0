/*
 * Moves one fade value linearly between 0 and 255. Start picks the direction, and repeated Advance
 * calls carry it to the end, which is reported once before the steps turn idle.
 */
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
    if (!mFadingIn && !mFadingOut) {
        return Step::idle;
    }
    // Kept aside because the flags are cleared before the result is chosen.
    const bool in = mFadingIn;
    const float time = in ? mFadeInTime : mFadeOutTime;
    float part = 1; // how far the fade has come, 0 to 1
    if (time > 0) {
        mTimer = std::clamp(mTimer + dt, 0.0f, time);
        part = mTimer / time;
    }
    // One second into a four second fade, part is 0.25: fading in gives 63.75, fading out 191.25.
    mFade = in ? part * 255 : 255 - part * 255;
    if (time > 0 && mTimer < time) {
        return Step::running;
    }
    mFadingIn = false;
    mFadingOut = false;
    return in ? Step::endedIn : Step::endedOut;
}
