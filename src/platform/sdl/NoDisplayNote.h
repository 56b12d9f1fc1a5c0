#pragma once

#include <string>

namespace Plat {

// The line a run prints when SDL found no display and fell back to a window nobody sees, without
// being asked to (SDL_VIDEODRIVER unset): it names what is missing and how to run the game headless.
// Empty when the window can be seen or the run asked for a driver itself. Null arguments stand for
// unset variables.
std::string NoDisplayNote(
    const char* askedDriver, const char* driverInUse, const char* display, const char* waylandDisplay);

} // namespace Plat
