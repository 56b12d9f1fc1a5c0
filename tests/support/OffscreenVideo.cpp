/*
 * Picks SDL's offscreen video driver unless the environment already names one, then loads OpenGL.
 */
#include "support/OffscreenVideo.h"

#include <SDL.h>

#include <cstdlib>

namespace TestSupport {

void OffscreenVideo::SetUp()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
}

} // namespace TestSupport
