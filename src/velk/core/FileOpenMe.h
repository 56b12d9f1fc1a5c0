#pragma once

#include <string>

// Opens a web address or a file with the desktop's default program (browser, viewer).
// Only "http://" and "https://" addresses and existing regular files inside the executable's
// folder, the resource folder or the user-data folder are opened ("..", "." and symbolic links
// are resolved first); anything else is refused, and the refusal is logged.
// Flags: 1 first checks that the path is readable and returns false at once when it is not;
// 2 makes a failure return true and report nothing. A failure without flag 2 is shown as a
// "DBG_MSGBOX" report "FileOpenMe( <path> ) failed with code = <n>" and returns false.
bool FileOpenMe(const std::string& path, int flags);
