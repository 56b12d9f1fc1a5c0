/*
 * Nested pauses are counted: pause, pause, resume leaves 1, still paused.
 */
#include "game/InLevel/Pauseable.h"

#include <algorithm>

int Pauseable::Pause(bool pause)
{
    mPauseCount = std::max(mPauseCount + (pause ? 1 : -1), 0);
    return mPauseCount;
}

bool Pauseable::IsPaused() const
{
    return mPauseCount > 0;
}
