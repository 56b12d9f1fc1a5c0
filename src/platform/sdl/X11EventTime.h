#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>

namespace Plat {

// The X server's time of the pointer or key event that a window-manager event carries: true for a
// button press or release, a pointer move or a key press or release under X11.
bool X11InputEventTime(const SDL_Event& event, std::uint32_t& serverMs);

// The major opcode of the X input extension (XInput2) on the display of the window; -1 when the
// window is not on an X server or the server has no such extension.
int X11InputExtension(SDL_Window* window);

// The X server's time of an input event of the X input extension (inputExtension: its opcode) that
// a window-manager event carries: true for a pointer move, a button or a key. SDL reads such an
// event's time with the rest of its data, which it frees once the window-manager event is queued:
// call this only from an event watch (SDL_AddEventWatch), never with an event taken from the queue.
bool X11ExtensionInputTime(const SDL_Event& event, int inputExtension, std::uint32_t& serverMs);

} // namespace Plat
