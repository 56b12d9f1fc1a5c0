#pragma once

#include <SDL.h>

namespace Plat {

// Gives an X11 window of SDL's a black background, so that the X server paints black at once
// whatever part of it another window uncovers. SDL makes its windows without a background: an
// uncovered part keeps what covered it until the program draws its next frame, and a game that
// waits for a message box draws none, so a closed box stayed on the screen around the next one, as
// if the next box held its text. Windows of other video drivers are left as they are.
void PaintUncoveredPartsBlack(SDL_Window* window);

} // namespace Plat
