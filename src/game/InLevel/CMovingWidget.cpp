/*
 * Slides a widget between two points: StartMove picks the direction, and each Advance shifts the
 * elapsed seconds up or down and derives the position from them, so a slide can turn round midway
 * without a jump.
 */
#include "game/InLevel/CMovingWidget.h"

void CMovingWidget::SetPath(Fw::TPoint<int> start, Fw::TPoint<int> end, float duration)
{
    if (duration > 0)
        mDuration = duration;
    mStart = start;
    mEnd = end;
    mState = AtStart;
}

void CMovingWidget::StartMove(bool towardsEnd)
{
    mState = towardsEnd ? ToEnd : ToStart;
}

void CMovingWidget::Advance(float units)
{
    Fw::Widget::Advance(units);
    const float s = units * 0.01f;
    if (mState == ToEnd) {
        mElapsed += s;
        if (mDuration <= mElapsed) {
            mElapsed = mDuration;
            mState = AtEnd;
            MoveTo(mEnd.mX, mEnd.mY);
            return;
        }
    } else if (mState == ToStart) {
        mElapsed -= s;
        if (mElapsed <= 0) {
            mElapsed = 0;
            mState = AtStart;
            MoveTo(mStart.mX, mStart.mY);
            return;
        }
    } else {
        return;
    }
    const float t = mElapsed / mDuration;
    // Eases in and out: a quarter of the time gives 0.156 of the way, half gives 0.5.
    const float e = 3 * t * t - 2 * t * t * t;
    const int x = mStart.mX + static_cast<int>(static_cast<float>(mEnd.mX - mStart.mX) * e);
    const int y = mStart.mY + static_cast<int>(static_cast<float>(mEnd.mY - mStart.mY) * e);
    MoveTo(x, y);
}
