#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "platform/CrashSignals.h"
#include "platform/ThreadPriority.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <chrono>

namespace Fw {
namespace {

constexpr std::uint32_t kLoadingPollMs = 20;
constexpr std::uint32_t kCursorPollMs = 10;

} // namespace

void AppBase::SetMainThreadPriority(bool aboveNormal)
{
    const auto priority = aboveNormal ? Plat::ThreadPriority::AboveNormal : Plat::ThreadPriority::Normal;
    if (!Plat::SetCurrentThreadPriority(priority) && !mPriorityRefusalLogged) {
        mPriorityRefusalLogged = true;
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream()
            << "The system refused a change of the main thread's priority; it stays as it is\n";
    }
}

void AppBase::StartCursorThread()
{
    if (mCursorThreadRunning.load())
        return;
    mCursorThreadRunning = true;
    SetMainThreadPriority(true);
    std::thread([this] { CursorThreadProc(); }).detach();
}

void AppBase::CursorThreadProc()
{
    const Plat::ThreadCrashStack crashStack;
    // The thread's own priority request may be refused like the main thread's; it polls all the
    // same. Its pauses are real time, not the game clock: a paused poll is not played time.
    Plat::SetCurrentThreadPriority(Plat::ThreadPriority::AboveNormal);
    while (!mShuttingDown.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(kCursorPollMs));
    // The last access to this object: Shutdown waits for it.
    mCursorThreadRunning = false;
}

void AppBase::StartLoadingThread()
{
    if (mLoadingStarted.load())
        return;
    ++mLoadingThreadsRunning;
    SetMainThreadPriority(true);
    mLoadingStarted = true;
    std::thread([this] { LoadingThreadProc(); }).detach();
}

void AppBase::LoadingThreadProc()
{
    {
        const Plat::ThreadCrashStack crashStack;
        const VFS::HeldDamage heldDamage;
        LoadingThreadBody();
    }
    // The last access to this object: WaitForLoadingThread waits for it.
    mLoadingFinished = true;
}

void AppBase::WaitForCursorThread()
{
    while (mCursorThreadRunning.load())
        Plat::SleepMs(kCursorPollMs);
}

void AppBase::WaitForLoadingThread()
{
    while (mLoadingStarted.load() && !mLoadingFinished.load())
        Plat::SleepMs(kLoadingPollMs);
}

void AppBase::Shutdown()
{
    const std::thread::id main = mMainThread.load();
    if (main != std::thread::id() && main != std::this_thread::get_id()) {
        mShutdownRequested = true;
        return;
    }
    if (mShuttingDown.load())
        return;
    mShuttingDown = true;
    mEndLoopPass = true;
    OnShutdown();
    if (mMusicInterface)
        mMusicInterface->StopAllTracks();
    WaitForCursorThread();
    if (mMainWindow)
        Plat::GetWindowSystem().Show(mMainWindow, Plat::ShowState::Hidden);
}

} // namespace Fw
