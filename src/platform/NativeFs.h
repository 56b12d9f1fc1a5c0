#pragma once

#include <string>
#include <string_view>

namespace Plat {

// The native file system as the engine sees it. Engine paths use '\' or '/' as separators and
// were written for a case-insensitive file system; every call here turns them into native paths.

// Native form of an engine path: '\' becomes '/', a leading '/' stays absolute, and where a
// component does not exist under its exact name, an entry of the same directory whose name
// differs only in ASCII case is used instead.
std::string NativePath(std::string_view enginePath);

// Absolute path of the running executable; empty when it cannot be found.
std::string ExecutablePath();

// Base folder for per-user data: $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
std::string UserDataBase();

// The user's desktop folder: XDG_DESKTOP_DIR of the user-dirs file ($XDG_CONFIG_HOME, else
// $HOME/.config), else $HOME/Desktop; created when missing. Native form without trailing slash;
// empty when no home folder is known.
std::string DesktopDir();

// The absolute native path of an existing file or folder with every link and "." or ".."
// resolved; empty when it does not exist.
std::string RealPath(std::string_view enginePath);

// Copies the regular file source to destination, replacing a file there; false on any failure.
bool CopyFileReplacing(std::string_view source, std::string_view destination);

// Access modes as the engine asks for them: 0 exists, 2 writable, 4 readable, 6 both.
bool Access(std::string_view enginePath, int mode);

// Why the file cannot be read, in the system's words ("Permission denied", "Is a directory"); empty
// when its first byte can be read (or it is empty), and when nothing is there at all.
std::string ReadFailure(std::string_view enginePath);

bool ChDir(std::string_view enginePath);

// The working directory with '/' separators and no trailing slash; empty on failure.
std::string GetCwd();

// Creates one directory; false when it could not be made (it may already exist).
bool MakeDir(std::string_view enginePath);

} // namespace Plat
