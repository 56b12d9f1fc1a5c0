#pragma once

#include <string>

// The file-system functions of the script table VFS. Scripts come with the game's data, so what
// they may touch is bounded: they read the desktop's path, read files only from the game's mounted
// archives and folder or the user-data folder, and copy files only out of the game's own folders
// into the desktop or the user-data folder.

namespace Sqwrap {

// The user's desktop folder (created when missing) without trailing separator; empty when there
// is none or it is longer than 259 UTF-16 units.
std::string GetSysDesktopPath();

// Copies the file source to destination, replacing a file there; true on success. Refused (false,
// with a log line naming both paths) unless source is a readable regular file inside the resource
// folder or the user-data folder, destination lies inside the desktop or the user-data folder and
// is no link, and both paths are valid UTF-8 of at most 1023 UTF-16 units.
bool DoSysFileCopy(const std::string& destination, const std::string& source);

// Whether a script may open path through the file system: true when no file is there on disk (the
// mounted archives answer), or when the file there (links resolved) lies inside the resource
// folder or the user-data folder. A refusal is logged with the path.
bool MayScriptRead(const std::string& path);

} // namespace Sqwrap
