#pragma once

#include <string>

namespace Fw {
class Widget;
}

// What the HUD, the belt packs, the back-to-level panel, the levels and the container popups ask
// the location before they act on the pointer. The belt-pack manager implements it too: it takes
// what concerns the packs and passes the rest on to the location.
class HookInterface {
public:
    // Where a click comes from: the HUD's press, a level's press, HUD buttons, the belt packs, a
    // container popup's press, the back-to-level panel.
    enum Source : int {
        kHud = 1,
        kLevel = 2,
        kHudButtons = 3,
        kBeltPacks = 4,
        kContainer = 5,
        kBackPanel = 6
    };

    virtual ~HookInterface() = default;

    // x, y: screen pixels; button 0 left, 1 right. True when the location takes the click, so that
    // the asking widget ignores it.
    virtual bool MouseHook(int x, int y, int button, int clicks, int source) = 0;
    virtual std::string GetLocationName() const = 0;
    // True when hovering the widget must show nothing now.
    virtual bool IsHoverBlocked(const Fw::Widget* widget) const = 0;
    // True while the location shows a popup level.
    virtual bool HasOpenPopupLevel() const { return false; }

protected:
    bool mLastHookAnswer = false;
};
