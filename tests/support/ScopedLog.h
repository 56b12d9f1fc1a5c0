#pragma once

#include "support/TempDir.h"
#include "velk/core/AppPaths.h"

#include <cstddef>
#include <cstdint>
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

// The most a test reads back of one file: far more than a test or the game writes (a save, a log,
// a screenshot), and an end to reading a file that has none (a link to a device put in place of a
// save by a fault).
inline constexpr std::size_t kMaxReadBack = std::size_t(64) << 20;

// The content of a file from byte `from` on; empty when it cannot be read. A longer content than
// kMaxReadBack reads as empty and fails the test, naming the file: reading stops one byte past it.
std::string ReadFile(const std::string& path, std::uintmax_t from = 0);
// The file's lines without their line breaks; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

} // namespace TestSupport
