/*
 * Builds the no-display message only when no driver was asked for and SDL's driver in use is one
 * that shows nothing.
 */
#include "platform/sdl/NoDisplayNote.h"

#include <cstring>

namespace Plat {
namespace {

bool IsSet(const char* value)
{
    // A variable set to an empty string counts as unset, as a null one does.
    return value && *value;
}

bool IsUnseen(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A value of ":5" for DISPLAY gives DISPLAY=":5" cannot be opened.
std::string Describe(const char* name, const char* value)
{
    return IsSet(value) ? name + std::string("=\"") + value + "\" cannot be opened"
                        : name + std::string(" is unset");
}

} // namespace

std::string NoDisplayNote(
    const char* askedDriver, const char* driverInUse, const char* display, const char* waylandDisplay)
{
    if (IsSet(askedDriver) || !IsUnseen(driverInUse))
        return {};
    return "No display (" + Describe("DISPLAY", display) + ", " + Describe("WAYLAND_DISPLAY", waylandDisplay)
        + "): the game runs in a window nobody sees. To run it headless, as the README says: "
          "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUORVIN_MSGBOX=ok ./quorvin";
}

} // namespace Plat
