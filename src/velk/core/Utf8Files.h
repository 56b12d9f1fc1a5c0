#pragma once

#include <fstream>
#include <memory>
#include <string>

// File calls on UTF-8 engine paths ('\' or '/' separators, any letter case where the exact name is
// missing). Paths reach the system unchanged in length: one it cannot take fails, none is cut.

// Access check: mode 0 the file exists, 2 it is writable, 4 it is readable.
bool Utf8Access(const std::string& path, int mode);

// Changes the working directory; true on success.
bool Utf8ChDir(const std::string& path);

// The working directory without a trailing slash; empty when it cannot be read.
std::string Utf8GetCwd();

// Opens a file for output with openMode (output is always added), shared with other readers and
// writers. A missing file is created; an existing read-only file is refused: the result is empty
// and the file untouched. Otherwise the stream is returned whatever its state; the caller tests it.
std::shared_ptr<std::ofstream> OpenNativeOutFile(const std::string& path, std::ios::openmode openMode);
