#pragma once

#include "velk/framework/widgets/Widget.h"

// A widget that slides between a start and an end point with an eased motion (the belt packs).
class CMovingWidget : public Fw::Widget {
public:
    enum State : int { NoPath = 0, AtStart = 1, AtEnd = 2, ToStart = 3, ToEnd = 4 };

    using Fw::Widget::Widget;

    // Stores both points and rests at the start (the widget is not moved); the duration in seconds
    // is replaced only when above 0.
    void SetPath(Fw::TPoint<int> start, Fw::TPoint<int> end, float duration);
    // Slides towards the end (true) or the start from where the slide is now.
    void StartMove(bool towardsEnd);
    // units: elapsed time in units of 10 ms.
    void Advance(float units) override;

    State GetState() const { return mState; }
    // Seconds slid from the start: 0 at the start, the duration at the end.
    float GetElapsed() const { return mElapsed; }
    float GetDuration() const { return mDuration; }

private:
    State mState = NoPath;
    Fw::TPoint<int> mStart;
    Fw::TPoint<int> mEnd;
    float mElapsed = 0;
    float mDuration = 0.5f;
};
