#pragma once

#include "platform/WindowSystem.h"

#include <optional>

namespace Plat {

// The rectangle the main window is made with: its client area, in screen pixels. A window that is
// not full screen takes the place and size its spec gives. A full-screen window is made at the
// screen's size from the start: on a desktop without a window manager nobody resizes it, and SDL
// would report the screen's size for a window that kept the size it was made with. screen is the
// display's bounds, none when the system cannot tell them; the full-screen window then keeps the
// spec's size, at the top-left corner of the screen.
WinRect MainWindowRect(const WindowSpec& spec, const std::optional<WinRect>& screen);

} // namespace Plat
