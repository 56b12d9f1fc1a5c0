#include "platform/CrashSignals.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstring>

extern char** environ;

namespace Plat {

namespace {

constexpr int kSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 128;
// Large enough for the report's own frames on top of the handler (the default alternate stack is
// too small for the stack walk).
constexpr std::size_t kAltStackBytes = 256 * 1024;

CrashCallback gCallback = nullptr;
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
alignas(16) char gAltStack[kAltStackBytes];
// The thread that handles a crash, 0 while none does.
std::atomic<long> gHandlingThread { 0 };
std::uintptr_t gFrames[kMaxFrames];

void FillRegisters(const void* ucontext, CrashRegisters& registers)
{
#if defined(__x86_64__)
    const auto* context = static_cast<const ucontext_t*>(ucontext);
    const greg_t* g = context->uc_mcontext.gregs;
    registers = { std::uint64_t(g[REG_RAX]), std::uint64_t(g[REG_RBX]), std::uint64_t(g[REG_RCX]),
        std::uint64_t(g[REG_RDX]), std::uint64_t(g[REG_RSI]), std::uint64_t(g[REG_RDI]),
        std::uint64_t(g[REG_R8]), std::uint64_t(g[REG_R9]), std::uint64_t(g[REG_R10]),
        std::uint64_t(g[REG_R11]), std::uint64_t(g[REG_R12]), std::uint64_t(g[REG_R13]),
        std::uint64_t(g[REG_R14]), std::uint64_t(g[REG_R15]), std::uint64_t(g[REG_RIP]),
        std::uint64_t(g[REG_RSP]), std::uint64_t(g[REG_RBP]), std::uint64_t(g[REG_EFL]),
        std::uint16_t(g[REG_CSGSFS] & 0xFFFF), std::uint16_t((g[REG_CSGSFS] >> 32) & 0xFFFF),
        std::uint16_t((g[REG_CSGSFS] >> 16) & 0xFFFF) };
#else
    (void)ucontext;
    (void)registers;
#endif
}

void Handler(int signal, siginfo_t* info, void* ucontext)
{
    const long self = CurrentThreadId();
    long none = 0;
    if (!gHandlingThread.compare_exchange_strong(none, self)) {
        // A fault inside the handler ends the process with what is written so far; a fault on
        // another thread waits for the first handler to end the process.
        if (none == self)
            _exit(128 + signal);
        for (;;)
            pause();
    }
    CrashContext context;
    context.signal = signal;
    context.signalCode = info ? info->si_code : 0;
    context.faultAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    FillRegisters(ucontext, context.registers);
    context.threadId = self;
    int count = CaptureStack(gFrames, kMaxFrames);
    // Drop the handler's own frames: the walk passes the signal frame at the faulting instruction.
    int first = 0;
    while (first < count && gFrames[first] != context.registers.rip)
        ++first;
    if (first == count)
        first = 0;
    context.frames = gFrames + first;
    context.frameCount = count - first;
    if (gCallback)
        gCallback(context);

    // The default action ends the process: at once for a raised signal when the handler returns,
    // and for a fault when its instruction runs again.
    struct sigaction fallback { };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    if (info && info->si_code <= 0)
        raise(signal);
}

} // namespace

void InstallCrashSignals(CrashCallback callback)
{
    gCallback = callback;
    // backtrace loads the unwinder on its first call, which allocates: not inside a handler.
    std::uintptr_t warm[4];
    CaptureStack(warm, 4);
    stack_t stack {};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof(gAltStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action { };
    action.sa_sigaction = Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, gInstalled ? nullptr : &gPrevious[i]);
    gInstalled = true;
}

void RestoreCrashSignals()
{
    if (!gInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
    gCallback = nullptr;
}

ThreadCrashStack::ThreadCrashStack()
    : mStack(mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
{
    if (mStack == MAP_FAILED) {
        mStack = nullptr;
        return;
    }
    stack_t stack {};
    stack.ss_sp = mStack;
    stack.ss_size = kAltStackBytes;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(mStack, kAltStackBytes);
        mStack = nullptr;
    }
}

ThreadCrashStack::~ThreadCrashStack()
{
    if (!mStack)
        return;
    stack_t off {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(mStack, kAltStackBytes);
}

int CaptureStack(std::uintptr_t* frames, int max)
{
    static_assert(sizeof(void*) == sizeof(std::uintptr_t));
    return backtrace(reinterpret_cast<void**>(frames), max);
}

long CurrentThreadId()
{
    return long(syscall(SYS_gettid));
}

bool WriteWholeFile(const char* path, const char* data, std::size_t size)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += std::size_t(written);
    }
    return close(fd) == 0 && done == size;
}

void WriteStdErr(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= std::size_t(written);
    }
}

void SystemVersion(char* out, std::size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    utsname name;
    if (uname(&name) != 0)
        return;
    std::size_t used = 0;
    const char* const parts[] = { name.sysname, " ", name.release, " ", name.version, " ", name.machine };
    for (const char* part : parts)
        for (; *part && used + 1 < size; ++part)
            out[used++] = *part;
    out[used] = '\0';
}

bool RunWithInput(const char* const* arguments, const char* input, std::size_t size)
{
    int pipes[2];
    if (pipe2(pipes, O_CLOEXEC) != 0)
        return false;
    char* const* argv = const_cast<char* const*>(arguments);
    // vfork, not fork: fork takes the allocator's locks for the child, and a fault inside the allocator
    // (a damaged heap, or a signal that arrived there) holds one of them, so fork would wait forever.
    // The child only redirects its input and runs the helper. The address sanitizer brings an allocator
    // of its own, and its vfork child does not reach the helper: that build keeps fork.
#if defined(__SANITIZE_ADDRESS__)
    const pid_t child = fork();
#else
    const pid_t child = vfork();
#endif
    if (child < 0) {
        close(pipes[0]);
        close(pipes[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipes[0], STDIN_FILENO);
        execve(argv[0], argv, environ);
        _exit(127);
    }
    close(pipes[0]);
    // A helper that does not read must not stop the writer: SIGPIPE is ignored from here on.
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(pipes[1], input + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += std::size_t(written);
    }
    close(pipes[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

namespace {

sigjmp_buf gWatchdogJump;

// The watchdog's alarm abandons the hung work: the crash handler goes on from where it started it.
void WatchdogFired(int)
{
    siglongjmp(gWatchdogJump, 1);
}

void SetAlarmAction(void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
}

} // namespace

bool RunUnderCrashWatchdog(unsigned seconds, void (*work)(void*), void* data)
{
    SetAlarmAction(WatchdogFired);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    bool finished = false;
    if (sigsetjmp(gWatchdogJump, 1) == 0) {
        pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
        alarm(seconds);
        work(data);
        finished = true;
    }
    alarm(0);
    SetAlarmAction(SIG_DFL);
    return finished;
}

} // namespace Plat
