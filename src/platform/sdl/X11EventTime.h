#pragma once

#include <SDL_events.h>

#include <cstdint>

namespace Plat {

// The X server's time of the pointer or key event that a window-manager event carries: true for a
// button press or release, a pointer move or a key press or release under X11.
bool X11InputEventTime(const SDL_Event& event, std::uint32_t& serverMs);

} // namespace Plat
