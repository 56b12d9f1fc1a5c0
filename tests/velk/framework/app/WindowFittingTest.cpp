/*
 * Checks the arithmetic that places the window in the desktop's work area and fits the 1024 × 768
 * picture into the client area. Both functions work from the sizes passed in, so each case is a
 * row of numbers.
 */
#include "velk/framework/app/WindowFitting.h"

#include <gtest/gtest.h>

namespace {

using Fw::TPoint;
using Fw::TRect;

TEST(WindowFittingTest, PlacementInTheWorkArea)
{
    const struct {
        const char* name;
        Plat::WinRect work;
        int outerWidth, outerHeight;
        TPoint<int> position, window;
        bool forced;
    } cases[] = {
        // Centred across, 384/1024 of the free height above.
        { "roomy", { 0, 0, 1920, 1080 }, 1032, 798, { 444, 105 }, { 444, 105 }, false },
        { "work area offset", { 100, 40, 1920, 1080 }, 1032, 798, { 544, 145 }, { 544, 145 }, false },
        // Too low for 768 + 4: maximising is forced, the window keeps 4 pixels from the edges.
        { "1024 x 740", { 0, 0, 1024, 740 }, 1032, 798, { -4, -21 }, { 4, 4 }, true },
        { "just wide enough", { 0, 0, 1024, 772 }, 1024, 768, { 0, 1 }, { 4, 4 }, false },
        { "too narrow", { 0, 0, 1000, 900 }, 1032, 798, { -16, 38 }, { 4, 38 }, true },
    };
    for (const auto& c : cases) {
        const Fw::WindowPlace place = Fw::PlaceWindow(c.work, c.outerWidth, c.outerHeight, 1024, 768);
        EXPECT_EQ(place.position, c.position) << c.name;
        EXPECT_EQ(place.window, c.window) << c.name;
        EXPECT_EQ(place.maximiseForced, c.forced) << c.name;
    }
}

TEST(WindowFittingTest, PictureInTheClientArea)
{
    const struct {
        int width, height;
        bool aspect;
        TRect<int> picture;
    } cases[] = {
        { 1280, 800, true, { 107, 0, 1066, 800 } }, // pillar-box: 4 × 800 / 3 = 1066
        { 1024, 1000, true, { 0, 116, 1024, 768 } }, // letter-box: 3 × 1024 / 4 = 768
        { 1600, 1200, true, { 0, 0, 1600, 1200 } }, // same aspect
        { 1280, 800, false, { 0, 0, 1280, 800 } }, // stretched
        { 0, 0, true, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fw::FitPicture(c.width, c.height, 1024, 768, c.aspect), c.picture)
            << c.width << " x " << c.height << " aspect " << c.aspect;
}

} // namespace
