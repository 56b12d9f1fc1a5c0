#pragma once

#include "velk/framework/widgets/Widget.h"

// The in-level HUD (menu, hint and diary buttons). For now only what the application calls of it:
// pausing and disabling its buttons.
class Gui_Board : public Fw::Widget {
public:
    // Opens the pause state (the in-game menu), which tells the dialogs (GameEvent_OnPause).
    virtual void Pause();
    bool IsPaused() const { return mPaused; }
    // Disables (true) or enables (false) the HUD's buttons.
    virtual void DisableButtons(bool disable);
    bool AreButtonsDisabled() const { return mButtonsDisabled; }

private:
    bool mPaused = false;
    bool mButtonsDisabled = false;
};
