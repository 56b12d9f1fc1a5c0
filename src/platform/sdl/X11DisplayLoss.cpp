#include "platform/sdl/X11DisplayLoss.h"

#include "platform/Process.h"
#include "platform/WindowSystem.h"

// After the platform's own headers: Xlib defines macros (None, Bool) that those use as names.
#include <X11/Xlib.h>

#include <atomic>
#include <string>

namespace Plat {
namespace {

std::atomic<DisplayLostHandler> gDisplayLostHandler { nullptr };
std::atomic<bool> gDisplayLost { false };

// Xlib's handler of a broken connection. It must not return: Xlib would end the process with
// exit() then. The handler runs once; should it break a connection again, the process just ends.
extern "C" int OnDisplayIoError(::Display* display)
{
    if (!gDisplayLost.exchange(true))
        if (DisplayLostHandler handler = gDisplayLostHandler.load())
            // The display's name is kept in the connection's record: reading it sends nothing.
            handler("the connection to the X server " + std::string(DisplayString(display)) + " broke");
    QuickExit(kExitDisplayLost);
}

} // namespace

void WatchX11Display()
{
    XSetIOErrorHandler(OnDisplayIoError);
}

void SetDisplayLostHandler(DisplayLostHandler handler)
{
    gDisplayLostHandler.store(handler);
}

} // namespace Plat
