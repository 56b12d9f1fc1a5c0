#pragma once

#include <string>

class HookInterface;
class PSButtonWidget;

namespace Fw {
class ButtonListener;
}

// The front end's factory of image buttons. plain: a PSButtonWidget with the normal and the over
// image; otherwise a recharging CFillingButton named name whose second image is its fill overlay
// (fill direction 3, growing upwards, for id 3; else 0). The button is sized to the normal image
// and centred on (x, y) taken toward zero; its over image fades in at 0.5 and out at 0.1 per tick;
// particles names its particle definition (empty: none). Images, definitions and sounds that are
// not loaded are left out. The caller owns the button.
PSButtonWidget* CreateGameButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener, const std::string& particles, bool plain, HookInterface* hook,
    const std::string& name = std::string());
