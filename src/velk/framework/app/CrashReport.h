#pragma once

#include "platform/CrashInspector.h"
#include "platform/CrashSignals.h"

#include <cstddef>
#include <cstdint>

// The text of a crash report, built without allocating memory, so that a signal handler can build
// it: a fixed buffer and the pieces of the report in their order.
namespace Fw {

// Text appended to a fixed buffer; what does not fit is cut off (the buffer always ends in '\0').
class ReportText {
public:
    ReportText(char* buffer, std::size_t capacity);

    ReportText& Add(const char* text);
    // value in hexadecimal capitals, at least digits wide (zero-padded).
    ReportText& Hex(std::uint64_t value, int digits = 1);
    ReportText& Dec(std::int64_t value, int digits = 1);

    const char* Text() const { return mBuffer; }
    std::size_t Size() const { return mSize; }

private:
    void Put(char c);

    char* mBuffer;
    std::size_t mCapacity;
    std::size_t mSize = 0;
};

// Codes of the exception-name table, in the system's own numbering.
enum : std::uint32_t {
    CrashAccessViolation = 0xC0000005,
    CrashInPageError = 0xC0000006,
    CrashIllegalInstruction = 0xC000001D,
    CrashDataMisalignment = 0x80000002,
    CrashBreakpoint = 0x80000003,
    CrashSingleStep = 0x80000004,
    CrashArrayBounds = 0xC000008C,
    CrashFloatDivideByZero = 0xC000008E,
    CrashFloatInexact = 0xC000008F,
    CrashFloatInvalid = 0xC0000090,
    CrashFloatOverflow = 0xC0000091,
    CrashFloatUnderflow = 0xC0000093,
    CrashIntegerDivideByZero = 0xC0000094,
    CrashIntegerOverflow = 0xC0000095,
    CrashPrivilegedInstruction = 0xC0000096,
    // Outside the table: a signal with no row of its own is 0xE0000000 + the signal number, an
    // uncaught C++ exception 0xE0000000.
    CrashOther = 0xE0000000,
};

// The name of code in the exception-name table, or null.
const char* ExceptionName(std::uint32_t code);
// The table's code for a signal and its si_code (SIGSEGV is an access violation, SIGFPE's integer
// division by zero an integer divide by zero, ...); CrashOther + signal when no row fits.
std::uint32_t CrashCodeForSignal(int signal, int signalCode);
// "SIGSEGV" and its kin; "signal" for others.
const char* SignalName(int signal);

// The facts the application object gives the report's run block.
struct CrashRunFacts {
    const char* title = "";
    const char* version = "";
    std::uint32_t loadedAtMs = 0; // Plat::NowMs() when the application object was made
    long mainThreadId = 0;
    bool fullscreen = false;
};

// What a report is made from besides the platform's crash context.
struct CrashReportInput {
    const Plat::CrashContext* context = nullptr;
    const char* cause = nullptr; // a line on what ended the program beyond the signal, or null
    const char* systemVersion = "";
    const CrashRunFacts* run = nullptr; // null without an application object
    std::uint32_t nowMs = 0;
};

// "Exception: ..." or "Unknown exception: ..." with the code, the faulting address and the thread.
void AddExceptionLine(ReportText& out, std::uint32_t code, std::uintptr_t address, long threadId);
// "%04X:%08X", the logical address of a code location.
void AddLogicalAddress(ReportText& out, const Plat::CodeLocation& location);
// The file-name part of path (after the last '/' or '\').
const char* FileNamePart(const char* path);
// One line per frame: the address and the symbol with its distance when the inspector knows
// one, else the address, the logical address and the module. False when frames is empty.
bool AddSymbolWalk(ReportText& out, Plat::CrashInspector& inspector, const std::uintptr_t* frames, int count);
// The frame-pointer chain from pc and frame: each frame's return address is the word after it and
// the next frame the word at it. Ends at a frame that is not word-aligned, not above the last one,
// or not readable, and after at most 128 frames.
void AddFramePointerWalk(
    ReportText& out, Plat::CrashInspector& inspector, std::uintptr_t pc, std::uintptr_t frame);
void AddRegisters(ReportText& out, const Plat::CrashRegisters& registers);
// The run block: product, version, time since loading, full screen, main thread.
void AddRunInfo(ReportText& out, const CrashRunFacts& facts, std::uint32_t nowMs);
// The whole report in its order.
void BuildCrashReportText(ReportText& out, Plat::CrashInspector& inspector, const CrashReportInput& input);

} // namespace Fw
