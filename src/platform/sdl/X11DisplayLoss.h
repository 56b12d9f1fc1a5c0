#pragma once

namespace Plat {

// Watches the connections to the X server for their loss: from then on a broken connection runs
// the display-lost handler (SetDisplayLostHandler) and ends the process, where Xlib would end it
// through exit() and its exit handlers would wait on the dead connection.
void WatchX11Display();

} // namespace Plat
