/*
 * Checks which rectangle the main window gets from its spec and the screen's rectangle, with one
 * fixed spec run through a table of screens and modes.
 */
#include "platform/sdl/MainWindowRect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Plat::WinRect;

// Full screen takes the screen's position as well as its size, so a second screen at x = 1920
// gives a window at 1920, not at 0. With the screen unknown, the spec's 1024 x 768 is kept but its
// position (40, 30) gives way to (0, 0). Windowed, the screen changes nothing.
TEST(MainWindowRectTest, AFullScreenWindowCoversTheScreenAndAWindowedOneKeepsItsSpec)
{
    struct Case {
        std::string what;
        bool fullScreen;
        // nullopt stands for a screen whose rectangle is not known.
        std::optional<WinRect> screen;
        WinRect made;
    };
    // The window asked for: 1024 x 768 at (40, 30).
    const Case cases[] = {
        { "full screen on a larger screen", true, WinRect { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 } },
        { "full screen on a smaller screen", true, WinRect { 0, 0, 800, 600 }, { 0, 0, 800, 600 } },
        { "full screen on a screen right of another", true, WinRect { 1920, 0, 1280, 1024 },
            { 1920, 0, 1280, 1024 } },
        { "full screen, the screen unknown", true, std::nullopt, { 0, 0, 1024, 768 } },
        { "windowed", false, WinRect { 0, 0, 1920, 1080 }, { 40, 30, 1024, 768 } },
        { "windowed, the screen unknown", false, std::nullopt, { 40, 30, 1024, 768 } },
    };
    for (const Case& c : cases) {
        Plat::WindowSpec spec;
        spec.fullScreen = c.fullScreen;
        spec.x = 40;
        spec.y = 30;
        spec.width = 1024;
        spec.height = 768;
        const WinRect made = Plat::MainWindowRect(spec, c.screen);
        EXPECT_EQ(made, c.made) << c.what << ": " << made.x << "," << made.y << " " << made.width << "x"
                                << made.height;
    }
}

} // namespace
