/*
 * Builds crash reports from made-up processes and compares the text to the letter, so no real
 * crash is needed. A fake inspector answers for modules, symbols and memory, and the report
 * functions append to a ReportText over a fixed buffer, which Text turns into a string. The tests
 * go from single lines and the mapping of signals to codes up to the whole report, then cover the
 * walk along frame pointers and the cut at the buffer's end.
 */
#include "velk/framework/app/CrashReport.h"
#include "platform/fake/FakeCrashInspector.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

using namespace Fw;

// Runs one writer on a fresh ReportText and returns a copy of what it wrote. The buffer is static
// and shared by the calls, so they must not be nested: an inner call would overwrite the outer
// one's text.
std::string Text(const std::function<void(ReportText&)>& write)
{
    static char buffer[16 * 1024];
    ReportText text(buffer, sizeof(buffer));
    write(text);
    return text.Text();
}

// A made-up process: the game at 0x400000 (segment 1 from 0x401000), a library at 0x7f0000000000.
Plat::FakeCrashInspector Process()
{
    Plat::FakeCrashInspector process;
    // A module gives its path, start, size and segment number. The logical address is the distance
    // from the start: 0x402234 - 0x401000 = 0x1234 in segment 1, printed as 0001:00001234. Reports
    // show the file name without its directory.
    process.modules = { { "/opt/game/quorvin", 0x401000, 0x10000, 1 },
        { "/usr/lib/libthing.so.1", 0x7f0000000000, 0x1000, 2 } };
    // Lies 0x34 below the frame 0x7f0000000134 used further down, which is therefore printed as
    // the symbol with +34.
    process.symbols = { { 0x7f0000000100, "_ZN5Thing4StepEv" } };
    return process;
}

TEST(CrashReportTest, ExceptionLineNamesTableCodesAndOthersAsUnknown)
{
    // Code 0 has a row of its own, so zero does not mean unknown, and it is printed without
    // padding as 0x0, while the address is filled up to 16 digits. A code without a row changes
    // the start of the line to "Unknown exception:" but still shows its number.
    const struct {
        std::uint32_t code;
        const char* line;
    } cases[] = {
        { 0xC0000005,
            "Exception: Access Violation (code 0xC0000005) at address 0000000000402234 in thread 1F\r\n" },
        { 0xC0000094,
            "Exception: Integer Divide by Zero (code 0xC0000094) at address 0000000000402234 in thread "
            "1F\r\n" },
        { 0x00000000, "Exception: Wait 0 (code 0x0) at address 0000000000402234 in thread 1F\r\n" },
        { 0xC000013A,
            "Exception: Ctrl+C Exit (code 0xC000013A) at address 0000000000402234 in thread 1F\r\n" },
        { 0xE0000006, "Unknown exception: (code 0xE0000006) at address 0000000000402234 in thread 1F\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text([&](ReportText& out) { AddExceptionLine(out, c.code, 0x402234, 0x1F); }), c.line);
    EXPECT_STREQ(ExceptionName(0xC00000FD), "Stack Overflow");
    // A code without a row gives null and not an empty string, so a caller must test the result
    // before printing it.
    EXPECT_EQ(ExceptionName(0xC0000001), nullptr);
}

TEST(CrashReportTest, SignalsMapToTheTableWhereARowFits)
{
    // The signal alone does not decide: the same SIGBUS becomes a misalignment or an in-page error
    // by its second code, and SIGFPE splits the same way. SIGABRT fits no row and is reported as
    // CrashOther plus the signal number, which keeps the signal readable from the code.
    const struct {
        int signal, code;
        std::uint32_t expected;
    } cases[] = {
        { SIGSEGV, SEGV_MAPERR, CrashAccessViolation },
        { SIGSEGV, SEGV_ACCERR, CrashAccessViolation },
        { SIGBUS, BUS_ADRALN, CrashDataMisalignment },
        { SIGBUS, BUS_ADRERR, CrashInPageError },
        { SIGILL, ILL_ILLOPC, CrashIllegalInstruction },
        { SIGILL, ILL_PRVOPC, CrashPrivilegedInstruction },
        { SIGFPE, FPE_INTDIV, CrashIntegerDivideByZero },
        { SIGFPE, FPE_INTOVF, CrashIntegerOverflow },
        { SIGFPE, FPE_FLTDIV, CrashFloatDivideByZero },
        { SIGFPE, FPE_FLTINV, CrashFloatInvalid },
        { SIGABRT, SI_TKILL, CrashOther + SIGABRT },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrashCodeForSignal(c.signal, c.code), c.expected) << c.signal << " " << c.code;
}

TEST(CrashReportTest, WholeReportInItsOrder)
{
    Plat::FakeCrashInspector process = Process();
    // One frame for each way a line can be printed: inside the game by logical address, inside the
    // library by symbol and offset, and in no module at all, which gives 0000:00000000 and an
    // empty name.
    const std::uintptr_t frames[] = { 0x402234, 0x7f0000000134, 0x9999 };
    Plat::CrashContext context;
    context.signal = SIGSEGV;
    context.signalCode = SEGV_MAPERR;
    context.faultAddress = 0;
    context.threadId = 0x2A;
    context.registers.rip = 0x402234;
    context.registers.rsp = 0x7ffd0000;
    context.registers.rbp = 0x7ffd0040;
    context.registers.rax = 0x1;
    context.registers.flags = 0x10246;
    context.registers.cs = 0x33;
    context.frames = frames;
    context.frameCount = 3;
    CrashRunFacts run { "The Keeper's Clock", " v0.2189.alpha", 1000, 0x2A, true };
    // The last value is the time of the crash and run holds the start, 1000. The difference of
    // 3723000 ms is 3723 s = 3600 + 2 × 60 + 3, printed as 01:02:03.
    CrashReportInput input { &context, nullptr, "Linux 6.1.0 #1 SMP x86_64", &run, 1000 + 3723000 };

    const std::string report = Text([&](ReportText& out) { BuildCrashReportText(out, process, input); });
    // The whole text is compared, so the order of the blocks, the blank lines and the CR LF ends
    // are part of the check. The version's leading blank is passed through, hence the two blanks
    // behind "Version:".
    EXPECT_EQ(report,
        "Exception: Access Violation (code 0xC0000005) at address 0000000000402234 in thread 2A\r\n"
        "Signal: SIGSEGV 11 (code 1, fault address 0000000000000000)\r\n"
        "Module: quorvin\r\n"
        "Logical Address: 0001:00001234\r\n"
        "\r\n"
        "0000000000402234 0001:00001234 quorvin\r\n"
        "00007F0000000134 _ZN5Thing4StepEv+34\r\n"
        "0000000000009999 0000:00000000 \r\n"
        "\r\n"
        "RAX:0000000000000001 RBX:0000000000000000 RCX:0000000000000000 RDX:0000000000000000\r\n"
        "RSI:0000000000000000 RDI:0000000000000000 R8:0000000000000000 R9:0000000000000000\r\n"
        "R10:0000000000000000 R11:0000000000000000 R12:0000000000000000 R13:0000000000000000\r\n"
        "R14:0000000000000000 R15:0000000000000000\r\n"
        "RIP:0000000000402234 RSP:000000007FFD0000  RBP:000000007FFD0040\r\n"
        "CS:0033 FS:0000 GS:0000\r\n"
        "Flags:00010246\r\n"
        "\r\n"
        "Linux Ver: Linux 6.1.0 #1 SMP x86_64\r\n"
        "\r\n"
        "Product: The Keeper's Clock\r\n"
        "Version:  v0.2189.alpha\r\n"
        "Time Loaded: 01:02:03\r\n"
        "Fullscreen: Yes\r\n"
        "Primary ThreadId: 2A\r\n");

    // Without an application object the run block is left out; a cause line follows the signal.
    input.run = nullptr;
    input.cause = "Cause: test";
    const std::string bare = Text([&](ReportText& out) { BuildCrashReportText(out, process, input); });
    EXPECT_NE(bare.find("fault address 0000000000000000)\r\nCause: test\r\nModule: quorvin\r\n"),
        std::string::npos);
    EXPECT_EQ(bare.find("Product:"), std::string::npos);
}

// Each frame holds the next frame's address and, 8 bytes higher, a return address. The walk prints
// a line for the start, then one for each step up the chain, provided that the frame stepped to
// can be read.
TEST(CrashReportTest, FramePointerWalkFollowsTheChainUntilItBreaks)
{
    // Frames at 0x1000 -> 0x1040 -> 0x1080, each holding the next frame and a return address.
    const struct {
        const char* name;
        std::uintptr_t lastNext; // what the frame at 0x1080 points to
        bool lastReadable;
        int lines;
    } cases[] = {
        { "chain ends below", 0x1000, true, 3 },
        { "misaligned", 0x10C3, true, 3 },
        { "unreadable next frame", 0x2000, true, 3 },
        { "readable next frame goes on", 0x10C0, true, 4 },
        { "unreadable frame", 0, false, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plat::FakeCrashInspector process = Process();
        // From 0x1000 the walk gets to 0x1040 with return address 0x402300, then to 0x1080 with
        // 0x402400: three lines with the first. If 0x1080 cannot be read, its line is left out and
        // two remain. A fourth line needs a next frame that lies higher, is aligned and can be
        // read, as 0x10C0 is.
        process.memory
            = { { 0x1000, 0x1040 }, { 0x1008, 0x402300 }, { 0x1040, 0x1080 }, { 0x1048, 0x402400 } };
        if (c.lastReadable) {
            process.memory[0x1080] = c.lastNext;
            process.memory[0x1088] = 0x402500;
        }
        // A fourth frame that ends the chain by pointing down.
        process.memory[0x10C0] = 0x10;
        process.memory[0x10C8] = 0x402600;
        const std::string walk
            = Text([&](ReportText& out) { AddFramePointerWalk(out, process, 0x402234, 0x1000); });
        int lines = 0;
        for (char ch : walk)
            lines += ch == '\n';
        EXPECT_EQ(lines, c.lines) << walk;
        // The first line comes from the two arguments, program counter and frame, and must be the
        // same however the chain ends.
        EXPECT_EQ(walk.substr(0, walk.find('\n') + 1),
            "0000000000402234  0000000000001000  0001:00001234 quorvin\r\n");
    }
}

TEST(CrashReportTest, TextIsCutAtTheBufferEnd)
{
    char buffer[8];
    ReportText text(buffer, sizeof(buffer));
    // Eight bytes hold seven characters and the terminator: "abc" leaves room for four of the
    // eight digits. The rest is dropped without an error, and Size counts what was kept.
    text.Add("abc").Hex(0xDEADBEEF, 8);
    EXPECT_STREQ(text.Text(), "abcDEAD");
    EXPECT_EQ(text.Size(), 7u);
    char small[32];
    ReportText numbers(small, sizeof(small));
    // The second argument of Dec is a least width filled with zeros, so 7 becomes 07. Hex without
    // a width prints zero as one digit.
    numbers.Dec(-42).Add(" ").Dec(7, 2).Add(" ").Hex(0);
    EXPECT_STREQ(numbers.Text(), "-42 07 0");
}

} // namespace
