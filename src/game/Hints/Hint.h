#pragma once

#include "game/Hints/HintPoint.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <string>

namespace Tesk {
class particle_system_definition;
}

// The visible answer to a hint request: a start effect at the source, a track that flies to the
// target and an end effect that bursts there; or indicators that simply mark a spot. Each level
// owns one (and one Tupac for its tips), updates it every frame while it is active and shows hint
// points with it. Main thread only.
//
// Phases: idle -> Start -> start effect (0.5 s) -> flight -> end effect (0.5 s) -> idle.
// ShowAtTarget enters the end effect directly; Stop returns to idle from anywhere. A two-point
// hint whose item lies in a belt pack first waits for the pack to show the item.
//
// The effects group (start, track, end effects and target indicators) is drawn by the HUD above
// the interface; the indicator group (jump indicators) goes into the level's scene.
class Hint {
public:
    enum State { kIdle = 0, kStartEffect = 1, kFlight = 2, kEndEffect = 3 };

    // Rectangles in screen pixels, as centre and size.
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    // fromSpot: an object hint flies from the hint button's spot instead of only bursting at the
    // target. Takes the default definitions ("PS_HINT_TRACK", "PS_HINT_SIMPLE", "PS_HINT_KEY",
    // "PS_HINT_JUMP"; a missing one stays null) and the "HintRadius" setting.
    explicit Hint(bool fromSpot);
    virtual ~Hint() = default;
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // The loaded definition of a resource id, or null.
    static const Tesk::particle_system_definition* FindDefinition(const std::string& id);

    // Definitions are owned by the resource manager; null ones skip the effect they would make.
    void SetParticleDefs(const Tesk::particle_system_definition* track,
        const Tesk::particle_system_definition* start, const Tesk::particle_system_definition* end,
        const Tesk::particle_system_definition* jump);

    // Starts the effect for each point in turn (the level hands over one at a time).
    void Show(const HintPointDeque& points);
    // One frame of dt seconds.
    void Update(float dt);
    // Ends the effect at once, a start still waiting for a belt pack included.
    void Stop();
    // The start phase at the source.
    virtual void Start();
    // The end effect at the target, without start or flight.
    void ShowAtTarget();

    int GetState() const { return mState; }
    bool IsIdle() const { return mState == kIdle; }
    const Tesk::SGxVecGroupPtr& GetEffectsGroup() const { return mEffects; }
    const Tesk::SGxVecGroupPtr& GetIndicatorGroup() const { return mIndicators; }
    const Tesk::SGxPSysPtr& GetTrackEffect() const { return mTrack; }
    const Tesk::SGxPSysPtr& GetStartEffect() const { return mStartEffect; }
    const Tesk::SGxPSysPtr& GetEndEffect() const { return mEndEffect; }
    const Rect& GetSource() const { return mSource; }
    const Rect& GetTarget() const { return mTarget; }
    // Seconds still to wait before a pending start; 0 when none is pending.
    float GetPendingStart() const { return mStartDelay - mStartElapsed; }

protected:
    // Belt-pack flag: a two-point hint reveals its item in the belt pack before it starts.
    bool mBeltPack = true;

private:
    // A node of definition at the rectangle's centre with an emitter of its size, added to group.
    static Tesk::SGxPSysPtr MakeEffect(const Tesk::particle_system_definition* definition, const Rect& at,
        const Tesk::SGxVecGroupPtr& group);
    Rect Scaled(const HintPoint& point) const;
    void ShowPoint(const HintPoint& point);
    void ShowTwoPoints(const HintPoint& point);
    void Fly(float dt);

    float mTimer = 0; // seconds in the current phase
    Tesk::SGxVecGroupPtr mEffects;
    Tesk::SGxVecGroupPtr mIndicators;
    int mState = kIdle;
    float mSlope = 0; // |dx / dy| of the flight
    float mSpeed = 300.5f; // pixels per second along the longer axis
    float mPhaseTime = 0.5f; // seconds of the start and of the end phase
    Tesk::SGxPSysPtr mTrack;
    Tesk::SGxPSysPtr mStartEffect;
    Tesk::SGxPSysPtr mEndEffect;
    const Tesk::particle_system_definition* mTrackDef = nullptr;
    const Tesk::particle_system_definition* mStartDef = nullptr;
    const Tesk::particle_system_definition* mEndDef = nullptr;
    const Tesk::particle_system_definition* mJumpDef = nullptr;
    Rect mSource;
    Rect mTarget;
    float mRadius = 1.0f;
    bool mFromSpot;
    float mStartElapsed = 0;
    float mStartDelay = 0;
};
