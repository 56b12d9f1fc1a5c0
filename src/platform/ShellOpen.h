#pragma once

#include <string>
#include <vector>

namespace Plat {

// Results of ShellOpen in the convention its callers test: a value above 32 means the opening
// program was started; the small values name the failure.
inline constexpr int kShellStarted = 33;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoProgram = 31;

// Starts programs from an argument vector, never through a shell (FakeLauncher in tests).
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // argv[0] is looked up in PATH; true when the program was started. Does not wait for it.
    virtual bool Launch(const std::vector<std::string>& argv) = 0;
};

// Installs a launcher for the whole process; nullptr puts the system one back. The caller keeps
// ownership and must keep the launcher alive while it is installed.
void SetProgramLauncher(ProgramLauncher* launcher);

// Hands a web address or a file to the desktop's opener ("xdg-open" with the target as its one
// argument), so the user's browser or default program shows it. The target is passed unchanged;
// deciding what may be opened is the caller's job. kShellStarted, or kShellNoProgram when the
// opener could not be started.
int ShellOpen(const std::string& target);

} // namespace Plat
