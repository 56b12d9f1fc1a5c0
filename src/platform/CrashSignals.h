#pragma once

#include <cstddef>
#include <cstdint>

// The crash layer: fatal signals caught on an alternate stack, the facts of the fault, and the few
// outputs a crash report needs. Everything here may be called from a signal handler: no function
// allocates memory or takes a lock of the C++ library.
namespace Plat {

// The registers of the faulting thread (x86-64; zero elsewhere).
struct CrashRegisters {
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
    std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    std::uint64_t rip = 0, rsp = 0, rbp = 0, flags = 0;
    std::uint16_t cs = 0, fs = 0, gs = 0;
};

struct CrashContext {
    int signal = 0; // 0 for a crash that is no signal (an uncaught exception)
    int signalCode = 0; // si_code
    std::uintptr_t faultAddress = 0; // si_addr
    CrashRegisters registers;
    long threadId = 0;
    // Return addresses of the faulting thread, innermost first, starting at the faulting
    // instruction when the walk found it.
    const std::uintptr_t* frames = nullptr;
    int frameCount = 0;
};

// Called once, on the crashing thread, inside the signal handler; when it returns the signal's
// default action ends the process.
using CrashCallback = void (*)(const CrashContext& context);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack (so that a stack
// overflow is caught too) and hands each to callback. A fault on the thread that is already
// handling one ends the process at once; a fault on another thread waits for the first to end it.
void InstallCrashSignals(CrashCallback callback);
// Puts the dispositions back as they were before InstallCrashSignals.
void RestoreCrashSignals();

// An alternate signal stack is a property of one thread: InstallCrashSignals gives one to the
// thread that calls it, and every other thread the engine starts makes one of these first thing,
// so that a stack overflow there is reported too. It lives until the thread's body returns. Not
// for use inside a signal handler (it maps memory).
class ThreadCrashStack {
public:
    ThreadCrashStack();
    ~ThreadCrashStack();
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;

private:
    void* mStack; // null when the memory could not be had: the thread goes on without
};

// The return addresses of the calling thread, innermost first; the count written.
int CaptureStack(std::uintptr_t* frames, int max);
long CurrentThreadId();

// Replaces the file at path with data; false when it cannot be written completely.
bool WriteWholeFile(const char* path, const char* data, std::size_t size);
void WriteStdErr(const char* data, std::size_t size);
// One line naming the system: its name, release, version and machine.
void SystemVersion(char* out, std::size_t size);
// Starts the program arguments[0] with the arguments that follow it up to a null, writes input to
// its standard input and waits until it ends; false when it could not be started.
bool RunWithInput(const char* const* arguments, const char* input, std::size_t size);
// Runs work(data) for at most seconds: work that hangs after a crash (a call into a library whose
// lock the faulting thread holds) is abandoned where it hangs. Whether the work finished.
bool RunUnderCrashWatchdog(unsigned seconds, void (*work)(void*), void* data);

} // namespace Plat
