#pragma once

namespace Fw {

// What a button tells its owner, each call with the button's id. Every operation does nothing by
// default, except ButtonPressClicks, which passes the press on without the click count.
class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    virtual void ButtonPressClicks(int id, int clicks);
    virtual void ButtonPress(int) { }
    // The click: the button was released with the mouse still over it.
    virtual void ButtonDepress(int) { }
    // Every tick while the button is held and the mouse is over it.
    virtual void ButtonHeldTick(int) { }
    virtual void ButtonMouseEnter(int) { }
    virtual void ButtonMouseLeave(int) { }
    virtual void ButtonMouseMove(int, int /*x*/, int /*y*/) { }

    // The listener of buttons given none: one shared object that does nothing.
    static ButtonListener& Default();
};

} // namespace Fw
