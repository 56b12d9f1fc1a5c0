// The game's entry point. Start-up grows here as the engine's parts come in.
#include "platform/MessageBox.h"
#include "platform/NativeFs.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/core/Utf8Files.h"

#include <string>
#include <string_view>

namespace {

constexpr const char* kCompany = "Quorvin";
// The application title while the properties do not give "AppTitle".
constexpr const char* kDefaultAppTitle = "QUORVIN_PROJECT";

// The command line as the framework checks it: "-chdir=<folder>" names the working directory to
// start in, "-ard=cwd" (any letter case) belongs to the application paths, and any other argument
// is shown as a fatal error, which ends the program.
bool ProcessCommandLine(int argc, char** argv, std::string& startDir)
{
    constexpr std::string_view kChDir = "-chdir=";
    constexpr std::string_view kResourceDirCwd = "-ard=cwd";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kChDir)) {
            startDir = arg.substr(kChDir.size());
        } else if (arg.size() < kResourceDirCwd.size()
            || !EqualNoCase(arg.substr(0, kResourceDirCwd.size()), kResourceDirCwd)) {
            const std::string text = "Invalid command line parameter: " + std::string(arg);
            {
                Debug::TraceScope trace(__FILE__, __LINE__);
                Debug::GetTraceStream() << text << '\n';
            }
            Plat::ShowMessageBox(text, "FATAL_ERROR", Plat::MsgButtons::Ok);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AppPaths paths;
    SetAppPaths(&paths);
    paths.company = kCompany;
    paths.Init(argc, argv);
    CreateDirectories(paths.userDataDir);

    // With the properties read, the title is their "AppTitle", and the paths are worked out again.
    paths.company = kCompany;
    paths.title = kDefaultAppTitle;
    paths.companyTitle.clear();
    paths.Init(argc, argv);
    CreateDirectories(paths.userDataDir);

    OpenLogUser(paths.exeName);
    {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << paths.title << " started, user data in "
                                << Plat::NativePath(paths.userDataDir) << '\n';
    }

    std::string startDir;
    const bool started = ProcessCommandLine(argc, argv, startDir);
    if (started && !startDir.empty()) {
        Utf8ChDir(startDir);
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Working directory: " << Utf8GetCwd() << '\n';
    }

    ReleaseLogUser();
    SetAppPaths(nullptr);
    return started ? 0 : 3;
}
