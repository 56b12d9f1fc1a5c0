#pragma once

#include <string>

namespace Fw {
class Widget;
}

// The click filter of the in-level screen: widgets that handle the pointer themselves (belt packs,
// HUD buttons, the back-to-level panel) first offer a press or release to the hook, which may take
// it. The location implements it, and so does the belt-pack manager, which passes on what it does
// not take.
class HookInterface {
public:
    // Source kinds the asking widgets name themselves by.
    enum : int { kSourceBeltPack = 4, kSourcePanel = 6 };

    virtual ~HookInterface() = default;

    // x, y in screen pixels; true when the click is taken and the asking widget must ignore it.
    virtual bool OnMouse(int x, int y, int button, int clicks, int sourceKind) = 0;
    virtual const std::string& GetLocationName() = 0;
    // True when no hover highlighting should happen now.
    virtual bool IsHoverBlocked(Fw::Widget* asker) = 0;
    // True while the location shows a popup level.
    virtual bool HasOpenPopupLevel() { return false; }
};
