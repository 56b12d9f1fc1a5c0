#include "platform/sdl/X11EventTime.h"

// SDL's window-manager record includes Xlib, whose macros (None, Bool) other sources use as names.
#include <SDL_syswm.h>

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

} // namespace Plat
