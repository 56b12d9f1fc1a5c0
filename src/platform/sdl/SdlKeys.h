#pragma once

#include <SDL.h>

namespace Plat {

// The virtual-key code of an SDL key; 0 for keys the framework has no code for.
int SdlKeyToVk(SDL_Keycode key);

} // namespace Plat
