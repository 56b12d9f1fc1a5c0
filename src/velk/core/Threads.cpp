/*
 * Runs work on a restartable thread and shares a lock and a progress record between threads. Start
 * launches ThreadProc, which stores Run's answer before it clears the running flag. A stop is only
 * a request that the work has to notice itself, for instance when Advance returns false.
 */
#include "velk/core/Threads.h"

#include "platform/Clock.h"
#include "platform/CrashSignals.h"

#include <system_error>
#include <utility>

void CriticalSection::Enter()
{
    mSection.lock();
    ++mDepth;
}

void CriticalSection::Leave()
{
    // Done before the unlock, because afterwards another thread may already be changing the count.
    --mDepth;
    mSection.unlock();
}

namespace Tesk {

ThreadSimple::~ThreadSimple()
{
    StopAndJoin();
}

void ThreadSimple::StopAndJoin()
{
    mStopRequested = true;
    if (mThread.joinable()) {
        mThread.join();
    }
}

void ThreadSimple::Start()
{
    if (mRunning) {
        return;
    }
    // The previous run is over (running is false), but its thread may still be on its way out.
    if (mThread.joinable()) {
        mThread.join();
    }
    // Set before the thread exists; a quick worker could otherwise clear it first and leave it
    // true for good.
    mRunning = true;
    mStopRequested = false;
    mResult = false;
    try {
        mThread = std::thread(&ThreadSimple::ThreadProc, this);
    } catch (const std::system_error&) {
        mRunning = false;
    }
}

void ThreadSimple::ThreadProc()
{
    const Plat::ThreadCrashStack crashStack;
    if (!mStopRequested) {
        mResult = Run();
    }
    mRunning = false;
}

} // namespace Tesk

LoadProgress::LoadProgress()
    : mStopFlag(&mOwnStop)
{
}

void LoadProgress::Bind(const std::atomic<bool>& stopFlag, int doneSteps, int totalSteps)
{
    mStopFlag = &stopFlag;
    done = doneSteps;
    total = totalSteps;
}

void LoadProgress::Unbind()
{
    mStopFlag = &mOwnStop;
}

bool LoadProgress::Advance(int n)
{
    done += n;
    return !mStopFlag.load()->load();
}

std::string LoadProgress::GetText() const
{
    CriticalSectionLock lock(mLock);
    return mText;
}

void LoadProgress::SetText(std::string text)
{
    CriticalSectionLock lock(mLock);
    mText = std::move(text);
}

void SleepMs(uint32_t ms)
{
    Plat::SleepMs(ms);
}
