/*
 * Times one script call at a time from a polling thread. Begin resets the record and starts the
 * clock, NameCall fills in the function, and End stops the timing and hands back the mark that Run
 * may have set meanwhile. These methods and Run share the record under mLock.
 */
#include "sqwrap/CallWatchdog.h"

#include "platform/CrashSignals.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <sstream>

namespace Sqwrap {

namespace {

constexpr std::chrono::milliseconds kPoll(20);

std::string Seconds(std::chrono::milliseconds time)
{
    // Dividing as double keeps fractions: 1500 ms gives "1.5", 2000 ms gives "2".
    std::ostringstream text;
    text << double(time.count()) / 1000.0;
    return text.str();
}

} // namespace

CallWatchdog::CallWatchdog(std::chrono::milliseconds limit, std::chrono::milliseconds giveUpAfter)
    : mLimit(limit)
    , mGiveUpAfter(giveUpAfter)
    , mThread([this] { Run(); })
{
}

CallWatchdog::~CallWatchdog()
{
    {
        std::lock_guard hold(mLock);
        mStop = true;
    }
    mWake.notify_all();
    // Joined after the block above has released mLock, which Run must take again to leave its wait
    // and see mStop.
    mThread.join();
}

void CallWatchdog::Begin()
{
    std::lock_guard hold(mLock);
    mRunning = true;
    mNamed = false;
    mOverran = false;
    mSource.clear();
    mFunction.clear();
    mStart = std::chrono::steady_clock::now();
}

void CallWatchdog::NameCall(const char* source, const char* function)
{
    std::lock_guard hold(mLock);
    if (mNamed)
        return;
    mNamed = true;
    // Copied, since Run reads the names later from its own thread; a null becomes empty, which
    // Where shows as "?".
    mSource = source != nullptr ? source : "";
    mFunction = function != nullptr ? function : "";
}

bool CallWatchdog::End()
{
    std::lock_guard hold(mLock);
    mRunning = false;
    return mOverran;
}

std::string CallWatchdog::Where() const
{
    return "function '" + (mFunction.empty() ? std::string("?") : mFunction) + "' of script '"
        + (mSource.empty() ? std::string("?") : ShownPath(mSource)) + "'";
}

void CallWatchdog::Run()
{
    const Plat::ThreadCrashStack crashStack;
    std::unique_lock hold(mLock);
    while (!mStop) {
        // The wait releases mLock, letting Begin, NameCall and End in between polls.
        mWake.wait_for(hold, kPoll);
        if (!mRunning)
            continue;
        const auto ran = std::chrono::steady_clock::now() - mStart;
        // mOverran also limits the message to one per call.
        if (!mOverran && ran >= mLimit) {
            mOverran = true;
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "The script " << Where() << " has run for more than "
                                    << Seconds(mLimit) << " s: it is not called again once it returns\n";
        }
        if (ran >= mGiveUpAfter) {
            // The report box shows the pending trace message whole.
            {
                Debug::TraceScope trace(__FILE__, __LINE__);
                Debug::GetTraceStream()
                    << "The script " << Where() << " has run for " << Seconds(mGiveUpAfter)
                    << " s without returning: the program cannot go on\n";
            }
            // Otherwise a call returning now would block in End while the report is made.
            hold.unlock();
            Debug::FatalError("a script call without end");
        }
    }
}

} // namespace Sqwrap
