#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Engine paths are UTF-8 byte strings in which both '/' and '\' separate components; the helpers
// that add separators add '\'. Compare paths with CompareNoCase (TextUtils.h).

namespace VFS {

// The path with '\' appended, unless it is empty or already ends with a slash.
std::string AddSlash(std::string_view path);

// An absolute, canonical form of path, resolved against base when path has no drive letter:
// "..", "." and empty components are worked out, separators become '\', and trailing spaces, tabs,
// carriage returns and newlines are removed. A path with a drive letter ("D:...") is only cleaned
// up. A leading slash on path means the root: of base's drive, or the file-system root when base
// has no drive, so "/home/p" stays absolute as "\home\p".
std::string Normalize(std::string_view path, std::string_view base);

} // namespace VFS

// The path without its last character when that is a slash.
std::string RemoveTrailingSlash(std::string_view path);

// The path as the player's system writes it, for messages and the log: every '\' becomes '/'.
std::string ShownPath(std::string_view path);

// The part before the last slash (with that slash when keepSlash); empty when there is no slash.
std::string GetDirectory(std::string_view path, bool keepSlash);

// The directory ending in '\' (as VFS::AddSlash); empty when there is no slash.
std::string GetDirectoryWithSlash(std::string_view path);

// The part after the last slash, or the whole path. With stripExtension the text from the last '.'
// on is cut, when that '.' lies in the file name.
std::string GetFileName(std::string_view path, bool stripExtension);

// True when text is valid UTF-8 of at most maxUnits UTF-16 units: the bound of the buffers that
// native path calls used to take.
bool FitsUtf16Units(std::string_view text, std::size_t maxUnits);

// Creates every directory along path, ignoring failures (already there, no access). Paths that are
// not valid UTF-8 or longer than 1,023 UTF-16 units are refused: nothing is created.
void CreateDirectories(std::string_view path);
