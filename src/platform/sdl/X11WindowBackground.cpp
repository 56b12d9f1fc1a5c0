#include "platform/sdl/X11WindowBackground.h"

// SDL's window-manager record includes Xlib, whose macros (None, Bool) other sources use as names.
#include <SDL_syswm.h>

namespace Plat {

void PaintUncoveredPartsBlack(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    ::Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
}

} // namespace Plat
