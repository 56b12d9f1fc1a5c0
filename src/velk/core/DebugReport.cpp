#include "velk/core/Debug.h"

#include "platform/Process.h"
#include "velk/core/DebugState.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/TextUtils.h"

#include <cstdlib>

namespace Debug {

using Detail::GetState;
using Detail::State;

namespace {

using Lock = std::lock_guard<Detail::TraceLock>;

// A report holds "App: " and at most this many characters more.
constexpr size_t kMaxReport = 5 + 763;
constexpr int kExitCode = 3;
constexpr std::string_view kDashes = "\n----------------\n";

int SystemBox(const std::string& text, const std::string& title, Plat::MsgButtons buttons)
{
    return Plat::ShowMessageBox(text, title, buttons);
}

// Texts longer than 50 characters are shown as "..." and their last 47.
std::string Shorten(std::string_view text)
{
    if (text.size() <= 50)
        return std::string(text);
    return "..." + std::string(text.substr(text.size() - 47));
}

[[noreturn]] void EndProgram()
{
    FlushLog();
    Plat::QuickExit(kExitCode);
}

} // namespace

ReportHook SetReportHook(ReportHook hook)
{
    return GetState().hook.exchange(hook);
}

int MsgBox(std::string_view title, std::string_view expression, bool allowIgnore)
{
    State& s = GetState();
    Lock lock(s.lock);

    std::string report = "App: ";
    report += s.logName;
    report += '\n';
    if (s.traceFile) {
        report += "File: " + Shorten(s.traceFile) + '\n';
        report += StrFormat("Line: %d\n\n", s.traceLine);
    }
    if (!expression.empty())
        report += "Expression: " + Shorten(expression) + "\n\n";
    std::string_view pending = s.buffer.Terminate();
    pending = pending.substr(0, pending.find('\0'));
    if (!pending.empty()) {
        report += pending;
        report += "   \n\n";
    }
    if (report.size() > kMaxReport)
        report.resize(kMaxReport);
    Detail::ResetTrace(s);

    WriteLog("\n" + std::string(title));
    WriteLog(kDashes);
    WriteLog(report);
    WriteLog(kDashes);
    FlushLog();

    const ReportHook hook = s.hook.load();
    const Plat::MsgButtons buttons = allowIgnore ? Plat::MsgButtons::AbortRetryIgnore : Plat::MsgButtons::Ok;
    // The box waits for a person: other threads go on logging meanwhile. The report is already in
    // the log and the trace is empty; what they log while the box is up is written out before this
    // thread goes on.
    const int depth = s.lock.ReleaseAll();
    const int answer = (hook ? hook : SystemBox)(report, std::string(title), buttons);
    s.lock.Reacquire(depth);
    FlushTrace();
    return answer;
}

int ReportAndAct(std::string_view title, std::string_view expression, bool allowIgnore)
{
    Lock lock(GetState().lock);
    switch (MsgBox(title, expression, allowIgnore)) {
    case Plat::kMsgAbort:
    case Plat::kMsgOk:
        EndProgram();
    case Plat::kMsgRetry:
        return Plat::kMsgRetry;
    case Plat::kMsgIgnore:
        return Plat::kMsgIgnore;
    default:
        FlushLog();
        std::abort();
    }
}

void FatalError(std::string_view message)
{
    ReportAndAct("Fatal Error!", message, false);
    // A report hook that answers an OK box with Retry or Ignore does not keep a fatal error alive.
    EndProgram();
}

int AssertFailed(std::string_view expression, bool* siteFlag)
{
    Lock lock(GetState().lock);
    if (siteFlag && *siteFlag)
        return 0;
    const int answer = ReportAndAct("Assertion Failed!", expression, Velk::gDeveloperMode.load());
    if (answer == Plat::kMsgIgnore && siteFlag)
        *siteFlag = true;
    return answer;
}

} // namespace Debug
