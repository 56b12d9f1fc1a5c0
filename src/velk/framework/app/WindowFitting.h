#pragma once

#include "platform/WindowSystem.h"
#include "velk/core/Geometry.h"

namespace Fw {

// Where a normal window goes in the desktop's work area.
struct WindowPlace {
    TPoint<int> position; // the centred place, remembered as the window position
    TPoint<int> window; // the same kept 4 pixels inside the work area
    bool maximiseForced = false; // the work area is too small for the logical screen
};

// outerWidth × outerHeight: the window with its frame; logicalWidth × logicalHeight: the client.
WindowPlace PlaceWindow(
    const Plat::WinRect& work, int outerWidth, int outerHeight, int logicalWidth, int logicalHeight);

// The picture's rectangle in a client area of clientWidth × clientHeight: the whole area, or with
// aspect correction the largest centred part with the logical screen's aspect ratio.
TRect<int> FitPicture(int clientWidth, int clientHeight, int logicalWidth, int logicalHeight, bool aspect);

} // namespace Fw
