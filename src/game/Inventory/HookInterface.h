#pragma once

#include <string>

namespace Fw {
class Widget;
}

// The click filter of a location: the HUD, its buttons, the belt packs and the back-to-level panel
// ask it first about a pointer event, and leave alone an event that it takes. The location board
// and the belt-pack manager implement it.
class HookInterface {
public:
    virtual ~HookInterface() = default;

    // x, y in screen coordinates; button 0 left, 1 right, 2 middle; sourceKind says which widget
    // asks (3 for the HUD's buttons). True: the location takes the event.
    virtual bool OnMouse(int x, int y, int button, int clicks, int sourceKind) = 0;
    virtual const std::string& GetLocationName() = 0;
    // True while the asking widget must not highlight itself.
    virtual bool IsHoverBlocked(Fw::Widget* asking) = 0;
};
