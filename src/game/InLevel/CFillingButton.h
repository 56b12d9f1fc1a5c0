#pragma once

#include "velk/framework/widgets/ButtonWidget.h"

#include <string>

class HookInterface;

// A button that recharges before it can be used again: its fill grows with time up to the fill
// time, and only a full button reacts. For now it keeps the fill and its bounds; the recharging,
// its overlay and its sounds come with the in-level buttons.
class CFillingButton : public Fw::ButtonWidget {
public:
    // direction: 0 grows to the right, 1 to the left, 2 downward, 3 upward. overlay and hook may be
    // null (the hook is offered releases once the button takes input).
    CFillingButton(int id, std::string name, Fw::ButtonListener* listener, int direction,
        Fw::ImagePtr overlay, HookInterface* hook);

    float GetFill() const { return mFill; }
    float GetFillTime() const { return mFillTime; }
    // Store the value, nothing else.
    void SetFill(float fill) { mFill = fill; }
    void SetFillTime(float fillTime) { mFillTime = fillTime; }
    void Fill() { mFill = mFillTime; }
    void Empty() { mFill = 0; }
    bool IsFull() const { return mFill == mFillTime; }
    // The name that GameEvent_Button records use.
    const std::string& GetName() const { return mName; }

private:
    [[maybe_unused]] Fw::ImagePtr mOverlay;
    float mFill = 0; // seconds
    float mFillTime = 0; // seconds; the fill at which the button is full
    [[maybe_unused]] int mDirection;
    std::string mName;
};
