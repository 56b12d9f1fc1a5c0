#include "platform/HeldClipboard.h"

#include <SDL.h>

#include <atomic>
#include <thread>

namespace Plat {

namespace {

// How often the requests of pasting programs are answered while work runs.
constexpr Uint32 kServeMs = 20;

} // namespace

void HoldClipboardWhile(const std::string& text, const std::function<void()>& work)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        work();
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        work();
        return;
    }
    std::atomic<bool> done { false };
    std::thread worker([&] {
        work();
        done = true;
    });
    // The desktop's requests arrive as events of the video subsystem, which are handled on the
    // thread that started it.
    while (!done) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Delay(kServeMs);
    }
    worker.join();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace Plat
