#pragma once

#include <chrono>

namespace Plat {

// Keeps the presents of a device that asked to wait for the vertical retrace at one per refresh
// period when the swap itself does not wait (a virtual X server, the offscreen driver, or a
// compositor that ignores the swap interval), so that no frame is drawn that the display cannot
// show. A swap that does wait returns about one period after the one before it and is left alone.
class RetracePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A period of zero never waits (no vsync asked for).
    explicit RetracePacer(Clock::duration period = {})
        : mPeriod(period)
    {
    }

    // The period of a display refreshing refreshHz times a second; a rate the display does not
    // report (0) or cannot have counts as 60.
    static Clock::duration PeriodOf(int refreshHz);

    // How long to wait after a swap that returned at now: until one period after the previous
    // present when the swap came back clearly sooner than that, else not at all. The wait is
    // counted as done: the next period runs from its end, so that a late wake-up is made up by the
    // next frame and the rate holds.
    Clock::duration WaitAfterSwap(Clock::time_point now);

private:
    Clock::duration mPeriod;
    Clock::time_point mLast;
    bool mStarted = false;
};

} // namespace Plat
