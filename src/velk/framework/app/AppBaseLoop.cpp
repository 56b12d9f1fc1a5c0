/*
 * Runs the main loop from start to shutdown. LoopStep alternates between emptying the message
 * queue and running a frame, with mLoopState telling which is next: 0 pumps, 1 runs a frame and 3
 * returns to 0. A frame turns the time passed into whole fixed updates and one variable update,
 * then draws and sleeps off what remains of its budget. Idle mode and the developer's step mode
 * hold parts of this back while messages are still pumped.
 */
#include "velk/framework/app/AppBase.h"

#include "platform/Clock.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Events.h"
#include "velk/framework/app/LoopEvents.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"

namespace Fw {
namespace {

// The idle check runs once a second.
constexpr std::uint32_t kIdleCheckMs = 1000;

// Each K is an event type with its own generator, so the common record is copied into the base
// part of the event before it is sent.
template <int K> void Emit(const Velk::AppLoopRecord& record)
{
    Velk::AppLoopN<K> event;
    static_cast<Velk::AppLoopRecord&>(event) = record;
    Tesk::Generator<Velk::AppLoopN<K>>::Instance().Emit(event);
}

// Counts a nesting level of LoopStep for as long as the step runs.
class StepDepth {
public:
    explicit StepDepth(int& depth)
        : mDepth(depth)
    {
        ++mDepth;
    }
    ~StepDepth() { --mDepth; }
    StepDepth(const StepDepth&) = delete;
    StepDepth& operator=(const StepDepth&) = delete;

private:
    int& mDepth;
};

} // namespace

void AppBase::Start()
{
    if (mShuttingDown.load())
        return;
    StartCursorThread();
    if (mAutoStartLoadingThread)
        StartLoadingThread();
    mLastDisplayChange = mLastInput = mLastTimerTick = Plat::NowMs();
    // HandleTimer does nothing until this is set.
    mInMainLoop = true;
    MainLoop();
    RunDeferredDeletions();
    mInMainLoop = false;
    WaitForLoadingThread();
    OnMainLoopEnded();
}

void AppBase::MainLoop()
{
    while (!mShuttingDown.load()) {
        mEndLoopPass = false;
        LoopPass();
    }
}

// Repeats steps until a frame has made at least one fixed update, then sends the closing event. If
// mEndLoopPass cuts the pass short, that event is not sent.
bool AppBase::LoopPass()
{
    bool updated = false;
    do {
        if (!LoopStep(updated))
            return false;
    } while (!updated);
    Velk::AppLoopFinally finally;
    Tesk::Generator<Velk::AppLoopFinally>::Instance().Emit(finally);
    return true;
}

bool AppBase::LoopStep(bool& updated)
{
    updated = false;
    if (mEndLoopPass)
        return false;
    if (mLoopState == 3)
        mLoopState = 0;
    const StepDepth depth(mStepDepth);
    // Damaged files that the step's work could not read are reported when it ends, in the words of
    // the readers that know what they cost.
    const VFS::HeldDamage heldDamage;
    if (mLoopState == 0) {
        // The state stays 0 while messages are left, so no frame runs before the queue is empty.
        if (!PumpMessages())
            mLoopState = 1;
        return true;
    }
    if (mStepMode == 2) {
        Plat::SleepMs(10);
        // Standing still goes back to the pump after each short sleep, otherwise the key that ends
        // it would never be seen.
        mLoopState = 3;
    } else if (mStepMode == 1) {
        // Set before the work, so one request gives one step.
        mStepMode = 2;
        DoFixedUpdate();
        VariableUpdate(1.0f);
        DrawAndPresent();
    } else {
        const int before = mFixedUpdates;
        Frame();
        updated = mFixedUpdates != before;
    }
    return true;
}

void AppBase::ResetTimer()
{
    mElapsed = 0;
    mLeftover = 0;
    mLastClock = Plat::NowMs();
}

void AppBase::Frame()
{
    if (mShutdownRequested.load())
        Shutdown();
    const std::uint32_t start = Plat::NowMs();
    int slept = 0;

    const std::uint32_t now = start;
    // Zero means the clock has not been read yet, so the first frame counts no time. The cap
    // afterwards keeps a long stall from causing a flood of updates.
    if (mLastClock != 0) {
        mElapsed += now - mLastClock;
        if (mElapsed > kMaxElapsedMs)
            mElapsed = kMaxElapsedMs;
    }
    mLastClock = now;

    std::uint32_t n = mElapsed + mLeftover;
    // What does not fill a step is carried over. If a step were 10 ms, 25 ms would give two
    // updates and leave 5 for the next frame.
    while (n >= kStepMs) {
        DoFixedUpdate();
        RunDeferredDeletions();
        n -= kStepMs;
    }
    mLeftover = n;

    // One unit is 10 ms, so 20 ms gives 2.0, which VariableUpdate turns into 0.02 s.
    VariableUpdate(float(mElapsed) * 0.1f);
    RunDeferredDeletions();
    // Cleared only after VariableUpdate, which passes it on in the loop events.
    mElapsed = 0;
    mLoopState = 3;
    DrawAndPresent();

    // A display that waits for the vertical retrace paces the frames; without one the budget does.
    if (!(mPacing.vsync && mRender != nullptr)) {
        slept = mPacing.SleepAfter(Plat::NowMs() - start);
        if (slept > 0)
            Plat::SleepMs(std::uint32_t(slept));
    }
    if (mLoadingThreadsRunning.load() >= 1) {
        if (const int extra = ThrottleSleep(Plat::NowMs() - start, slept); extra > 0)
            Plat::SleepMs(std::uint32_t(extra));
    }
}

bool AppBase::DoFixedUpdate()
{
    if (mIdleMode)
        return false;
    // Done once, on the main thread, at the first fixed update after loading ends.
    if (mLoadingFinished.load() && !mLoadingDoneHandled.load()) {
        SetMainThreadPriority(false);
        --mLoadingThreadsRunning;
        mLoadingDoneHandled = true;
        OnLoadingDone();
    }
    FixedUpdate();
    return true;
}

void AppBase::FixedUpdate()
{
    ++mFixedUpdates;
    if (!mMinimised) {
        ApplyCursor();
        mWidgetManager->TickWidgets();
    }
    if (mMusicInterface)
        mMusicInterface->Update();
}

void AppBase::VariableUpdate(float units)
{
    if (!mMinimised)
        mWidgetManager->AdvanceWidgets(units);
    const float dt = units * 0.01f;
    if (mSoundManager && !mMinimised)
        mSoundManager->Update(dt);
    const int flags = (mMinimised ? Velk::kAppLoopMinimised : 0) | (mHasFocus ? Velk::kAppLoopFocus : 0);
    EmitLoopEvents(flags, dt);
}

void AppBase::EmitLoopEvents(int flags, float dt)
{
    // Listeners are served in rising order of K, so the order of these calls matters.
    const Velk::AppLoopRecord record { flags, dt, mElapsed };
    Emit<-10>(record);
    Emit<0>(record);
    Emit<1>(record);
    Emit<2>(record);
    Emit<10>(record);
}

bool AppBase::DrawAndPresent()
{
    // With no picture to draw, the display is checked instead, and the idle check is skipped too.
    if (mDisplayLost || mMinimisePending || mRender == nullptr) {
        CheckDisplay(false);
        return false;
    }
    const std::uint32_t now = Plat::NowMs();
    if (now - mLastIdleCheck > kIdleCheckMs) {
        mLastIdleCheck = now;
        CheckIdle(now);
    }
    if (mIdleMode)
        return false;
    const bool drawn = DrawFrame(false);
    if (drawn)
        mWidgetManager->NoteFramePresented();
    ++mFramesDrawn;
    mDisplayLost = !drawn;
    CheckDisplay(drawn);
    return true;
}

bool AppBase::DrawFrame(bool noOverlay)
{
    // A frame that repeats the one on the screen is neither drawn nor presented again: a still
    // screen costs the drawing code's walk alone. The renderer finds a change only at the frame's
    // end; it then asks for the frame once more, to be drawn for real.
    mRender->SkipRepeatedFrames(MaySkipRepeatedFrames());
    bool began = false;
    // BeginFrame and EndFrame are paired even when beginning fails, and a failed frame is never
    // repeated.
    do {
        mDrawing = mRender->BeginFrame(nullptr, 0xFF000000u);
        began = mDrawing;
        if (began) {
            Graphics g(mRender);
            g.SetFont(mOverlayFont.get());
            DrawBeforeWidgets(g);
            mWidgetManager->DrawWidgets(g);
            DrawAfterWidgets(g);
            if (!noOverlay)
                DrawOverlay(g);
        }
        mRender->EndFrame();
        mDrawing = false;
    } while (began && mRender->TakeRedraw());
    return began;
}

} // namespace Fw
