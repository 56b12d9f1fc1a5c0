#pragma once

#include <string>

// The player's files are replaced so that neither a crash nor a power cut leaves one half written:
// the new bytes go to a temporary file in the same folder, which is put on the disk (flushed past
// the system's caches) and closed, then renamed over the old file, and then the folder is put on
// the disk, so that the new name is kept too. After a power cut the folder holds the old file or
// the new one, whole. Paths are engine paths.

// Why a file or folder could not be written, when the caller asks: text names it and gives the
// system's reason, for the log; reason is the system's words alone ("Read-only file system"), for
// a box that names the file in its own words.
struct FileWriteError {
    std::string text;
    std::string reason;
};

// Makes the folder and every missing folder above it, each new one put on the disk in its parent
// (its name flushed there) before the next is made, so that a file renamed into it after a power
// cut is not lost with a folder that was never recorded. A folder that is already there is left
// as it is.
bool MakeFolderOnDisk(const std::string& folder, FileWriteError* error = nullptr);

// Creates the file at path (or empties it), writes bytes, puts them on the disk and closes it. On
// failure the file is removed.
bool WriteFileToDisk(const std::string& path, const std::string& bytes, FileWriteError* error = nullptr);

// Renames from over to, in one folder, and puts the folder on the disk. When the rename fails, from
// is removed and to stays as it was.
bool MoveFileIntoPlace(const std::string& from, const std::string& to, FileWriteError* error = nullptr);

// Replaces the file at path with bytes: WriteFileToDisk of "<path>.tmp", then MoveFileIntoPlace. On
// failure the old file stays as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, FileWriteError* error = nullptr);

// The whole file at path (an engine path), at most maxBytes of it; false when it cannot be read
// or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);
