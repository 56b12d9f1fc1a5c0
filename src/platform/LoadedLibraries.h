#pragma once

namespace Plat {

// Keeps every shared library loaded now in memory until the process ends, whatever unloads it
// later. The video system loads the GL driver with the first GL window and unloads it when it shuts
// down; the driver keeps memory it never frees, which a leak checker at exit would report as lost
// from a library it can no longer name. Kept loaded, the driver still holds that memory, and a leak
// of our own is still reported.
void KeepLoadedLibrariesUntilExit();

} // namespace Plat
