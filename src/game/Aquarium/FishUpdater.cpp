/*
 * Steps a fish's behaviour as a chain of Update calls: the timed states ease the rate, advance the
 * frame by it, move the fish, then hand over through GoTo at an edge or when the time is up.
 * SetFps derives the velocity from rate and facing, so one number drives both animation and speed.
 * A handover may release the running state object, so after it the code touches the fish alone and
 * returns.
 */
#include "game/Aquarium/FishUpdater.h"

#include "game/Aquarium/AquariumRandom.h"
#include "game/Aquarium/Fish.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kFpsEasing = 20.0f; // frames per second, per second
constexpr float kIdleRate = 0.25f; // of the kind's rate
constexpr float kStayFps = 1.0f;

} // namespace

// With lo 0 and count 20, a value of 25 becomes 5 and -3 becomes 17.
float WrapToRange(float lo, float value, float count)
{
    if (!(count > 0)) {
        return 0;
    }
    float offset = value - lo;
    if (offset >= count || offset < 0) {
        // One remainder in place of repeated steps: a frame far beyond its sheet (a rate of 1e30)
        // wraps at once instead of stepping for ever.
        offset = std::fmod(offset, count);
        if (offset < 0) {
            offset += count;
        }
        // A tiny negative remainder can round up to count itself, and an infinite value leaves
        // NaN; both restart at lo.
        if (!(offset >= 0 && offset < count)) {
            offset = 0;
        }
    }
    return lo + offset;
}

FishUpdater::FishUpdater()
{
    FishUpdater::InitWeights();
}

void FishUpdater::InitWeights()
{
    mWeights = { 0.8f, 1.0f, 1.5f, 1.0f };
}

int FishUpdater::PickNext()
{
    float total = 0;
    for (float weight : mWeights) {
        total += weight;
    }
    if (total <= 0) {
        return kSail;
    }
    // The draw is used up weight by weight: with total 4.3 and r 2.0, Stay leaves 1.2, Idle leaves
    // 0.2, and Sail goes below 0. A weight of 0 takes nothing, so its kind is not picked.
    float r = RandomFloatInRange(AquariumRandom(), 0.0f, total);
    for (int kind = kStay; kind <= kTurn; ++kind) {
        r -= mWeights[static_cast<std::size_t>(kind)];
        if (r < 0) {
            return kind;
        }
    }
    return kNone;
}

void FishUpdater::GoTo(Fish& fish, int kind)
{
    switch (kind) {
    case kStay:
        ToStay(fish);
        break;
    case kIdle:
        ToIdle(fish);
        break;
    case kSail:
        ToSail(fish);
        break;
    case kTurn:
        ToTurn(fish);
        break;
    default:
        // Nothing picked: the fish keeps its state and, its time being up, picks again.
        break;
    }
}

void FishUpdater::Enter(Fish& fish, int kind, float minDuration, float maxDuration)
{
    fish.SetDuration(RandomFloatInRange(AquariumRandom(), minDuration, maxDuration));
    // A Sail that picks Sail stays the same object; only its time starts again.
    if (Kind() != kind) {
        // This state may be released here; nothing of it is used below.
        switch (kind) {
        case kStay:
            fish.SetState(new FishUpdaterStay(fish));
            break;
        case kIdle:
            fish.SetState(new FishUpdaterIdle(fish));
            break;
        default:
            fish.SetState(new FishUpdaterSail(fish));
            break;
        }
    }
    // The frame was counted on the old sheet: after a turn it may be 10.3, which a swim sheet of 8
    // cels wraps to 2.3.
    fish.SetFrame(
        WrapToRange(0, fish.GetFrame(), static_cast<float>(Fish::GetCelCount(fish.GetSheet().get()))));
}

void FishUpdater::ToSail(Fish& fish)
{
    Enter(fish, kSail, 1.0f, 1.5f);
}

void FishUpdater::ToStay(Fish& fish)
{
    Enter(fish, kStay, 2.0f, 4.0f);
}

void FishUpdater::ToIdle(Fish& fish)
{
    Enter(fish, kIdle, 5.0f, 7.0f);
}

void FishUpdater::ToTurn(Fish& fish)
{
    // The turn lasts as long as its sheet plays; its duration is not used.
    fish.SetDuration(FLT_EPSILON);
    if (Kind() != kTurn) {
        fish.SetState(new FishUpdaterTurn(fish));
    }
    fish.SetFrame(0);
}

bool FishUpdaterFrame::Update(Fish& fish, float dt)
{
    fish.SetFrame(fish.GetFrame() + fish.GetFps() * dt);
    return false;
}

FishUpdaterTurn::FishUpdaterTurn(Fish& fish)
{
    FishUpdaterTurn::InitWeights();
    fish.SetSheet(fish.GetTurnSheet());
    fish.SetFrame(0);
    fish.SetFps(fish.GetKind().fps);
}

void FishUpdaterTurn::InitWeights()
{
    FishUpdater::InitWeights();
    mWeights[kTurn] = 0;
    mWeights[kStay] = 0;
    mWeights[kSail] = 0;
}

bool FishUpdaterTurn::Update(Fish& fish, float dt)
{
    FishUpdaterFrame::Update(fish, dt);
    bool played = false;
    // Stores the same frame again to get the flag: on 12 cels, 11.9 plays on and 12 ends the turn.
    fish.SetFrame(fish.GetFrame(), &played);
    if (!played) {
        return false;
    }
    fish.TurnAround();
    GoTo(fish, PickNext());
    return true;
}

bool FishUpdaterChangePos::Update(Fish& fish, float dt)
{
    FishUpdaterFrame::Update(fish, dt);
    const float vx = fish.GetVelocityX();
    fish.MoveBy(vx * dt, 0);
    const float left = static_cast<float>(fish.GetAreaX());
    const float right = left + static_cast<float>(fish.GetAreaWidth());
    // Testing the direction too lets a turned fish, still beyond the edge, swim back in without
    // turning again.
    if ((vx < 0 && fish.GetX() < left) || (vx > 0 && fish.GetX() > right)) {
        GoTo(fish, kTurn);
        return true;
    }
    return false;
}

FishUpdaterChangeFps::FishUpdaterChangeFps(Fish& fish, float targetFps)
    : mTargetFps(targetFps > 0 ? std::fmin(targetFps, FLT_MAX) : 0.0f)
{
    fish.SetSheet(fish.GetSwimSheet());
}

bool FishUpdaterChangeFps::Update(Fish& fish, float dt)
{
    const float fps = fish.GetFps();
    const float step = kFpsEasing * dt;
    // At dt 0.05 the step is 1: a rate of 5 becomes 6 on the way to 12, and 11.5 lands on 12
    // without overshooting.
    if (step > std::fabs(fps - mTargetFps)) {
        fish.SetFps(mTargetFps);
    } else {
        fish.SetFps(fps < mTargetFps ? fps + step : fps - step);
    }
    // The turn may have released this state, so no member is read after it.
    if (FishUpdaterChangePos::Update(fish, dt)) {
        return true;
    }
    fish.SetFrame(
        WrapToRange(0, fish.GetFrame(), static_cast<float>(Fish::GetCelCount(fish.GetSheet().get()))));
    if (!fish.AdvanceTime(dt)) {
        return false;
    }
    GoTo(fish, PickNext());
    return true;
}

FishUpdaterStay::FishUpdaterStay(Fish& fish)
    : FishUpdaterChangeFps(fish, kStayFps)
{
    // The base constructor sets only the default weights, so this class applies its own
    // afterwards.
    FishUpdaterStay::InitWeights();
}

void FishUpdaterStay::InitWeights()
{
    FishUpdater::InitWeights();
    mWeights[kStay] = 0;
}

FishUpdaterSail::FishUpdaterSail(Fish& fish)
    : FishUpdaterChangeFps(fish, fish.GetKind().fps)
{
}

FishUpdaterIdle::FishUpdaterIdle(Fish& fish)
    : FishUpdaterChangeFps(fish, fish.GetKind().fps * kIdleRate)
{
}
