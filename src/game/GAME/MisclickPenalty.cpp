/*
 * Counts misclicks in a short window and, once enough have been counted, overrides the cursor
 * position with a spiralling path. OnClick fixes the path's start and target, Update advances both
 * timers and the angle, and ApplyToCursor turns them into a position and ends the penalty. Both
 * timers use exactly -1 to mean not running.
 */
#include "game/GAME/MisclickPenalty.h"

#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/scene/EngineRandom.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kStartRadius = 100.0f;
constexpr float kRadiusShrinkPerSecond = 20.0f;
constexpr float kDriftPerSecond = 128.0f;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A random integer inside the half of [0, 2 × half) that does not hold `start`.
float OppositeHalf(float start, int half)
{
    // With half 512, a start of 600 gives 1 - 1 = 0 and the bounds 0 and 511. A slightly negative
    // start truncates to 0 and so counts as the first half.
    const int other = 1 - static_cast<int>(start / static_cast<float>(half));
    return static_cast<float>(RandomInt(half * other, half * other + half - 1));
}

} // namespace

void MisclickPenalty::ResetClicks()
{
    mClicks = 0;
    mClickWindow = -1.0f;
}

bool MisclickPenalty::OnClick(float x, float y)
{
    // The opening click is not counted itself. A further click before Update has moved the window
    // off 0 only reopens it.
    if (!(mClickWindow > 0.0f && mClickWindow <= kWindowSeconds)) {
        mClickWindow = 0.0f;
        return false;
    }
    if (++mClicks < kClicksForPenalty) {
        return false;
    }
    mPenaltyTime = 0.0f;
    mAngle = 0.0f;
    // At angle 0 the circle's point lies one radius right of its centre, so the path begins
    // exactly under the pointer.
    mStartX = x - kStartRadius;
    mStartY = y;
    mCursorX = x;
    mCursorY = y;
    mTargetX = OppositeHalf(mStartX, kScreenWidth / 2);
    mTargetY = OppositeHalf(mStartY, kScreenHeight / 2);
    return true;
}

void MisclickPenalty::Update(float dt)
{
    if (mClickWindow != -1.0f) {
        mClickWindow += dt;
    }
    if (mPenaltyTime != -1.0f) {
        mPenaltyTime += dt;
        // The scale falls from 1 to 0.2 over 4 seconds, raising the turn rate from one to five
        // turns per second. It would reach zero at 5 seconds, so the penalty has to end before
        // that.
        const float radiusScale = (kStartRadius - kRadiusShrinkPerSecond * mPenaltyTime) / kStartRadius;
        mAngle += 2.0f * std::numbers::pi_v<float> * dt / radiusScale;
    }
}

bool MisclickPenalty::ApplyToCursor(int& x, int& y)
{
    if (mPenaltyTime == -1.0f) {
        return false;
    }
    // Any difference from the position written last time is the player's own movement, and it
    // shifts start and target alike.
    const float dx = static_cast<float>(x) - mCursorX;
    const float dy = static_cast<float>(y) - mCursorY;
    if (dx != 0.0f || dy != 0.0f) {
        mStartX += dx;
        mStartY += dy;
        mTargetX += dx;
        mTargetY += dy;
        mCursorX += dx;
        mCursorY += dy;
    }
    const float t = mPenaltyTime;
    const float towardsX = mTargetX - mStartX;
    const float towardsY = mTargetY - mStartY;
    const float distance = std::sqrt(towardsX * towardsX + towardsY * towardsY);
    // A target on the start itself leaves the centre where it is.
    const float along = distance > 0.0f ? kDriftPerSecond * t / distance : 0.0f;
    const float centreX = mStartX + towardsX * along;
    const float centreY = mStartY + towardsY * along;
    const float radius = kStartRadius - kRadiusShrinkPerSecond * t;
    x = ClampInt(0, static_cast<int>(std::cos(mAngle) * radius + std::trunc(centreX)), kScreenWidth - 1);
    y = ClampInt(0, static_cast<int>(std::sin(mAngle) * radius + std::trunc(centreY)), kScreenHeight - 1);
    // The clamped position is stored, so that a stop at the screen edge is not taken for player
    // movement on the next call.
    mCursorX = static_cast<float>(x);
    mCursorY = static_cast<float>(y);
    if (t < kPenaltySeconds) {
        return false;
    }
    mClicks = 0;
    mClickWindow = -1.0f;
    mPenaltyTime = -1.0f;
    return true;
}
