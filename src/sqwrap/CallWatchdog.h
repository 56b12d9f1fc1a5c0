#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Sqwrap {

// Watches the program's calls into scripts from a thread of its own. The script machine cannot be
// interrupted, so a call that runs too long is reported: once it passes the limit it is logged
// (naming the script file and function it started in) and marked, so that its function is not
// called again once it returns; a call still running at giveUpAfter is taken for one that never
// ends, and the program ends with a fatal-error report naming it.
class CallWatchdog {
public:
    CallWatchdog(std::chrono::milliseconds limit, std::chrono::milliseconds giveUpAfter);
    // Stops and joins the thread.
    ~CallWatchdog();
    CallWatchdog(const CallWatchdog&) = delete;
    CallWatchdog& operator=(const CallWatchdog&) = delete;

    // A call starts (main thread).
    void Begin();
    // The script function the call entered first; later ones are ignored.
    void NameCall(const char* source, const char* function);
    // The call returned; true when it ran past the limit.
    bool End();

private:
    void Run();
    // "function 'f' of script 'file'", the file in the player's spelling, under the lock.
    std::string Where() const;

    const std::chrono::milliseconds mLimit;
    const std::chrono::milliseconds mGiveUpAfter;
    std::mutex mLock; // over everything below
    std::condition_variable mWake;
    bool mStop = false;
    bool mRunning = false; // a call runs
    bool mNamed = false;
    bool mOverran = false;
    std::chrono::steady_clock::time_point mStart;
    std::string mSource;
    std::string mFunction;
    std::thread mThread; // last: starts once everything above is made
};

} // namespace Sqwrap
