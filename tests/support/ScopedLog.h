#pragma once

#include "support/TempDir.h"
#include "velk/core/AppPaths.h"

#include <string>
#include <vector>

namespace TestSupport {

// The debug log of a test: publishes application paths whose user-data folder is a fresh temporary
// folder, opens the log there under the given name and closes it again at the end.
// The run's first log write registers a log user of its own (the test program's main makes that
// write, see ProgramLog); the first ScopedLog of a process writes once more (opening a separate
// file if nothing had) and releases both users, so that each ScopedLog's log is closed when it
// ends. Every log opened afterwards appends, as after any close.
class ScopedLog {
public:
    explicit ScopedLog(const std::string& name = "Test");
    ~ScopedLog();
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

    const TempDir& Dir() const { return mDir; }
    AppPaths& Paths() { return mPaths; }
    // Full path of the log file.
    std::string File() const;
    // The file's content as it is on disk now (write pending messages with Debug::FlushLog first).
    std::string Content() const;

private:
    TempDir mDir;
    AppPaths mPaths;
    AppPaths* mPrevious;
    std::string mName;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// The file's lines without their line breaks; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

} // namespace TestSupport
