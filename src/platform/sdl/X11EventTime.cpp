#include "platform/sdl/X11EventTime.h"

// SDL's window-manager record includes Xlib, whose macros (None, Bool) other sources use as names.
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

namespace Plat {

bool X11InputEventTime(const SDL_Event& event, std::uint32_t& serverMs)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr
        || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        serverMs = std::uint32_t(x.xbutton.time);
        return true;
    case MotionNotify:
        serverMs = std::uint32_t(x.xmotion.time);
        return true;
    case KeyPress:
    case KeyRelease:
        serverMs = std::uint32_t(x.xkey.time);
        return true;
    default:
        return false;
    }
}

int X11InputExtension(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return -1;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(info.info.x11.display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return -1;
    return opcode;
}

bool X11ExtensionInputTime(const SDL_Event& event, int inputExtension, std::uint32_t& serverMs)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr
        || event.syswm.msg->subsystem != SDL_SYSWM_X11 || inputExtension < 0)
        return false;
    const XGenericEventCookie& cookie = event.syswm.msg->msg.x11.event.xcookie;
    // The data is there only once SDL has claimed it for itself; an event whose data no one
    // claimed tells nothing, and claiming it here would take it from SDL.
    if (cookie.type != GenericEvent || cookie.extension != inputExtension || cookie.data == nullptr)
        return false;
    const bool device = cookie.evtype >= XI_KeyPress && cookie.evtype <= XI_Motion;
    const bool raw = cookie.evtype >= XI_RawKeyPress && cookie.evtype <= XI_RawMotion;
    if (!device && !raw)
        return false;
    // The device events and the raw ones begin alike, with the time.
    serverMs = std::uint32_t(static_cast<const XIEvent*>(cookie.data)->time);
    return true;
}

} // namespace Plat
