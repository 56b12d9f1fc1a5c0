/*
 * Picks the main window's rectangle: the spec's for a windowed game, else the screen's if known.
 */
#include "platform/sdl/MainWindowRect.h"

namespace Plat {

WinRect MainWindowRect(const WindowSpec& spec, const std::optional<WinRect>& screen)
{
    if (!spec.fullScreen)
        return { spec.x, spec.y, spec.width, spec.height };
    if (screen)
        return *screen;
    return { 0, 0, spec.width, spec.height };
}

} // namespace Plat
