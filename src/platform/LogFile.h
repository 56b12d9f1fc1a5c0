#pragma once

#include <cstddef>
#include <string_view>

// A file for the log, written straight through: each write is one system call and nothing waits in
// a buffer of the process, so that what was written is in the file even when the process is
// killed the moment after. Handles are small non-negative numbers, -1 for none.
namespace Plat {

// Opens the engine path for writing at its end, emptied first unless append; a missing file is
// made. An existing file that nobody may write is refused, also for a process with override
// rights. -1 when the file cannot be opened. The file is marked as in use for as long as it is
// open here (when no other process has marked it).
int OpenLogFile(std::string_view enginePath, bool append);

// True when another open log file, of this process or another, has the file marked as in use: a
// second copy of the program starting beside a running one.
bool LogFileInUse(std::string_view enginePath);

// Writes all of data at the file's end; false when the system took less. Safe inside a signal
// handler: it allocates nothing and takes no lock.
bool WriteLogFile(int handle, const char* data, std::size_t size);

void CloseLogFile(int handle);

} // namespace Plat
