#include "velk/core/Threads.h"

#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Polls like the main loop does, with a generous real-time limit so a broken thread fails the
// test instead of hanging it.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Counts worker threads that have ended: a thread-local mark is destroyed as its thread exits.
std::atomic<int> gEndedThreads { 0 };

struct EndMark {
    ~EndMark() { ++gEndedThreads; }
};

void MarkThreadEnd()
{
    static thread_local EndMark mark;
    static_cast<void>(&mark);
}

// A worker whose Run is given by the test and counts its calls.
class Work : public Tesk::ThreadSimple {
public:
    explicit Work(std::function<bool(Work&)> work)
        : mWork(std::move(work))
    {
    }

    bool Run() override
    {
        ++runs;
        return mWork(*this);
    }

    using Tesk::ThreadSimple::StopFlag;

    std::atomic<int> runs { 0 };

private:
    std::function<bool(Work&)> mWork;
};

using Worker = Tesk::JoinedThread<Work>;

TEST(CriticalSectionTest, ReentersAndCountsDepth)
{
    CriticalSection section;
    EXPECT_EQ(section.Depth(), 0);
    section.Enter();
    {
        CriticalSectionLock again(section);
        EXPECT_EQ(section.Depth(), 2);
    }
    EXPECT_EQ(section.Depth(), 1);
    section.Leave();
    EXPECT_EQ(section.Depth(), 0);
}

TEST(CriticalSectionTest, ExcludesOtherThreads)
{
    CriticalSection section;
    int counter = 0; // deliberately plain: only the section protects it
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CriticalSectionLock outer(section);
            CriticalSectionLock inner(section);
            const int seen = counter;
            std::this_thread::yield();
            counter = seen + 1;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_EQ(section.Depth(), 0);
}

TEST(ThreadSimpleTest, FlagsAreClearBeforeStart)
{
    Worker worker([](Work&) { return true; });
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.GetResult());
    EXPECT_FALSE(worker.IsStopRequested());
}

TEST(ThreadSimpleTest, ResultIsWhatRunReturned)
{
    for (bool returned : { true, false }) {
        Worker worker([returned](Work&) { return returned; });
        worker.Start();
        ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
        EXPECT_EQ(worker.GetResult(), returned);
        EXPECT_EQ(worker.runs, 1);
    }
}

TEST(ThreadSimpleTest, StartWhileRunningDoesNothing)
{
    std::atomic<bool> inside { false };
    std::atomic<bool> release { false };
    Worker worker([&](Work&) {
        inside = true;
        return WaitFor([&] { return release.load(); });
    });
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    worker.RequestStop();
    worker.Start();
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(worker.IsStopRequested());

    release = true;
    ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(worker.runs, 1);
    EXPECT_TRUE(worker.GetResult());
}

TEST(ThreadSimpleTest, RunObeysStopRequest)
{
    std::atomic<bool> inside { false };
    Worker worker([&](Work& self) {
        inside = true;
        while (!self.IsStopRequested()) {
            std::this_thread::yield();
        }
        return false;
    });
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
    EXPECT_TRUE(worker.IsRunning());
    worker.RequestStop();
    ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_FALSE(worker.GetResult());
}

TEST(ThreadSimpleTest, StopBeforeWorkBeganSkipsRun)
{
    // Whether the request beats the new thread is up to the scheduler; it usually does, and each
    // outcome must leave consistent flags.
    Worker worker([](Work&) { return true; });
    int skipped = 0;
    for (int attempt = 0; attempt < 2000 && skipped == 0; ++attempt) {
        const int runsBefore = worker.runs;
        worker.Start();
        worker.RequestStop();
        ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
        const bool ran = worker.runs != runsBefore;
        EXPECT_EQ(worker.GetResult(), ran);
        skipped += ran ? 0 : 1;
    }
    EXPECT_GT(skipped, 0);
}

TEST(ThreadSimpleTest, RestartClearsStopAndResult)
{
    std::atomic<bool> answer { false };
    Worker worker([&](Work&) { return answer.load(); });
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_FALSE(worker.GetResult());

    worker.RequestStop();
    answer = true;
    worker.Start();
    EXPECT_FALSE(worker.IsStopRequested());
    ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_TRUE(worker.GetResult());
    EXPECT_EQ(worker.runs, 2);
}

TEST(ThreadSimpleTest, NoThreadOutlivesItsObject)
{
    // The game drops its loading thread once the result is set, possibly before the thread has
    // cleared its running flag; the thread must be gone with the object.
    for (int i = 0; i < 500; ++i) {
        const int ended = gEndedThreads;
        auto worker = std::make_unique<Worker>([](Work&) {
            MarkThreadEnd();
            return true;
        });
        worker->Start();
        // Released the moment the result shows, while the thread is still on its way out.
        while (!worker->GetResult() && worker->IsRunning()) {
            std::this_thread::yield();
        }
        ASSERT_TRUE(worker->GetResult());
        worker.reset();
        ASSERT_EQ(gEndedThreads, ended + 1) << "after " << i << " workers";
    }
}

// A worker class cannot be created without the wrapper that joins before its members go.
static_assert(std::is_abstract_v<Work>);
static_assert(!std::is_abstract_v<Worker>);

// Set when a worker's own destructor starts, and when its Run goes on after that.
std::atomic<bool> gMembersGone { false };
std::atomic<bool> gRunOutlivedMembers { false };

// Loads step after step into a member until asked to stop.
class Loader : public Tesk::ThreadSimple {
public:
    ~Loader() override { gMembersGone = true; }

    std::atomic<bool> inside { false };

protected:
    bool Run() override
    {
        inside = true;
        while (!IsStopRequested()) {
            steps.push_back(static_cast<int>(steps.size()));
            if (steps.size() > 1000) {
                steps.clear();
            }
            if (gMembersGone) {
                gRunOutlivedMembers = true;
            }
            std::this_thread::yield();
        }
        return !steps.empty();
    }

private:
    std::vector<int> steps;
};

TEST(ThreadSimpleTest, DestroyingARunningWorkerStopsItBeforeItsMembersGo)
{
    // The game quits while a location loads: the owner deletes the loading thread mid-Run.
    for (int i = 0; i < 20; ++i) {
        gMembersGone = false;
        std::unique_ptr<Tesk::ThreadSimple> loader = std::make_unique<Tesk::JoinedThread<Loader>>();
        loader->Start();
        ASSERT_TRUE(WaitFor([&] { return static_cast<Loader&>(*loader).inside.load(); }));
        loader.reset();
        ASSERT_TRUE(gMembersGone);
        ASSERT_FALSE(gRunOutlivedMembers) << "after " << i << " loaders";
    }
}

TEST(LoadProgressTest, UnboundRecordRefusesToGoOn)
{
    LoadProgress progress;
    EXPECT_EQ(progress.done, 0);
    EXPECT_EQ(progress.total, 0);
    EXPECT_EQ(progress.GetText(), "");
    EXPECT_FALSE(progress.Advance(2));
    EXPECT_EQ(progress.done, 2);
}

TEST(LoadProgressTest, FollowsBoundStopFlagUntilUnbound)
{
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 3, 10);
    EXPECT_EQ(progress.done, 3);
    EXPECT_EQ(progress.total, 10);
    EXPECT_TRUE(progress.Advance(1));
    stop = true;
    EXPECT_FALSE(progress.Advance(1));
    stop = false;
    EXPECT_TRUE(progress.Advance(1));
    EXPECT_EQ(progress.done, 6);

    progress.Unbind();
    EXPECT_FALSE(progress.Advance(1));
    EXPECT_EQ(progress.done, 7);
}

TEST(LoadProgressTest, LoadingThreadReportsToMainThreadAndStopsWhenAsked)
{
    LoadProgress progress;
    std::atomic<bool> unbound { false };
    Worker loader([&](Work& self) {
        progress.Bind(self.StopFlag(), 0, 0);
        progress.total += 1000000;
        progress.SetText("Loading");
        while (progress.Advance(1)) {
            std::this_thread::yield();
        }
        progress.Unbind();
        unbound = true;
        return true;
    });
    loader.Start();

    // The loading screen's view: counts only grow, the text arrives whole.
    ASSERT_TRUE(WaitFor([&] { return progress.done >= 50; }));
    int lastDone = 0;
    for (int frame = 0; frame < 50; ++frame) {
        const int done = progress.done;
        EXPECT_GE(done, lastDone);
        lastDone = done;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_EQ(progress.total, 1000000);
    EXPECT_EQ(progress.GetText(), "Loading");
    EXPECT_TRUE(loader.IsRunning());

    loader.RequestStop();
    ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
    EXPECT_TRUE(unbound);
    EXPECT_TRUE(loader.GetResult());
    EXPECT_FALSE(progress.Advance(0));
}

TEST(LoadProgressTest, TextIsReadWholeWhileChanged)
{
    LoadProgress progress;
    // Long texts make a copy slow enough to overlap with a change, were it not for the lock.
    const std::string first(100000, 'a');
    const std::string second(150000, 'b');
    std::atomic<bool> quit { false };
    std::thread writer([&] {
        for (int i = 0; !quit; ++i) {
            progress.SetText(i % 2 ? first : second);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string seen = progress.GetText();
        ASSERT_TRUE(seen.empty() || seen == first || seen == second) << seen.size();
    }
    quit = true;
    writer.join();
}

TEST(SleepMsTest, GoesThroughThePlatformClock)
{
    Plat::FakeClock clock(5000);
    SleepMs(250);
    EXPECT_EQ(Plat::NowMs(), 5250u);
}

} // namespace
