#include "velk/framework/app/AppBase.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/FakeSoundManager.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"
#include "velk/framework/app/LoopEvents.h"
#include "velk/framework/widgets/Widget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Plat::FakeClock;

// What one loop event delivered.
struct Heard {
    int k; // 100 for AppLoopFinally
    Velk::AppLoopRecord record;
};

template <int K> class LoopListener : public Tesk::Subscriber<Velk::AppLoopN<K>> {
public:
    explicit LoopListener(std::vector<Heard>& heard)
        : mHeard(heard)
    {
        Tesk::Generator<Velk::AppLoopN<K>>::Instance().Subscribe(this, 0);
    }
    void OnEvent(Velk::AppLoopN<K>& event) override { mHeard.push_back({ K, event }); }

private:
    std::vector<Heard>& mHeard;
};

class FinallyListener : public Tesk::Subscriber<Velk::AppLoopFinally> {
public:
    explicit FinallyListener(std::vector<Heard>& heard)
        : mHeard(heard)
    {
        Tesk::Generator<Velk::AppLoopFinally>::Instance().Subscribe(this, 0);
    }
    void OnEvent(Velk::AppLoopFinally&) override { mHeard.push_back({ 100, {} }); }

private:
    std::vector<Heard>& mHeard;
};

// Every loop event in the order heard.
struct LoopEvents {
    std::vector<Heard> heard;
    LoopListener<-10> a { heard };
    LoopListener<0> b { heard };
    LoopListener<1> c { heard };
    LoopListener<2> d { heard };
    LoopListener<10> e { heard };
    FinallyListener f { heard };

    int Count(int k) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.k == k ? 1 : 0;
        return n;
    }
};

class TestApp : public Fw::AppBase {
public:
    TestApp() { SetPacing(NoSleep()); }
    ~TestApp() override { WaitForLoadingThread(); }

    static Fw::FramePacing NoSleep()
    {
        Fw::FramePacing pacing;
        pacing.msPerFrame = 0;
        pacing.minFrameSleep = 0;
        return pacing;
    }

    bool InitGame(int, const char* const*) override { return true; }
    void FixedUpdate() override
    {
        AppBase::FixedUpdate();
        ++fixedSteps;
        if (onFixed)
            onFixed();
    }
    void VariableUpdate(float units) override
    {
        variableUnits.push_back(units);
        AppBase::VariableUpdate(units);
        if (onVariable)
            onVariable();
    }
    void LoadingThreadBody() override
    {
        while (!releaseLoading.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loadingBodyEnded = true;
    }
    void OnLoadingDone() override
    {
        loadingDoneAtStep = fixedSteps;
        loadingDoneOnThread = std::this_thread::get_id();
        if (onLoadingDone)
            onLoadingDone();
    }

    using AppBase::IsStartUpLoading;
    using AppBase::mHasFocus;
    using AppBase::mMinimised;
    using AppBase::mSoundManager;
    using AppBase::StartLoadingThread;

    int fixedSteps = 0;
    std::vector<float> variableUnits;
    std::function<void()> onFixed;
    std::function<void()> onVariable;
    std::function<void()> onLoadingDone;
    std::atomic<bool> releaseLoading { true };
    std::atomic<bool> loadingBodyEnded { false };
    int loadingDoneAtStep = -1;
    std::thread::id loadingDoneOnThread;
};

// The first frame only reads the clock; then each frame runs one fixed step per 20 ms of elapsed
// time (clamped to 200 ms, unsigned), carries the rest, and makes one variable update in 10 ms
// units.
TEST(AppBaseTest, FrameTimingTable)
{
    FakeClock clock;
    TestApp app;
    app.Frame();
    EXPECT_EQ(app.fixedSteps, 0);
    ASSERT_EQ(app.variableUnits.size(), 1u);
    EXPECT_EQ(app.variableUnits[0], 0.0f);

    const struct {
        const char* name;
        uint32_t advance;
        int steps;
        float units;
    } frames[] = {
        { "45 ms: two steps, 5 left", 45, 2, 4.5f },
        { "12 ms: 17 is no step", 12, 0, 1.2f },
        { "3 ms: 20 is one step", 3, 1, 0.3f },
        { "3 s stall: clamped to 200", 3000, 10, 20.0f },
        { "0 ms", 0, 0, 0.0f },
    };
    for (const auto& f : frames) {
        const int before = app.fixedSteps;
        clock.Advance(f.advance);
        app.Frame();
        EXPECT_EQ(app.fixedSteps - before, f.steps) << f.name;
        EXPECT_FLOAT_EQ(app.variableUnits.back(), f.units) << f.name;
    }

    // The 32-bit clock wraps: the difference still counts.
    clock.Set(0xFFFFFFF0u);
    app.ResetTimer();
    clock.Set(0x00000018u);
    const int before = app.fixedSteps;
    app.Frame();
    EXPECT_EQ(app.fixedSteps - before, 2) << "40 ms across the wrap";

    // A clock that goes back reads as a huge unsigned difference: clamped to 200 ms.
    clock.Set(0x00000010u);
    app.Frame();
    EXPECT_FLOAT_EQ(app.variableUnits.back(), 20.0f);
}

TEST(AppBaseTest, ResetTimerForgetsTheTimeSoFar)
{
    FakeClock clock;
    TestApp app;
    app.Frame();
    clock.Advance(15);
    app.Frame(); // 15 left over
    clock.Advance(500);
    app.ResetTimer();
    clock.Advance(10);
    app.Frame();
    EXPECT_EQ(app.fixedSteps, 0);
    EXPECT_FLOAT_EQ(app.variableUnits.back(), 1.0f);
}

// The loop events come in the order -10, 0, 1, 2, 10 after each variable update, with the flags,
// dt in seconds and the elapsed milliseconds; AppLoopFinally once per pass, after a frame that
// ran a fixed step.
TEST(AppBaseTest, LoopEventsInOrderWithTheirRecords)
{
    FakeClock clock;
    TestApp app;
    LoopEvents events;
    app.Frame();
    events.heard.clear();
    clock.Advance(45);
    app.mHasFocus = true;
    app.mMinimised = true;
    app.Frame();
    ASSERT_EQ(events.heard.size(), 5u);
    const int order[] = { -10, 0, 1, 2, 10 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(events.heard[i].k, order[i]);
        EXPECT_EQ(events.heard[i].record.flags, Velk::kAppLoopFocus | Velk::kAppLoopMinimised);
        EXPECT_FLOAT_EQ(events.heard[i].record.dt, 0.045f);
        EXPECT_EQ(events.heard[i].record.elapsed, 45u);
    }
    EXPECT_EQ(events.Count(100), 0) << "a frame alone emits no AppLoopFinally";

    app.mHasFocus = false;
    app.mMinimised = false;
    clock.Advance(20);
    app.Frame();
    EXPECT_EQ(events.heard.back().record.flags, 0);
}

// A pass pumps and frames until a frame ran a fixed step, then emits AppLoopFinally once. With
// the default pacing each frame sleeps 10 ms: the first reads the clock, the second has 10 ms
// (no step), the third 20 ms.
TEST(AppBaseTest, LoopPassEndsAfterAFrameWithAFixedStep)
{
    FakeClock clock;
    TestApp app;
    app.SetPacing({});
    LoopEvents events;
    EXPECT_TRUE(app.LoopPass());
    EXPECT_EQ(app.variableUnits.size(), 3u);
    EXPECT_EQ(app.fixedSteps, 1);
    EXPECT_EQ(events.Count(100), 1);
    EXPECT_EQ(events.heard.back().k, 100);
}

// Pacing sleeps the rest of the budget (at least MinFrameSleep, at most 40 ms); a display that
// waits for the retrace would pace instead, but without one the budget applies. The loading
// throttle adds 2 × frame − 3 × slept while a loading thread runs.
TEST(AppBaseTest, PacingAndLoadingThrottle)
{
    FakeClock clock;
    TestApp app;
    Fw::FramePacing pacing;
    pacing.msPerFrame = 100;
    app.SetPacing(pacing);
    app.onVariable = [&] { clock.Advance(3); }; // the frame's own work
    uint32_t start = clock.NowMs();
    app.Frame();
    EXPECT_EQ(clock.NowMs() - start, 3u + 40u) << "sleep capped at 40";

    pacing.msPerFrame = 0;
    pacing.minFrameSleep = 0;
    app.SetPacing(pacing);
    app.releaseLoading = false;
    app.StartLoadingThread();
    EXPECT_EQ(app.GetLoadingThreadsRunning(), 1);
    app.onVariable = [&] { clock.Advance(10); };
    start = clock.NowMs();
    app.Frame();
    EXPECT_EQ(clock.NowMs() - start, 10u + 20u) << "throttle 2 × 10 − 3 × 0";
    app.releaseLoading = true;
}

TEST(AppBaseTest, MuteCounts)
{
    TestApp app;
    app.SetMusicVolume(0.5f);
    app.SetSoundVolume(0.25f);
    app.Mute(true);
    app.Mute(false);
    app.Unmute(false);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.GetAppliedMusicVolume(), 0.0f);
    EXPECT_EQ(app.GetAppliedSoundVolume(), 0.0f);
    EXPECT_EQ(app.GetMusicVolume(), 0.5f);
    app.Unmute(true);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.GetAppliedMusicVolume(), 0.5f);
    EXPECT_EQ(app.GetAppliedSoundVolume(), 0.25f);
    app.Unmute(true);
    EXPECT_EQ(app.GetMuteCount(), 0);
    EXPECT_EQ(app.GetAutoMuteCount(), 0);
}

// The sound manager's per-frame step (fades, taking back the voices that ended) waits while the
// window is minimised. The master volume is the sound manager's system volume.
TEST(AppBaseTest, SoundManagerStepAndMasterVolume)
{
    FakeClock clock;
    TestApp app;
    TestSupport::TempDir dir;
    dir.Write("door.ogg", "sound");
    VFS::MP files { false };
    auto* sounds = new TestSupport::FakeSoundManager;
    app.mSoundManager = sounds;
    const Fw::SoundSourcePtr door = sounds->GetSound(dir.Str() + "/door.ogg");
    ASSERT_NE(door, nullptr);
    auto* voice = static_cast<TestSupport::FakeSoundInstance*>(door->AcquireInstance());
    ASSERT_NE(voice, nullptr);
    voice->Play(false, true);
    voice->RunOut();
    app.mMinimised = true;
    clock.Advance(20);
    app.Frame();
    EXPECT_EQ(sounds->GetActiveInstanceCount(), 1) << "no step while minimised";
    app.mMinimised = false;
    clock.Advance(20);
    app.Frame();
    EXPECT_EQ(sounds->GetActiveInstanceCount(), 0) << "the ended voice is taken back";

    app.SetSoundVolume(0.8f);
    app.SetMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(sounds->GetSystemVolume(), 0.4f);
    EXPECT_FLOAT_EQ(app.GetMasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(app.GetSoundVolume(), 0.4f) << "stored as the sound volume";
}

class Tracked : public Fw::Widget {
public:
    Tracked(std::vector<std::string>& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    ~Tracked() override { mLog.push_back(mName); }

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

// A widget queued inside a step is deleted by that step's deletion pass, not by a nested step's;
// one queued outside every step waits until the main loop has ended.
TEST(AppBaseTest, DeferredDeletionByStepDepth)
{
    FakeClock clock;
    std::vector<std::string> deleted;
    {
        TestApp app;
        app.DeferDeleteWidget(new Tracked(deleted, "outside"));
        bool nested = false;
        std::vector<std::string> seenAfterNested;
        app.onVariable = [&] {
            if (!nested) {
                nested = true;
                app.DeferDeleteWidget(new Tracked(deleted, "outer"));
                bool updated = false;
                app.LoopStep(updated); // a nested step runs a frame of its own
                seenAfterNested = deleted;
            } else {
                app.DeferDeleteWidget(new Tracked(deleted, "inner"));
            }
        };
        bool updated = false;
        app.LoopStep(updated); // pumps
        app.LoopStep(updated); // the frame
        EXPECT_EQ(seenAfterNested, std::vector<std::string> { "inner" });
        EXPECT_EQ(deleted, (std::vector<std::string> { "inner", "outer" }));
    }
    EXPECT_EQ(deleted, (std::vector<std::string> { "inner", "outer", "outside" }));
}

// The loading thread's end is handed to the main thread at the next fixed step, never before; until
// then the progress comes from the counters.
TEST(AppBaseTest, LoadingHandOverAtTheNextFixedStep)
{
    FakeClock clock;
    TestApp app;
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);
    app.GetProgress().total = 4;
    app.GetProgress().done = 2;
    app.StartLoadingThread();
    // Until the loading thread has marked its work finished (after its body).
    while (!app.loadingBodyEnded.load() || app.IsStartUpLoading())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    app.Frame(); // reads the clock only: no fixed step
    EXPECT_EQ(app.loadingDoneAtStep, -1);
    EXPECT_EQ(app.GetLoadingProgress(), 0.5);
    EXPECT_EQ(app.GetLoadingThreadsRunning(), 1);

    clock.Advance(20);
    app.Frame();
    EXPECT_EQ(app.loadingDoneAtStep, 0) << "before the step's own update";
    EXPECT_EQ(app.loadingDoneOnThread, std::this_thread::get_id());
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);
    EXPECT_EQ(app.GetLoadingThreadsRunning(), 0);
}

// Shutdown from another thread only asks; the main thread shuts down at its next frame, and Start
// returns.
TEST(AppBaseTest, ShutdownFromAnotherThreadEndsTheLoop)
{
    TestSupport::ScopedLog log;
    TestApp app;
    ASSERT_TRUE(app.Init(1, std::vector<const char*> { "game", nullptr }.data()));
    app.SetAutoStartLoadingThread(false);
    std::atomic<bool> asked { false };
    app.onFixed = [&] {
        if (app.fixedSteps == 3) {
            std::thread([&] {
                app.Shutdown();
                asked = true;
            }).join();
            EXPECT_TRUE(asked.load());
            EXPECT_FALSE(app.IsShuttingDown()) << "another thread only sets the request";
        }
    };
    app.Start();
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_GE(app.fixedSteps, 3);
    EXPECT_EQ(app.GetLoadingThreadsRunning(), 0);
}

// A shutdown while the loading thread runs ends the loop; Start then waits for the thread, which
// is never handed over.
TEST(AppBaseTest, ShutdownDuringLoadingWaitsForTheThread)
{
    TestSupport::ScopedLog log;
    TestApp app;
    ASSERT_TRUE(app.Init(1, std::vector<const char*> { "game", nullptr }.data()));
    app.releaseLoading = false;
    app.onFixed = [&] {
        if (app.fixedSteps == 2) {
            app.Shutdown();
            std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                app.releaseLoading = true;
            }).detach();
        }
    };
    app.Start();
    EXPECT_TRUE(app.loadingBodyEnded.load());
    EXPECT_EQ(app.loadingDoneAtStep, -1);
}

// While the application lives, the engine's report boxes are captioned as the game's other boxes
// (the title of the published paths), the report's own title heading the text.
TEST(AppBaseTest, EngineReportsAreCaptionedWithTheTitle)
{
    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    TestApp app;
    const struct {
        const char* title;
        const char* textBegins;
    } cases[] = {
        { "Assertion Failed!", "Assertion Failed!\n\nApp: " },
        { "DBG_MSGBOX", "App: " },
    };
    for (const auto& c : cases) {
        {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "the report\n";
        }
        Debug::MsgBox(c.title, {}, false);
        ASSERT_FALSE(boxes.Boxes().empty()) << c.title;
        EXPECT_EQ(boxes.Boxes().back().caption, "Test") << c.title;
        EXPECT_EQ(boxes.Boxes().back().text.rfind(c.textBegins, 0), 0u) << boxes.Boxes().back().text;
    }
}

TEST(AppBaseTest, CommandLineArguments)
{
    TestSupport::ScopedLog log;
    Plat::FakeMessageBox boxes;
    TestApp app;
    const struct {
        const char* arg;
        bool accepted;
        const char* startDirectory; // after the argument
    } cases[] = {
        { "-chdir=/tmp/start dir", true, "/tmp/start dir" },
        { "-ard=cwd", true, "/tmp/start dir" },
        { "-ARD=CWD", true, "/tmp/start dir" },
        { "-chdir=", true, "" },
        { "-CHDIR=/tmp", false, "" },
        { "data.pak", false, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app.ProcessCommandLineArg(c.arg), c.accepted) << c.arg;
        EXPECT_EQ(app.GetStartDirectory(), c.startDirectory) << c.arg;
    }
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Invalid command line parameter: -CHDIR=/tmp");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Test") << "the title of the published paths";

    // Nothing after the first bad argument is looked at.
    const char* argv[] = { "game", "-x", "-chdir=/elsewhere", nullptr };
    EXPECT_FALSE(app.ProcessCommandLine(3, argv));
    EXPECT_EQ(app.GetStartDirectory(), "");
}

} // namespace
