#pragma once

#include <string>
#include <string_view>

// The publisher's web links open web pages only: the file a link names is an Internet shortcut
// (".url": an "[InternetShortcut]" section with a "URL=" line), whose address is handed to the
// desktop's opener through the platform layer as one argument (no shell). Files other than
// shortcuts, paths with "..", files outside the game's folders, and addresses that are not plain
// http or https addresses are refused, and each refusal is logged with the file and the reason.

// True for an "http://" or "https://" address (scheme in any case) of at most kMaxWebAddress
// characters, with something after the scheme and no blank or control character.
bool IsAllowedWebAddress(std::string_view address);
// The address of the shortcut file at path, or empty (logged) when the file is refused, cannot
// be read or holds no allowed address.
std::string ReadWebLinkTarget(const std::string& path);
// Opens the address of the shortcut file at path; false when nothing was opened.
bool OpenWebLinkFile(const std::string& path);

inline constexpr std::size_t kMaxWebAddress = 2048;
