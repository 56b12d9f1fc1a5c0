#pragma once

#include "game/Hints/HintPoint.h"

// The visible answer to a hint request: an effect that starts at a source, flies to the target
// and ends there. Every level owns one Hint and one Tupac. For now the effect keeps its phases
// and rectangles; the particle effects come with the hint effect's own pictures.
class Hint {
public:
    // A target or source rectangle: centre and size.
    struct Rect {
        float x = 0;
        float y = 0;
        float w = 0;
        float h = 0;
    };

    // fromSpot: an object hint starts at the HUD's hint spot; otherwise it appears at its target.
    explicit Hint(bool fromSpot = false);
    virtual ~Hint() = default;

    // Starts the effect for each point in order (a later point overwrites the rectangles).
    void Show(const HintPointDeque& points);
    // Advances the phases by dt seconds.
    void Update(float dt);
    // Ends the effect at once.
    void Stop();
    // The start phase at the source.
    virtual void Start();
    // Goes straight to the end phase at the target.
    void ShowAtTarget();

    bool IsIdle() const { return mState == 0; }
    const Rect& GetTarget() const { return mTarget; }

protected:
    static constexpr float kPhaseTime = 0.5f; // seconds of the start and the end phase

    Rect mSource;
    Rect mTarget;
    int mState = 0; // 0 idle, 1 start, 2 flight, 3 end
    float mTimer = 0;
    bool mFromSpot;
};

// The tip a level shows by itself after a while: the hint effect without its flight, with the tip
// timer that tells when the next tip is due.
class Tupac : public Hint {
public:
    Tupac();

    void Start() override { ShowAtTarget(); }
    // Adds dt seconds; true when a tip is due: the first after the first delay, then one every
    // repeat period (strictly exceeded).
    bool TickTipTimer(float dt);
    // The countdown starts again from 0.
    void ResetTipTimer() { mTipTimer = 0; }
    float GetTipTimer() const { return mTipTimer; }

    float mFirstDelay = 0; // seconds
    float mRepeatPeriod = 0;

private:
    float mTipTimer = 0;
    bool mRepeating = false;
};
