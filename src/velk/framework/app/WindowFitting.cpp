/*
 * Computes where a window goes in the work area and which part of its client area the picture
 * fills, in integer arithmetic without stored state.
 */
#include "velk/framework/app/WindowFitting.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace Fw {
namespace {

// Work-area margin that a window keeps, and the vertical placement: 384/1024 of the free height
// above the window.
constexpr int kMargin = 4;
constexpr int kTopShare = 384;
constexpr int kShareOf = 1024;

} // namespace

WindowPlace PlaceWindow(
    const Plat::WinRect& work, int outerWidth, int outerHeight, int logicalWidth, int logicalHeight)
{
    WindowPlace place;
    place.maximiseForced = work.width < logicalWidth || work.height < logicalHeight + kMargin;
    const int x = work.x + (work.width - outerWidth) / 2;
    // In a work area 768 high, a window 632 high has 136 free and starts 136 * 384 / 1024 = 51
    // below the top.
    const int y = work.y + (work.height - outerHeight) * kTopShare / kShareOf;
    place.position = { x, y };
    int wx = x;
    int wy = y;
    const int right = work.x + work.width;
    const int bottom = work.y + work.height;
    if (wx + outerWidth >= right - kMargin)
        wx = right - kMargin - outerWidth;
    if (wy + outerHeight >= bottom - kMargin)
        wy = bottom - kMargin - outerHeight;
    // The left and top limits are applied last, so a window larger than the work area keeps its
    // top-left corner inside.
    place.window = { std::max(wx, work.x + kMargin), std::max(wy, work.y + kMargin) };
    return place;
}

TRect<int> FitPicture(int clientWidth, int clientHeight, int logicalWidth, int logicalHeight, bool aspect)
{
    TRect<int> picture { 0, 0, clientWidth, clientHeight };
    const int divisor = std::gcd(logicalWidth, logicalHeight);
    if (!aspect || divisor <= 0)
        return picture;
    const std::int64_t a = logicalWidth / divisor;
    const std::int64_t b = logicalHeight / divisor;
    // The width that suits the client height: 800 x 600 reduces to 4:3, so a 1920 x 1080 client
    // gives 1440, centred at x 240.
    const std::int64_t f = a * clientHeight / b;
    if (clientWidth > f) {
        picture.mX = int((clientWidth - f) / 2);
        picture.mWidth = int(f);
    } else if (clientWidth < f) {
        const std::int64_t g = b * clientWidth / a;
        picture.mY = int((clientHeight - g) / 2);
        picture.mHeight = int(g);
    }
    return picture;
}

} // namespace Fw
