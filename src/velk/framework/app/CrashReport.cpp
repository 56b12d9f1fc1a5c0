/*
 * Writes a crash report piece by piece into a caller's fixed buffer, without allocating.
 * BuildCrashReportText sets the order: it derives a code and a code address from the crash
 * context, then adds the exception, signal and cause lines, the module, the stack, the registers,
 * the system version and the optional run block. Each piece appends to the same ReportText, and
 * the inspector supplies symbols, code locations and stack words. Logical addresses and symbol
 * names are laid out so that CrashMapFile and DemangleSymbols can find them later.
 */
#include "velk/framework/app/CrashReport.h"

#include <signal.h>

namespace Fw {

ReportText::ReportText(char* buffer, std::size_t capacity)
    : mBuffer(buffer)
    , mCapacity(capacity)
{
    // A buffer of no capacity is never written, not even with the terminator.
    if (mCapacity > 0)
        mBuffer[0] = '\0';
}

void ReportText::Put(char c)
{
    // Room is needed for the character and the '\0' after it: a capacity of 4 holds 3 characters.
    // Adding to mSize, rather than subtracting from mCapacity, keeps the test right for a capacity
    // of 0.
    if (mSize + 1 >= mCapacity)
        return;
    mBuffer[mSize++] = c;
    mBuffer[mSize] = '\0';
}

// A null text adds nothing, so optional strings can be passed without a test.
ReportText& ReportText::Add(const char* text)
{
    for (; text && *text; ++text)
        Put(*text);
    return *this;
}

// Digits come out lowest first and are written back in reverse. Hex(0x2A, 4) collects 'A' and '2',
// pads with two zeros and gives "002A". A value wider than digits is written whole; 64 bits need
// at most the 16 places of reversed.
ReportText& ReportText::Hex(std::uint64_t value, int digits)
{
    char reversed[16];
    int count = 0;
    // The body runs at least once, so that zero gives "0".
    do {
        reversed[count++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int pad = count; pad < digits; ++pad)
        Put('0');
    while (count > 0)
        Put(reversed[--count]);
    return *this;
}

ReportText& ReportText::Dec(std::int64_t value, int digits)
{
    // Negating as unsigned also works for the lowest int64_t, whose positive counterpart does not
    // fit the signed type. The sign is not counted in digits: Dec(-5, 2) gives "-05".
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    if (value < 0)
        Put('-');
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int pad = count; pad < digits; ++pad)
        Put('0');
    while (count > 0)
        Put(reversed[--count]);
    return *this;
}

namespace {

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

// Searched from the top by ExceptionName. The codes are distinct, so the order of the rows does
// not matter. Zero has a row too, so a miss is told by the null result and not by the code.
constexpr NamedCode kExceptionNames[] = {
    { 0x40000005, "Segment Notification" },
    { 0x80000003, "Breakpoint" },
    { 0x80000004, "Single step" },
    { 0x00000000, "Wait 0" },
    { 0x00000080, "Abandoned Wait 0" },
    { 0x000000C0, "User APC" },
    { 0x00000102, "Timeout" },
    { 0x00000103, "Pending" },
    { 0x80000001, "Guard Page Violation" },
    { 0x80000002, "Data Type Misalignment" },
    { 0xC0000005, "Access Violation" },
    { 0xC0000006, "In Page Error" },
    { 0xC0000017, "No Memory" },
    { 0xC000001D, "Illegal Instruction" },
    { 0xC0000025, "Noncontinuable Exception" },
    { 0xC0000026, "Invalid Disposition" },
    { 0xC000008C, "Array Bounds Exceeded" },
    { 0xC000008D, "Float Denormal Operand" },
    { 0xC000008E, "Divide by Zero" },
    { 0xC000008F, "Float Inexact Result" },
    { 0xC0000090, "Float Invalid Operation" },
    { 0xC0000091, "Float Overflow" },
    { 0xC0000092, "Float Stack Check" },
    { 0xC0000093, "Float Underflow" },
    { 0xC0000094, "Integer Divide by Zero" },
    { 0xC0000095, "Integer Overflow" },
    { 0xC0000096, "Privileged Instruction" },
    { 0xC00000FD, "Stack Overflow" },
    { 0xC000013A, "Ctrl+C Exit" },
};

// Bounds the length of the report even when a damaged stack yields a long chain of plausible
// frames.
constexpr int kMaxPointerFrames = 128;

} // namespace

const char* ExceptionName(std::uint32_t code)
{
    for (const NamedCode& entry : kExceptionNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// signalCode is consulted only where one signal covers several table rows; an unlisted SIGFPE code
// counts as an invalid float operation. SIGABRT has no row: as signal 6 on Linux it gives
// 0xE0000006, which AddExceptionLine then reports as unknown.
std::uint32_t CrashCodeForSignal(int signal, int signalCode)
{
    switch (signal) {
    case SIGSEGV:
        return CrashAccessViolation;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? CrashDataMisalignment : CrashInPageError;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? CrashPrivilegedInstruction
                                                                    : CrashIllegalInstruction;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? CrashSingleStep : CrashBreakpoint;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return CrashIntegerDivideByZero;
        case FPE_INTOVF:
            return CrashIntegerOverflow;
        case FPE_FLTDIV:
            return CrashFloatDivideByZero;
        case FPE_FLTOVF:
            return CrashFloatOverflow;
        case FPE_FLTUND:
            return CrashFloatUnderflow;
        case FPE_FLTRES:
            return CrashFloatInexact;
        case FPE_FLTSUB:
            return CrashArrayBounds;
        default:
            return CrashFloatInvalid;
        }
    default:
        return CrashOther + std::uint32_t(signal);
    }
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}

// address is where the code was running; the memory address that faulted stands in the signal line
// instead. The thread id is written in hexadecimal.
void AddExceptionLine(ReportText& out, std::uint32_t code, std::uintptr_t address, long threadId)
{
    if (const char* name = ExceptionName(code))
        out.Add("Exception: ").Add(name).Add(" (code 0x");
    else
        out.Add("Unknown exception: (code 0x");
    out.Hex(code)
        .Add(") at address ")
        .Hex(address, 16)
        .Add(" in thread ")
        .Hex(std::uint64_t(threadId))
        .Add("\r\n");
}

// CrashMapFile::Symbolise looks for exactly this shape, four digits, a colon and eight digits, so
// the widths must change in both places together.
void AddLogicalAddress(ReportText& out, const Plat::CodeLocation& location)
{
    out.Hex(location.section, 4).Add(":").Hex(location.offset, 8);
}

// The result points into path and lives only as long as it does. A null path, or one ending in a
// separator, gives an empty string.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; p && *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name ? name : "";
}

bool AddSymbolWalk(ReportText& out, Plat::CrashInspector& inspector, const std::uintptr_t* frames, int count)
{
    for (int i = 0; i < count; ++i) {
        out.Hex(frames[i], 16).Add(" ");
        Plat::SymbolAt symbol;
        if (inspector.FindSymbol(frames[i], symbol)) {
            // The blank before the name and the '+' after it mark the name's bounds for
            // DemangleSymbols, so the '+' is written even at distance 0.
            out.Add(symbol.name).Add("+").Hex(symbol.displacement).Add("\r\n");
            continue;
        }
        Plat::CodeLocation location;
        inspector.LocateCode(frames[i], location);
        AddLogicalAddress(out, location);
        out.Add(" ").Add(FileNamePart(location.modulePath)).Add("\r\n");
    }
    // Tells whether there were frames, not whether names were found: the caller falls back to the
    // frame-pointer walk only when nothing was captured.
    return count > 0;
}

void AddFramePointerWalk(
    ReportText& out, Plat::CrashInspector& inspector, std::uintptr_t pc, std::uintptr_t frame)
{
    for (int n = 0; n < kMaxPointerFrames; ++n) {
        Plat::CodeLocation location;
        inspector.LocateCode(pc, location);
        out.Hex(pc, 16).Add("  ").Hex(frame, 16).Add("  ");
        AddLogicalAddress(out, location);
        out.Add(" ").Add(FileNamePart(location.modulePath)).Add("\r\n");
        std::uintptr_t words[2];
        if (!inspector.ReadWords(frame, words, 2))
            return;
        // words[0] is the caller's saved frame pointer and words[1] the return address.
        const std::uintptr_t next = words[0];
        // The stack grows downwards, so a caller's frame lies higher. Demanding a strict rise
        // rules out loops and also ends the walk at a saved pointer of 0.
        if (next % sizeof(std::uintptr_t) != 0 || next <= frame)
            return;
        // The next frame is tried before it is accepted, so a return address leading to an
        // unreadable frame is not printed.
        std::uintptr_t probe[2];
        if (!inspector.ReadWords(next, probe, 2))
            return;
        pc = words[1];
        frame = next;
    }
}

// General registers are padded to 16 digits so that the columns line up.
void AddRegisters(ReportText& out, const Plat::CrashRegisters& r)
{
    out.Add("RAX:").Hex(r.rax, 16).Add(" RBX:").Hex(r.rbx, 16).Add(" RCX:").Hex(r.rcx, 16).Add(" RDX:").Hex(
        r.rdx, 16);
    out.Add("\r\nRSI:")
        .Hex(r.rsi, 16)
        .Add(" RDI:")
        .Hex(r.rdi, 16)
        .Add(" R8:")
        .Hex(r.r8, 16)
        .Add(" R9:")
        .Hex(r.r9, 16);
    out.Add("\r\nR10:").Hex(r.r10, 16).Add(" R11:").Hex(r.r11, 16).Add(" R12:").Hex(r.r12, 16);
    out.Add(" R13:").Hex(r.r13, 16).Add("\r\nR14:").Hex(r.r14, 16).Add(" R15:").Hex(r.r15, 16).Add("\r\n");
    out.Add("RIP:").Hex(r.rip, 16).Add(" RSP:").Hex(r.rsp, 16).Add("  RBP:").Hex(r.rbp, 16).Add("\r\n");
    out.Add("CS:").Hex(r.cs, 4).Add(" FS:").Hex(r.fs, 4).Add(" GS:").Hex(r.gs, 4).Add("\r\n");
    out.Add("Flags:").Hex(r.flags, 8).Add("\r\n");
}

void AddRunInfo(ReportText& out, const CrashRunFacts& facts, std::uint32_t nowMs)
{
    const std::uint32_t seconds
        = (nowMs - facts.loadedAtMs) / 1000; // unsigned: a wrapped clock still subtracts
    out.Add("Product: ").Add(facts.title).Add("\r\nVersion: ").Add(facts.version).Add("\r\nTime Loaded: ");
    // 3725 seconds give "01:02:05". Hours are not reduced to days, so 100 hours show as "100".
    out.Dec(seconds / 3600, 2).Add(":").Dec(seconds / 60 % 60, 2).Add(":").Dec(seconds % 60, 2);
    out.Add("\r\nFullscreen: ").Add(facts.fullscreen ? "Yes" : "No");
    out.Add("\r\nPrimary ThreadId: ").Hex(std::uint64_t(facts.mainThreadId)).Add("\r\n");
}

// input.context must be set, as it is read without a test; cause and run may be null.
void BuildCrashReportText(ReportText& out, Plat::CrashInspector& inspector, const CrashReportInput& input)
{
    const Plat::CrashContext& context = *input.context;
    // Signal 0 means the report comes from std::terminate, which has no signal to translate.
    const std::uint32_t code
        = context.signal ? CrashCodeForSignal(context.signal, context.signalCode) : std::uint32_t(CrashOther);
    // Without an instruction pointer the first captured frame stands in, and 0 when there is none;
    // frames may be read only if frameCount is positive.
    const std::uintptr_t address = context.registers.rip ? context.registers.rip
        : context.frameCount > 0                         ? context.frames[0]
                                                         : 0;
    AddExceptionLine(out, code, address, context.threadId);
    if (context.signal) {
        out.Add("Signal: ").Add(SignalName(context.signal)).Add(" ").Dec(context.signal).Add(" (code ");
        out.Dec(context.signalCode).Add(", fault address ").Hex(context.faultAddress, 16).Add(")\r\n");
    }
    if (input.cause)
        out.Add(input.cause).Add("\r\n");

    Plat::CodeLocation location;
    inspector.LocateCode(address, location);
    out.Add("Module: ").Add(FileNamePart(location.modulePath)).Add("\r\nLogical Address: ");
    AddLogicalAddress(out, location);
    out.Add("\r\n\r\n");

    if (!AddSymbolWalk(out, inspector, context.frames, context.frameCount))
        AddFramePointerWalk(out, inspector, address, context.registers.rbp);
    out.Add("\r\n");
    AddRegisters(out, context.registers);
    out.Add("\r\nLinux Ver: ").Add(input.systemVersion).Add("\r\n");
    if (input.run) {
        out.Add("\r\n");
        AddRunInfo(out, *input.run, input.nowMs);
    }
}

} // namespace Fw
