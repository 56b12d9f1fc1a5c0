#include "support/ProgramLog.h"

#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace TestSupport {

ProgramLog::ProgramLog(const std::string& program, bool keepFolder)
{
    // The run's first write opens the log in the user-data folder when application paths are
    // published: publish the temporary folder as that for the moment of the write.
    AppPaths paths;
    paths.userDataDir = mDir.Str() + "/";
    AppPaths* const previous = GetAppPaths();
    SetAppPaths(&paths);
    Debug::WriteLog(program + ": the log of this run\n");
    SetAppPaths(previous);
    // Every temporary folder of the run goes below the program's own, so that those of a process that
    // ends without unwinding (a death test's child, a game started as a child) go with it too. A
    // child that runs the program afresh inherits the folder; its own goes at once.
    if (keepFolder) {
        setenv("TMPDIR", mDir.Str().c_str(), 1);
    } else {
        std::error_code ec;
        std::filesystem::remove_all(mDir.Path(), ec);
    }
}

} // namespace TestSupport
