#include "velk/framework/app/CrashHandler.h"

#include "platform/Clock.h"
#include "platform/CrashInspector.h"
#include "platform/NativeFs.h"
#include "velk/core/Debug.h"

#include <cxxabi.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <typeinfo>

namespace Fw {

namespace {

// Everything the handler reads is kept in fixed storage, set before a crash: the handler may not
// allocate.
char gReportPath[PATH_MAX] = "crash.txt";
char gBoxProgram[PATH_MAX] = "";
char gSystemVersion[512] = "";
char gTitle[256] = "";
char gVersion[128] = "";
CrashRunFacts gFacts;
std::atomic<bool> gFullscreen { false };
std::atomic<CrashApp*> gCrashApp { nullptr };
bool gHasApp = false;
char gReport[64 * 1024];
char gLogLine[PATH_MAX + 128];
std::terminate_handler gPreviousTerminate = nullptr;
// How long HideForCrash may take before the watchdog gives it up.
constexpr unsigned kHideSeconds = 5;

void CopyTo(char* out, std::size_t size, const std::string& text)
{
    const std::size_t count = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(out, count);
    out[count] = '\0';
}

void OnSignal(const Plat::CrashContext& context)
{
    BuildCrashReport(context, nullptr);
}

// The uncaught exception's type and message, for the report's cause line.
std::string DescribeCurrentException()
{
    std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "Cause: std::terminate called without an active exception";
    int status = 0;
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string text = "Cause: uncaught exception of type "
        + std::string(status == 0 && readable ? readable : type->name());
    std::free(readable);
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
        text += ": ";
        text += exception.what();
    } catch (...) {
    }
    return text;
}

[[noreturn]] void OnTerminate()
{
    static std::uintptr_t frames[128];
    Plat::CrashContext context;
    context.threadId = Plat::CurrentThreadId();
    context.frames = frames;
    context.frameCount = Plat::CaptureStack(frames, 128);
    const std::string cause = DescribeCurrentException();
    BuildCrashReport(context, cause.c_str());
    // The report is made: abort must not make another one.
    Plat::RestoreCrashSignals();
    std::abort();
}

} // namespace

void InstallCrashFilter()
{
    Plat::SystemCrashInspector();
    Plat::SystemVersion(gSystemVersion, sizeof(gSystemVersion));
    if (!gBoxProgram[0]) {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error)
            CopyTo(gBoxProgram, sizeof(gBoxProgram), (exe.parent_path() / "quorvin_crashbox").string());
    }
    Plat::InstallCrashSignals(OnSignal);
    gPreviousTerminate = std::set_terminate(OnTerminate);
}

void RestoreCrashFilter()
{
    Plat::RestoreCrashSignals();
    std::set_terminate(gPreviousTerminate);
}

void SetCrashReportFolder(const std::string& folder)
{
    // The handler opens the file with the system's call: the engine path is made native here.
    std::string path = Plat::NativePath(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    CopyTo(gReportPath, sizeof(gReportPath), path + "crash.txt");
}

void SetCrashBoxProgram(const std::string& path)
{
    CopyTo(gBoxProgram, sizeof(gBoxProgram), path);
}

void SetCrashApp(CrashApp* app, const CrashRunFacts& facts)
{
    CopyTo(gTitle, sizeof(gTitle), facts.title ? facts.title : "");
    CopyTo(gVersion, sizeof(gVersion), facts.version ? facts.version : "");
    gFacts = facts;
    gFacts.title = gTitle;
    gFacts.version = gVersion;
    gFullscreen = facts.fullscreen;
    gHasApp = app != nullptr;
    gCrashApp = app;
}

void SetCrashFullscreen(bool fullscreen)
{
    gFullscreen = fullscreen;
}

void BuildCrashReport(const Plat::CrashContext& context, const char* cause)
{
    // The log first: whatever happens while the report is made, the log ends with the crash.
    ReportText line(gLogLine, sizeof(gLogLine));
    line.Add("\nThe program crashed");
    if (context.signal != 0)
        line.Add(" with signal ").Dec(context.signal);
    line.Add("; the report goes to ").Add(gReportPath).Add("\n");
    Debug::WriteLogInCrash(line.Text());

    CrashRunFacts run = gFacts;
    run.fullscreen = gFullscreen;
    CrashReportInput input;
    input.context = &context;
    input.cause = cause;
    input.systemVersion = gSystemVersion;
    input.run = gHasApp ? &run : nullptr;
    input.nowMs = Plat::NowMs();
    ReportText text(gReport, sizeof(gReport) - 1);
    BuildCrashReportText(text, Plat::SystemCrashInspector(), input);

    // The report is stored before anything that may fail or hang: a second fault from here on ends
    // the process with this much written.
    Plat::WriteStdErr(text.Text(), text.Size());
    gReport[text.Size()] = '\n';
    const bool stored = Plat::WriteWholeFile(gReportPath, gReport, text.Size() + 1);
    gReport[text.Size()] = '\0';

    // Hiding the window may hang when the fault came inside a call to the window system, which
    // holds its lock: it is then given up, and the box is shown all the same.
    if (CrashApp* app = gCrashApp.load())
        Plat::RunUnderCrashWatchdog(
            kHideSeconds, [](void* crashApp) { static_cast<CrashApp*>(crashApp)->HideForCrash(); }, app);
    // With the application object, the box program also puts the report on the clipboard.
    const char* const box[] = { gBoxProgram, stored ? gReportPath : "", gHasApp ? "copy" : nullptr, nullptr };
    if (gBoxProgram[0])
        Plat::RunWithInput(box, gReport, text.Size());
}

} // namespace Fw
