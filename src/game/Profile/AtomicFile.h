#pragma once

#include <string>

// Replaces the file at path (an engine path) with bytes so that it is never seen half written:
// the bytes go to "<path>.tmp" in the same folder, which is flushed, closed and then renamed over
// the file. On failure the old file stays as it was, the temporary file is removed and error
// (when given) says what went wrong, naming the file and giving the system's reason.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// The whole file at path (an engine path), at most maxBytes of it; false when it cannot be read
// or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);
