#include "platform/gl/RetracePacer.h"

namespace Plat {

RetracePacer::Clock::duration RetracePacer::PeriodOf(int refreshHz)
{
    constexpr int kAssumedHz = 60;
    const int hz = refreshHz >= 20 && refreshHz <= 500 ? refreshHz : kAssumedHz;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
}

RetracePacer::Clock::duration RetracePacer::WaitAfterSwap(Clock::time_point now)
{
    if (mPeriod == Clock::duration::zero())
        return {};
    const Clock::time_point due = mLast + mPeriod;
    // A swap that waited for the retrace returns near the due time, a little early at times: only
    // one that came back more than an eighth of a period early did not wait.
    if (!mStarted || now + mPeriod / 8 >= due) {
        mStarted = true;
        mLast = now;
        return {};
    }
    mLast = due;
    return due - now;
}

} // namespace Plat
