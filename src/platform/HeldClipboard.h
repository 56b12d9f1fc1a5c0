#pragma once

#include <functional>
#include <string>

namespace Plat {

// Puts text on the desktop's clipboard and keeps it there while work runs. An X11 clipboard is
// served by the process that set it, and only while that process answers the requests of the
// programs that paste: work runs on a thread of its own while the calling thread answers them, and
// the clipboard is given up when work returns. Without a desktop whose clipboard can be set, work
// just runs.
void HoldClipboardWhile(const std::string& text, const std::function<void()>& work);

} // namespace Plat
