// The crash handler in a real crashing process: each case forks a child that installs the handler
// and then faults; the parent checks how the child ended, its crash.txt and its standard error.
#include "velk/framework/app/CrashHandler.h"
#include "game/PhotoAlbum/PhotoWriter.h"
#include "platform/AudioOutput.h"
#include "sqwrap/CallWatchdog.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/core/Threads.h"
#include "velk/framework/app/AppBase.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

// Exported from the test program (as quorvin exports its own functions), so that the report finds
// its mangled name.
// The faults below are made on purpose: the undefined-behaviour checks of sanitizer builds must let
// them reach the signal handler. The thread checker's hooks stay out of them too: it calls into its
// runtime library at every function entry, and a stack overflow would otherwise end inside that
// library now and then (whichever call first touches the guard page), not in this program.
#define QUORVIN_FAULT_ON_PURPOSE [[gnu::noinline]] __attribute__((no_sanitize("undefined", "thread")))

namespace CrashTest {
QUORVIN_FAULT_ON_PURPOSE void WriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 2;
}
} // namespace CrashTest

namespace {

using TestSupport::ReadFile;

struct Outcome {
    bool ended = false; // false: the child hung and was killed
    int status = 0;
    std::string report; // crash.txt
    std::string errors; // the child's standard error
};

class MarkingApp final : public Fw::CrashApp {
public:
    explicit MarkingApp(std::function<void()> action)
        : mAction(std::move(action))
    {
    }
    void HideForCrash() override { mAction(); }

private:
    std::function<void()> mAction;
};

// An exception that leaves crash ends the program (and does not reach the test framework).
void RunToTheEnd(const std::function<void()>& crash) noexcept
{
    crash();
}

// Runs crash in a child process with the handler installed, crash.txt in folder (dir when empty)
// and app (when given) as the application object.
Outcome RunChild(const TestSupport::TempDir& dir, const std::function<void()>& crash,
    Fw::CrashApp* app = nullptr, std::string folder = "")
{
    if (folder.empty())
        folder = dir.Str();
    const std::string errorsPath = (dir.Path() / "stderr.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
        if (chdir(dir.Str().c_str()) != 0)
            _exit(90);
        Fw::InstallCrashFilter();
        Fw::SetCrashReportFolder(folder);
        Fw::SetCrashBoxProgram(QUORVIN_BINARY_DIR "/quorvin_crashbox");
        if (app)
            Fw::SetCrashApp(app, { "Crash Test", " v1.0", 0, Plat::CurrentThreadId(), false });
        RunToTheEnd(crash);
        _exit(0);
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &outcome.status, WNOHANG) == child) {
            outcome.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!outcome.ended) {
        kill(child, SIGKILL);
        waitpid(child, &outcome.status, 0);
    }
    outcome.report = ReadFile((std::filesystem::path(folder) / "crash.txt").string());
    outcome.errors = ReadFile(errorsPath);
    return outcome;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

QUORVIN_FAULT_ON_PURPOSE void NullWrite()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

// Deep enough for any stack; a volatile limit, so the compiler sees a recursion that ends.
volatile int gRecursionLimit = 1 << 30;

QUORVIN_FAULT_ON_PURPOSE void DivideByZero()
{
    volatile int zero = 0;
    volatile int result = 100 / zero;
    (void)result;
}

QUORVIN_FAULT_ON_PURPOSE int Recurse(int depth)
{
    volatile char block[512];
    block[0] = char(depth);
    if (depth >= gRecursionLimit)
        return block[0];
    return Recurse(depth + 1) + block[0];
}

// A worker of the kind that loads locations, whose work overflows its stack.
class OverflowingWorker : public Tesk::ThreadSimple {
protected:
    bool Run() override { return Recurse(0) != 0; }
};

// An application whose start-up loading thread overflows its stack.
class OverflowingApp : public Fw::AppBase {
public:
    using AppBase::StartLoadingThread;
    bool InitGame(int, const char* const*) override { return true; }
    void LoadingThreadBody() override { Recurse(0); }
};

// A handler that takes no alternate stack: it runs, and overflows, on the stack of the thread that
// the signal was sent to.
QUORVIN_FAULT_ON_PURPOSE void RecurseOnSignal(int)
{
    Recurse(0);
}

// The threads of this process.
std::vector<pid_t> Threads()
{
    std::vector<pid_t> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        threads.push_back(pid_t(std::stol(entry.path().filename().string())));
    std::sort(threads.begin(), threads.end());
    return threads;
}

// The threads started since before was taken, oldest first, once there are count of them.
std::vector<pid_t> NewThreads(const std::vector<pid_t>& before, std::size_t count)
{
    for (;;) {
        std::vector<pid_t> started;
        for (const pid_t thread : Threads())
            if (!std::binary_search(before.begin(), before.end(), thread))
                started.push_back(thread);
        if (started.size() >= count)
            return started;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits until the thread waits inside the system call of that number (x86-64 numbering), where
// its body has long begun: a thread only just started may not have made its crash stack yet.
void WaitInSystemCall(pid_t thread, long number)
{
    const std::string file = "/proc/self/task/" + std::to_string(thread) + "/syscall";
    while (std::atol(ReadFile(file).c_str()) != number)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Overflows the stack of one thread of this process, wherever it is at the moment, and waits for
// the end.
[[noreturn]] void OverflowThread(pid_t thread)
{
    struct sigaction action { };
    action.sa_handler = RecurseOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    syscall(SYS_tgkill, getpid(), thread, SIGUSR1);
    for (;;)
        pause();
}

// A photo and its thumbnail whose files are pipes nobody reads: the photo writer's thread and its
// thumbnail task both wait inside their writes, where the overflow reaches them; the index picks
// the thread, 0 the writer's own, 1 the task.
[[noreturn]] void OverflowPhotoWriterThread(const std::string& folder, std::size_t index)
{
    PhotoWriter::Job job;
    for (PhotoWriter::Picture* picture : { &job.thumb, &job.photo }) {
        picture->path = folder + (picture == &job.thumb ? "/thumb.png" : "/photo.png");
        picture->pixels.assign(4, 0xFF808080u);
        picture->width = 2;
        picture->height = 2;
        mkfifo((picture->path + ".part").c_str(), 0644);
    }
    const std::vector<pid_t> before = Threads();
    static PhotoWriter writer;
    writer.Queue(std::move(job));
    const pid_t thread = NewThreads(before, 2)[index];
    WaitInSystemCall(thread, SYS_openat);
    OverflowThread(thread);
}

// An audio output whose renderer overflows the stack of the audio thread on its first pull.
class OverflowingRenderer : public Plat::AudioRenderer {
public:
    void Render(std::int16_t*, int) override { Recurse(0); }
};

// The module of the frame that ends an uncaught exception; the sanitizers' runtimes intercept the
// throw and own that frame, so their builds do not check it.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr const char* kTerminateModule = nullptr;
#else
constexpr const char* kTerminateModule = "test_velk_framework_app";
#endif

TEST(CrashHandlerTest, FaultsEndTheProcessWithTheirReport)
{
    const struct {
        const char* name;
        std::function<void()> crash;
        int signal;
        const char* firstLine;
        const char* detail;
        const char* module = "test_velk_framework_app";
    } cases[] = {
        { "null write", NullWrite, SIGSEGV, "Exception: Access Violation (code 0xC0000005) at address ",
            "Signal: SIGSEGV 11 (code 1, fault address 0000000000000000)" },
        { "integer division by zero", DivideByZero, SIGFPE,
            "Exception: Integer Divide by Zero (code 0xC0000094)", "Signal: SIGFPE 8" },
        { "abort", [] { std::abort(); }, SIGABRT, "Unknown exception: (code 0xE0000006)", "Signal: SIGABRT 6",
            "libc.so.6" },
        { "uncaught exception", [] { throw std::runtime_error("boom"); }, SIGABRT,
            "Unknown exception: (code 0xE0000000)",
            "Cause: uncaught exception of type std::runtime_error: boom", kTerminateModule },
        { "stack overflow", [] { Recurse(0); }, SIGSEGV, "Exception: Access Violation",
            "Signal: SIGSEGV 11" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const Outcome outcome = RunChild(dir, c.crash);
        ASSERT_TRUE(outcome.ended);
        ASSERT_TRUE(WIFSIGNALED(outcome.status)) << outcome.status << "\n"
                                                 << outcome.report << outcome.errors;
        EXPECT_EQ(WTERMSIG(outcome.status), c.signal);
        EXPECT_EQ(outcome.report.rfind(c.firstLine, 0), 0u) << outcome.report;
        EXPECT_TRUE(Has(outcome.report, c.detail)) << outcome.report;
        if (c.module != nullptr) {
            EXPECT_TRUE(
                Has(outcome.report, std::string("\r\nModule: ") + c.module + "\r\nLogical Address: 00"));
        }
        EXPECT_TRUE(Has(outcome.report, "\r\nRIP:"));
        EXPECT_TRUE(Has(outcome.report, "\r\nLinux Ver: Linux "));
        EXPECT_FALSE(Has(outcome.report, "Product:"));
        // The report went to standard error too, and the box program showed it.
        EXPECT_TRUE(Has(outcome.errors, c.firstLine));
        EXPECT_TRUE(Has(outcome.errors, "Fatal Error!"));
        EXPECT_TRUE(Has(outcome.errors, "An unexpected error has occured!"));
    }
}

// Each thread has its own alternate signal stack: without one, an overflow on a worker thread
// would end the process before the handler could write anything. Every kind of thread the game
// starts is overflowed in turn.
TEST(CrashHandlerTest, StackOverflowOnAThreadTheEngineStartsIsReported)
{
    const struct {
        const char* name;
        std::function<void(const std::string& folder)> crash;
    } cases[] = {
        { "a worker thread",
            [](const std::string&) {
                Tesk::JoinedThread<OverflowingWorker> worker;
                worker.Start();
                for (;;)
                    pause();
            } },
        { "the start-up loading thread",
            [](const std::string&) {
                OverflowingApp app;
                app.StartLoadingThread();
                for (;;)
                    pause();
            } },
        { "the photo writer's thread",
            [](const std::string& folder) { OverflowPhotoWriterThread(folder, 0); } },
        { "the photo writer's thumbnail task",
            [](const std::string& folder) { OverflowPhotoWriterThread(folder, 1); } },
        { "the script watchdog",
            [](const std::string&) {
                const std::vector<pid_t> before = Threads();
                static Sqwrap::CallWatchdog watchdog(std::chrono::hours(1), std::chrono::hours(2));
                const pid_t thread = NewThreads(before, 1)[0];
                WaitInSystemCall(thread, SYS_futex);
                OverflowThread(thread);
            } },
        { "the audio thread",
            [](const std::string&) {
                static OverflowingRenderer renderer;
                std::string error;
                static std::unique_ptr<Plat::AudioOutput> output = Plat::OpenAudioOutput(renderer, error);
                if (!output)
                    _exit(91);
                for (;;)
                    pause();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_THREAD__)
        // The photo threads and the watchdog are made to overflow from a signal that reaches them
        // inside a blocking call (a write, a wait); ThreadSanitizer holds such a signal back until the
        // call returns, which it never does.
        if (std::string(c.name).find("photo writer") != std::string::npos
            || std::string(c.name) == "the script watchdog")
            continue;
#endif
        TestSupport::TempDir dir;
        const std::string folder = dir.Str();
        const Outcome outcome = RunChild(dir, [&] { c.crash(folder); });
        ASSERT_TRUE(outcome.ended);
        ASSERT_TRUE(WIFSIGNALED(outcome.status)) << outcome.status << "\n" << outcome.errors;
        EXPECT_EQ(WTERMSIG(outcome.status), SIGSEGV);
        EXPECT_EQ(outcome.report.rfind("Exception: Access Violation", 0), 0u) << outcome.errors;
        EXPECT_TRUE(Has(outcome.report, "Signal: SIGSEGV 11")) << outcome.report;
        EXPECT_TRUE(Has(outcome.errors, "Fatal Error!"));
    }
}

TEST(CrashHandlerTest, BoxProgramNamesSymbolsAndUsesTheMapFile)
{
    TestSupport::TempDir dir;
    // A map file whose every code segment starts with one symbol.
    std::string map;
    for (int section = 1; section <= 4; ++section)
        map += " 000" + std::to_string(section)
            + ":00000000       mapped_segment_start  00400000 f   x.obj\n";
    dir.Write("game.map", map);
    const Outcome outcome = RunChild(dir, CrashTest::WriteThroughNull);
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(Has(outcome.report, "Logical Address: mapped_segment_start+0x")) << outcome.report;
    // Exported names are demangled.
    EXPECT_TRUE(Has(outcome.report, " CrashTest::WriteThroughNull()+")) << outcome.report;
    // Standard error has the raw report, written before the box program ran.
    EXPECT_TRUE(Has(outcome.errors, "Logical Address: 00"));
}

TEST(CrashHandlerTest, ApplicationIsHiddenAndGivesTheRunBlock)
{
    TestSupport::TempDir dir;
    const std::string marker = (dir.Path() / "hidden").string();
    // Written with calls that are safe in a signal handler: the thread checker reports a stream's
    // allocations there, and symbolising that report can outlast the handler's watchdog.
    MarkingApp app([marker] {
        const int file = open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0)
            return;
        [[maybe_unused]] const ssize_t written = write(file, "hidden", 6);
        close(file);
    });
    const Outcome outcome = RunChild(dir, NullWrite, &app);
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_TRUE(Has(outcome.report, "\r\n\r\nProduct: Crash Test\r\nVersion:  v1.0\r\nTime Loaded: "));
    EXPECT_TRUE(Has(outcome.report, "\r\nFullscreen: No\r\nPrimary ThreadId: "));
}

// The box program puts the report on the clipboard only once the application object exists.
TEST(CrashHandlerTest, TheBoxProgramCopiesTheReportOnceTheApplicationExists)
{
    for (const bool withApp : { false, true }) {
        SCOPED_TRACE(withApp ? "with the application object" : "before the application object");
        TestSupport::TempDir dir;
        const std::string box = (dir.Path() / "box.sh").string();
        const std::string arguments = (dir.Path() / "arguments").string();
        dir.Write("box.sh", "#!/bin/sh\necho \"$#$2\" > '" + arguments + "'\ncat > /dev/null\n");
        std::filesystem::permissions(box, std::filesystem::perms::owner_all);
        MarkingApp app([] {});
        const Outcome outcome = RunChild(
            dir,
            [box] {
                Fw::SetCrashBoxProgram(box);
                NullWrite();
            },
            withApp ? &app : nullptr);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(ReadFile(arguments), withApp ? "2copy\n" : "1\n");
    }
}

// A fault that comes while the faulting thread is inside the allocator (a damaged heap, or a signal
// that arrives there) still shows the box: starting the box program must not wait for the
// allocator's locks, which that thread holds. The main thread allocates and frees blocks that the
// allocator serves under its lock while a second thread sends it the fault.
TEST(CrashHandlerTest, AFaultInsideTheAllocatorStillShowsTheBox)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        TestSupport::TempDir dir;
        const Outcome outcome = RunChild(dir, [] {
            const pid_t process = getpid();
            std::thread sender([process] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                syscall(SYS_tgkill, process, process, SIGSEGV);
            });
            sender.detach();
            for (std::size_t size = 16384;; size = size % 65536 + 4096) {
                void* volatile block = std::malloc(size);
                std::free(block);
            }
        });
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(Has(outcome.errors, "Fatal Error!")) << outcome.report;
    }
}

TEST(CrashHandlerTest, ProcessEndsWhateverFailsAfterTheFault)
{
    {
        SCOPED_TRACE("a second fault inside the handler");
        TestSupport::TempDir dir;
        MarkingApp app(NullWrite);
        const Outcome outcome = RunChild(dir, NullWrite, &app);
        ASSERT_TRUE(outcome.ended);
        EXPECT_NE(outcome.status, 0);
        EXPECT_EQ(outcome.report.rfind("Exception: Access Violation", 0), 0u);
        EXPECT_FALSE(Has(outcome.errors, "Fatal Error!"));
    }
    {
        SCOPED_TRACE("a handler step that hangs");
        TestSupport::TempDir dir;
        MarkingApp app([] {
            for (;;)
                pause();
        });
        const Outcome outcome = RunChild(dir, NullWrite, &app);
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(WIFSIGNALED(outcome.status));
        EXPECT_EQ(outcome.report.rfind("Exception: Access Violation", 0), 0u);
        EXPECT_TRUE(Has(outcome.errors, "Fatal Error!"))
            << "the box did not show after the step was given up";
    }
    {
        SCOPED_TRACE("an unwritable report folder");
        TestSupport::TempDir dir;
        const Outcome outcome = RunChild(dir, NullWrite, nullptr, "/proc/no-such-folder");
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(WIFSIGNALED(outcome.status));
        EXPECT_EQ(outcome.report, "");
        EXPECT_EQ(outcome.errors.rfind("Exception: Access Violation", 0), 0u);
        EXPECT_TRUE(Has(outcome.errors, "Fatal Error!"));
    }
}

} // namespace
