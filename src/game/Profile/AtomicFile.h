#pragma once

#include <string>

// The player's files are replaced so that neither a crash nor a power cut leaves one half written:
// the new bytes go to a temporary file in the same folder, which is put on the disk (flushed past
// the system's caches) and closed, then renamed over the old file, and then the folder is put on
// the disk, so that the new name is kept too. After a power cut the folder holds the old file or
// the new one, whole. Paths are engine paths; error (when given) names the file and gives the
// system's reason.

// Creates the file at path (or empties it), writes bytes, puts them on the disk and closes it. On
// failure the file is removed.
bool WriteFileToDisk(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Renames from over to, in one folder, and puts the folder on the disk. When the rename fails, from
// is removed and to stays as it was.
bool MoveFileIntoPlace(const std::string& from, const std::string& to, std::string* error = nullptr);

// Replaces the file at path with bytes: WriteFileToDisk of "<path>.tmp", then MoveFileIntoPlace. On
// failure the old file stays as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// The whole file at path (an engine path), at most maxBytes of it; false when it cannot be read
// or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);
