#pragma once

#include "game/FrontEnd/GameMenu.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

class ExitMainMenuDialog;
class Gui_Board;
class OptionsMenu;
class RestartLocation_Dialog;

// A menu that shows at most one of its sub-menus in place of its own buttons.
class GameMenuWithSubMenus : public GameMenu {
public:
    using GameMenu::GameMenu;

    // Hides every shown sub-menu, then the menu.
    void Hide(Fw::WidgetManager* manager) override;
    // Shows subMenu, hides the other sub-menus and takes the menu's own buttons off the manager.
    virtual void ShowSubMenu(GameMenu* subMenu, Fw::WidgetManager* manager);
    // Puts the menu's own buttons back and hides every shown sub-menu.
    virtual void CloseSubMenus(Fw::WidgetManager* manager);

protected:
    std::vector<GameMenu*> mSubMenus; // not owned
};

// The pause menu of a running location: Continue, Options (the options menu as its sub-menu), Main
// menu and, unless the application property "Ruvo" is set, Restart location. Main menu and Restart
// ask first (ExitMainMenuDialog, RestartLocation_Dialog); the answers, Continue and the options'
// other buttons go on to the HUD. Built with the HUD, on the location loading thread; used on the
// main thread.
class InGameMenu : public GameMenuWithSubMenus {
public:
    // Button ids.
    enum : int {
        kCancel = 1,
        kQuitConfirmed = 6,
        kMainMenu = 7,
        kContinue = 8,
        kRestart = 9,
        kRestartConfirmed = 10,
        kOptions = 13,
        kOptionsBack = 23,
    };

    // owner (the HUD's listener, not owned) hears what the menu passes on; hud (may be null) is the
    // HUD whose board holds the cursor while the options show.
    InGameMenu(Fw::ButtonListener* owner, Gui_Board* hud);
    ~InGameMenu() override;

    void Show(Fw::WidgetManager* manager) override;
    void ButtonDepress(int id) override;

    // One of the two confirmations is open.
    bool IsConfirmationOpen() const { return mExitDialog != nullptr || mRestartDialog != nullptr; }
    Fw::ButtonListener* GetListener() const { return mOwner; }
    OptionsMenu* GetOptions() const { return mOptions.get(); }
    ExitMainMenuDialog* GetExitDialog() const { return mExitDialog; }
    RestartLocation_Dialog* GetRestartDialog() const { return mRestartDialog; }

private:
    // The board's flag that keeps its own cursor choice off while the options show.
    void HoldCursor(bool hold);
    // Hands both confirmations to the deferred deletion and forgets them.
    void DropConfirmations();

    boost::intrusive_ptr<OptionsMenu> mOptions;
    ExitMainMenuDialog* mExitDialog = nullptr;
    RestartLocation_Dialog* mRestartDialog = nullptr;
    Gui_Board* mHud;
    Fw::WidgetManager* mManager = nullptr; // the one the menu shows in
};
