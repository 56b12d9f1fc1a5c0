#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// The lock every shared structure of the engine uses. The owning thread may enter it again; each
// Enter needs its Leave.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    void Leave();

    // Entries minus leaves. Read it only while holding the section, or once no other thread uses it.
    int Depth() const { return mDepth; }

private:
    std::recursive_mutex mSection;
    int mDepth = 0; // changed only while the section is held
};

// Holds a CriticalSection from construction to the end of the scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section)
        : mSection(section)
    {
        mSection.Enter();
    }
    ~CriticalSectionLock() { mSection.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& mSection;
};

namespace Tesk {

// A worker thread that runs Run() once per Start. The owner (normally the main loop) polls
// IsRunning() each frame instead of waiting, reads GetResult() once the work is over, and may ask
// the work to stop at any time; Run is expected to check the stop request between its steps.
//
// Ownership: a worker class derived from this one is created as JoinedThread<Worker> (below); on
// its own it stays abstract. Destroying it, at any time and through any pointer, first requests a
// stop and waits for the thread, and only then are the worker's members destroyed: the game may
// quit while a location loads.
class ThreadSimple {
public:
    virtual ~ThreadSimple();
    ThreadSimple(const ThreadSimple&) = delete;
    ThreadSimple& operator=(const ThreadSimple&) = delete;

    // Does nothing while running; otherwise clears the stop request and the result and starts a
    // new thread on Run. When no thread can be created the work counts as over with result false.
    void Start();

    void RequestStop() { mStopRequested = true; }
    bool IsStopRequested() const { return mStopRequested; }

    // True from Start until Run has returned (or was skipped because a stop came first).
    bool IsRunning() const { return mRunning; }

    // What Run returned; false while it has not, or when it was skipped.
    bool GetResult() const { return mResult; }

protected:
    ThreadSimple() = default;

    // The work, on the worker thread.
    virtual bool Run() = 0;

    // Requests a stop and waits until the thread has ended.
    void StopAndJoin();

    // The stop request a LoadProgress record binds to while Run loads.
    const std::atomic<bool>& StopFlag() const { return mStopRequested; }

private:
    // Implemented by JoinedThread alone, so that a worker class cannot be created without it.
    virtual void JoinsBeforeItsMembersGo() = 0;

    void ThreadProc();

    // Written by the owner (stop) or the worker (running, result), read by the other side.
    std::atomic<bool> mStopRequested { false };
    std::atomic<bool> mRunning { false };
    std::atomic<bool> mResult { false };
    std::thread mThread;
};

// The worker Work as it is created and destroyed. Its destructor runs before Work's: it stops and
// joins the thread while Work's members still exist.
template <class Work> class JoinedThread final : public Work {
public:
    using Work::Work;
    ~JoinedThread() override { this->StopAndJoin(); }

private:
    void JoinsBeforeItsMembersGo() override { }
};

} // namespace Tesk

// The progress record a loading thread fills in and the loading screen shows. The loading thread
// binds it to its stop request, adds the steps it expects to `total` and calls Advance after each
// step; the main thread reads `done` and `total` without a lock (stale values only delay the bar)
// and the text through GetText.
class LoadProgress {
public:
    LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // Obeys stopFlag from now on and sets both counts. The flag must outlive the binding.
    void Bind(const std::atomic<bool>& stopFlag, int doneSteps, int totalSteps);

    // Obeys the record's own stop request again, which is always set.
    void Unbind();

    // Adds n steps to done; true while the loading may go on, false once a stop was requested or
    // when no thread is bound.
    bool Advance(int n);

    std::string GetText() const;
    void SetText(std::string text);

    std::atomic<int> done { 0 };
    std::atomic<int> total { 0 };

private:
    const std::atomic<bool> mOwnStop { true };
    std::atomic<const std::atomic<bool>*> mStopFlag;
    mutable CriticalSection mLock; // guards mText
    std::string mText;
};

// Suspends the calling thread for ms milliseconds (frame pacing of the main loop).
void SleepMs(uint32_t ms);
