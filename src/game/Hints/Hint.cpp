#include "game/Hints/Hint.h"

#include "game/Profile/PendingEvents.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/core/Events.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEffectDepth = -10000.0f;
constexpr float kTrackSize = 5.0f;
// Where an object hint starts when it flies from the hint button's spot (not scaled).
constexpr Hint::Rect kSpot { 52.0f, 718.0f, 100.0f, 100.0f };
const std::string kBeltPackPrefix = "BeltPack";

// One step of at most step from value towards target; none when they are equal.
float MoveTowards(float value, float target, float step)
{
    if (value > target) {
        return value - step;
    }
    if (value < target) {
        return value + step;
    }
    return value;
}

// Particles already out live on; the node ends once they are gone.
void Finish(Tesk::SGxPSys& effect)
{
    effect.finished = true;
    effect.endless = false;
}

} // namespace

Hint::Hint(bool fromSpot)
    : mEffects(new Tesk::SGxVecGroup)
    , mIndicators(new Tesk::SGxVecGroup)
    , mTrackDef(FindDefinition("PS_HINT_TRACK"))
    , mStartDef(FindDefinition("PS_HINT_SIMPLE"))
    , mEndDef(FindDefinition("PS_HINT_KEY"))
    , mJumpDef(FindDefinition("PS_HINT_JUMP"))
    , mRadius(GameSettings::Current().HintRadius)
    , mFromSpot(fromSpot)
{
}

const Tesk::particle_system_definition* Hint::FindDefinition(const std::string& id)
{
    PSystemResourceSource* source = GetPSystemResourceSource();
    return source != nullptr ? source->GetParticleSystem(id) : nullptr;
}

void Hint::SetParticleDefs(const Tesk::particle_system_definition* track,
    const Tesk::particle_system_definition* start, const Tesk::particle_system_definition* end,
    const Tesk::particle_system_definition* jump)
{
    mTrackDef = track;
    mStartDef = start;
    mEndDef = end;
    mJumpDef = jump;
}

Tesk::SGxPSysPtr Hint::MakeEffect(
    const Tesk::particle_system_definition* definition, const Rect& at, const Tesk::SGxVecGroupPtr& group)
{
    if (definition == nullptr) {
        return nullptr;
    }
    // The node runs on its own copy of the definition, so resizing it leaves the shared one alone.
    Tesk::SGxPSysPtr effect(new Tesk::SGxPSys(*definition, { at.x, at.y }, kEffectDepth, { 0.0f, 0.0f }));
    effect->SetEmitterSize({ at.width, at.height });
    group->AddChild(effect);
    return effect;
}

Hint::Rect Hint::Scaled(const HintPoint& point) const
{
    return { point.GetX(), point.GetY(), point.GetWidth() * mRadius, point.GetHeight() * mRadius };
}

void Hint::Show(const HintPointDeque& points)
{
    for (const HintPointPtr& point : points) {
        if (point) {
            ShowPoint(*point);
        }
    }
}

void Hint::ShowPoint(const HintPoint& point)
{
    mTarget = Scaled(point);
    switch (point.GetKind()) {
    case HintPoint::kTwoPoints:
        ShowTwoPoints(point);
        break;
    case HintPoint::kObject:
        if (mFromSpot) {
            mSource = kSpot;
            Start();
        } else {
            ShowAtTarget();
        }
        break;
    case HintPoint::kJump:
        MakeEffect(mJumpDef, mTarget, mIndicators);
        break;
    case HintPoint::kTarget:
        MakeEffect(mStartDef, mTarget, mEffects);
        break;
    default:
        break;
    }
}

void Hint::ShowTwoPoints(const HintPoint& point)
{
    HintPointPtr second;
    point.GetSecond(second);
    if (!second) {
        return;
    }
    mSource = Scaled(*second);
    const std::string& name = second->GetName();
    const std::size_t dot = name.find('.');
    if (!mBeltPack || dot == std::string::npos || name.compare(0, dot, kBeltPackPrefix) != 0) {
        Start();
        return;
    }
    // The pack shows itself and answers how long that takes before the item can be seen.
    GameEvent_BeltPack reveal;
    reveal.action = static_cast<GameEvent_BeltPack::Action>(0);
    reveal.bp_number = -1;
    reveal.id = name.substr(dot + 1);
    reveal.x = 0;
    reveal.y = 0;
    const float wait = Tesk::EmitGlobal(reveal).delay;
    mStartElapsed = 0;
    mStartDelay = std::max(wait, 0.0f);
    if (mStartDelay == 0) {
        Start();
    }
}

void Hint::Start()
{
    mSlope = std::fabs((mSource.x - mTarget.x) / (mSource.y - mTarget.y));
    if (std::isnan(mSlope)) {
        mSlope = 0; // source on the target: the flight arrives at once
    }
    if (mStartDef != nullptr) {
        mStartEffect = MakeEffect(mStartDef, mSource, mEffects);
    }
    mTimer = 0;
    mState = kStartEffect;
}

void Hint::ShowAtTarget()
{
    mTimer = 0;
    mState = kEndEffect;
    if (mEndDef != nullptr) {
        mEndEffect = MakeEffect(mEndDef, mTarget, mEffects);
    }
}

void Hint::Update(float dt)
{
    if (mStartDelay != mStartElapsed) {
        mStartElapsed = std::clamp(mStartElapsed + dt, 0.0f, mStartDelay);
        if (mStartElapsed >= mStartDelay) {
            mStartElapsed = 0;
            mStartDelay = 0;
            Start();
        }
    }
    switch (mState) {
    case kStartEffect:
        mTimer = std::min(mTimer + dt, mPhaseTime);
        if (mTimer >= mPhaseTime) {
            mTimer = 0;
            mState = kFlight;
            if (mStartEffect) {
                mStartEffect->finished = true;
            }
            if (mTrackDef != nullptr) {
                mTrack = MakeEffect(mTrackDef, { mSource.x, mSource.y, kTrackSize, kTrackSize }, mEffects);
            }
        }
        break;
    case kFlight:
        Fly(dt);
        break;
    case kEndEffect:
        mTimer = std::min(mTimer + dt, mPhaseTime);
        if (mTimer >= mPhaseTime) {
            mState = kIdle;
            mTimer = 0;
        }
        break;
    default:
        break;
    }
}

void Hint::Fly(float dt)
{
    if (!mTrack) {
        mState = kIdle;
        return;
    }
    const float step = mSpeed * dt;
    float x = mTrack->position.x;
    float y = mTrack->position.y;
    // The speed holds along the longer axis.
    if (mSlope > 1) {
        x = MoveTowards(x, mTarget.x, step);
        y = MoveTowards(y, mTarget.y, step / mSlope);
    } else {
        x = MoveTowards(x, mTarget.x, step * mSlope);
        y = MoveTowards(y, mTarget.y, step);
    }
    mTrack->position = { x, y };
    // Within one step counts as there; the node keeps its own position.
    const bool arrivedX = std::fabs(x - mTarget.x) < step || x == mTarget.x;
    const bool arrivedY = std::fabs(y - mTarget.y) < step || y == mTarget.y;
    if (arrivedX && arrivedY) {
        mTimer = 0;
        mState = kEndEffect;
        mTrack->finished = true;
        if (mEndDef != nullptr) {
            mEndEffect = MakeEffect(mEndDef, mTarget, mEffects);
        }
    }
}

void Hint::Stop()
{
    mEffects->Clear();
    mIndicators->Clear();
    for (Tesk::SGxPSysPtr* effect : { &mTrack, &mStartEffect, &mEndEffect }) {
        if (*effect) {
            Finish(**effect);
            effect->reset();
        }
    }
    mState = kIdle;
    mTimer = 0;
    // A start still waiting for a belt pack would otherwise begin after the stop.
    mStartElapsed = 0;
    mStartDelay = 0;
}
