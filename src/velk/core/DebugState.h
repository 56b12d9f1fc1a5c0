#pragma once

#include "velk/core/Debug.h"

#include <atomic>
#include <mutex>
#include <streambuf>
#include <string>

// State shared by the files of the debug module (Debug.cpp, DebugReport.cpp); not for other use.

namespace Debug::Detail {

// The trace buffer: 256 characters and a terminating byte. Writing past the 256th fails, which
// puts the stream into its bad state so that the rest of the message is dropped.
class TraceBuffer final : public std::streambuf {
public:
    static constexpr int kCapacity = 256;

    TraceBuffer() { Reset(); }

    void Reset()
    {
        mText[0] = '\0';
        setp(mText, mText + kCapacity);
    }

    int Length() const { return static_cast<int>(pptr() - pbase()); }

    // The pending text as it stands, without terminating it: for a reader that may not write.
    std::string_view Pending() const { return std::string_view(mText, static_cast<size_t>(Length())); }

    // The pending text, terminated at the write position.
    std::string_view Terminate()
    {
        mText[Length()] = '\0';
        return std::string_view(mText, static_cast<size_t>(Length()));
    }

protected:
    int_type overflow(int_type) override { return traits_type::eof(); }

private:
    char mText[kCapacity + 1];
};

// The trace lock: recursive, and counting how often its owner holds it, so that a report can let
// go of it entirely while its box waits for an answer.
class TraceLock {
public:
    void lock()
    {
        mMutex.lock();
        ++mDepth;
    }
    void unlock()
    {
        --mDepth;
        mMutex.unlock();
    }

    // Called by the owner: lets go of every hold and returns how many there were.
    int ReleaseAll();
    // Takes the lock again that many times.
    void Reacquire(int depth);

private:
    std::recursive_mutex mMutex;
    int mDepth = 0; // changed only by the owner
};

struct State {
    // The trace lock (see Debug.h): guards every field below except hook.
    TraceLock lock;

    TraceBuffer buffer;
    std::ostream stream { &buffer };
    const char* traceFile = nullptr;
    int traceLine = 0;

    std::string logBase = "app.debuglog";
    std::string logName = "app.debuglog"; // logBase + ".log" once the log was opened
    // The open log file (Plat::OpenLogFile), -1 while it is closed. Changed only under the lock;
    // atomic so that the crash path may read it without the lock.
    std::atomic<int> log { -1 };
    std::string logPath; // where log writes; empty while it is closed
    int logCloses = 0;
    int logUsers = 0;
    bool wroteBefore = false;
    // While set, what is written is kept in `held` until the log is next opened.
    bool holding = false;
    std::string held;

    std::atomic<ReportHook> hook { nullptr };
};

// The module's state. Never destroyed, so that messages written by destructors of other static
// objects and by the release at exit still find it.
State& GetState();

// Clears the trace: stream state, write position, text, source place.
void ResetTrace(State& state);

} // namespace Debug::Detail
