#pragma once

#include "game/Hints/Hint.h"

// The periodic tip a level shows by itself after a while: the hint effect without start and
// flight (it only bursts at the target) and without the belt-pack reveal, plus the tip timer.
class Tupac : public Hint {
public:
    Tupac();

    // Goes straight to the end effect at the target.
    void Start() override { ShowAtTarget(); }

    // Seconds until the first tip and between later ones.
    void SetTipTimes(float firstDelay, float repeatPeriod);
    // Advances the tip timer by dt seconds; true when a tip is due (the timer then starts again).
    bool TickTipTimer(float dt);
    // A hint request starts the count again; a tip already shown stays counted.
    void ResetTipTimer() { mTipTimer = 0; }
    // Seconds counted since the last tip or request.
    float GetTipTimer() const { return mTipTimer; }

private:
    float mFirstDelay = 0;
    float mRepeatPeriod = 0;
    float mTipTimer = 0;
    int mRepeating = 0; // 1 once the first tip has come
};
