#pragma once

#include "support/TempDir.h"

#include <string>

namespace TestSupport {

// The debug log of a test or benchmark program. Such a program publishes no application paths, so
// its log would open at its first message in whatever folder it then runs in: the build folder, the
// checkout, or the staged demo data that a test has moved into and that the packs are made from.
// ProgramLog makes that first write at once, into a fresh temporary folder of the program's own:
// the log stays there until a test closes it (ScopedLog does), and the folder goes with the object.
// The folder also holds every temporary folder of the run (TMPDIR points there), the children's too.
// With keepFolder false the folder goes as soon as the log is open there (the log, open but
// nameless, still takes every message): for a child process that runs the program afresh and ends
// without returning from main.
class ProgramLog {
public:
    ProgramLog(const std::string& program, bool keepFolder);
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

private:
    TempDir mDir;
};

} // namespace TestSupport
