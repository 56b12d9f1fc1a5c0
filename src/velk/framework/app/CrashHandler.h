#pragma once

#include "platform/CrashSignals.h"
#include "velk/framework/app/CrashReport.h"

#include <string>

// The crash handler: when the program faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an
// exception escapes (std::terminate), a report is written to "crash.txt" in the crash folder and
// to the standard error stream, then shown in a "Fatal Error!" box by a fresh process (the crash
// box program), and the process ends with the fault. The box program names the symbols (mangled
// names, a map file in the working directory) and writes its fuller report over "crash.txt"; once
// the application object exists, it also keeps the report (before the map file's names) on the
// clipboard while its box shows.
//
// Start-up installs the handler first and tells it the folder, the box program and the
// application object as they come to exist; each setter may be called again.
namespace Fw {

// What the application object does for a crash report.
class CrashApp {
public:
    virtual ~CrashApp() = default;
    // Silences the music and hides the main window, so that the box is seen. Called on the crashing
    // thread after the report is written, under a watchdog that gives it up if it hangs.
    virtual void HideForCrash() = 0;
};

void InstallCrashFilter();
void RestoreCrashFilter();
// The folder of "crash.txt" (the user-data folder, an engine path); the working directory until set.
void SetCrashReportFolder(const std::string& folder);
// The box program; "quorvin_crashbox" beside the executable until set, none when empty.
void SetCrashBoxProgram(const std::string& path);
// The application object and the facts of its run block; null app: no run block.
void SetCrashApp(CrashApp* app, const CrashRunFacts& facts);
// The run block's full-screen answer, kept up to date by the window.
void SetCrashFullscreen(bool fullscreen);

// Builds, stores and shows the report of context (cause: an extra line, or null).
void BuildCrashReport(const Plat::CrashContext& context, const char* cause);

} // namespace Fw
