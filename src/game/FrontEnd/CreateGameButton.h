#pragma once

#include <string>

class HookInterface;
class PSButtonWidget;

namespace Fw {
class ButtonListener;
class ButtonWidget;
} // namespace Fw

// The factories of the image buttons of the front end and the HUD. Images, particle definitions
// and sounds that are not loaded are left out; the caller owns the button.

// plain: a PSButtonWidget with the over image; otherwise a recharging CFillingButton named label
// whose over image is its fill overlay (fill direction 3, growing upwards, for id 3; else 0). With
// a normal image the button gets it and its size, centred on (x, y) taken toward zero. Its over
// image fades in at 0.5 and out at 0.1 per tick; particles names its particle definition (empty:
// none); hook (may be null) is asked first about every release.
PSButtonWidget* CreateLabelledGameButton(int id, const std::string& label, const std::string& image,
    const std::string& overImage, float x, float y, Fw::ButtonListener* listener,
    const std::string& particles, bool plain, HookInterface* hook);

// CreateLabelledGameButton with an empty label.
PSButtonWidget* CreateGameButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener, const std::string& particles, bool plain, HookInterface* hook);

// A plain framework button with the normal and the over image, its size that of the normal image,
// centred on (x, y), its over image fading in at 0.5 and out at 0.1 per tick.
Fw::ButtonWidget* CreateImageButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener);
