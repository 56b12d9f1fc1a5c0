#pragma once

namespace Fw {
class ButtonListener;
class WidgetManager;
} // namespace Fw

// The menu the player opens inside a location: continue, quit to the main menu (with its
// confirmation) and restart the location (with its confirmation). It sends its button ids to its
// listener, the HUD. For now it has no pages of its own: Show and Hide keep only the shown flag, so
// that the HUD's pause around it works. Main thread only.
class InGameMenu {
public:
    // Button ids sent to the listener.
    enum : int { kCancel = 1, kQuitConfirmed = 6, kContinue = 8, kRestartConfirmed = 10 };

    // listener (not owned) receives the ids.
    explicit InGameMenu(Fw::ButtonListener* listener);

    // Does nothing while the shown flag is set, else sets it and shows the menu's buttons.
    void Show(Fw::WidgetManager* manager);
    // Removes the menu's buttons and clears the shown flag.
    void Hide(Fw::WidgetManager* manager);
    // One of the two confirmations (quit, restart) is open.
    bool IsConfirmationOpen() const { return false; }

    Fw::ButtonListener* GetListener() const { return mListener; }

    // Written directly by the HUD: while set, Show does nothing.
    bool mShown = false;

private:
    Fw::ButtonListener* mListener;
};
