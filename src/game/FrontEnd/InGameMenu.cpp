/*
 * Builds the pause menu and routes its button events, on top of the shared logic that swaps a
 * menu's own buttons for a sub-menu's. Events arrive in ButtonDepress: two of them hide the menu
 * and put up a confirmation, two switch the options menu on and off, and the rest reach the owner
 * through the base class. Show must come first, because it records the manager that ButtonDepress
 * later adds to and removes from. The open confirmations are plain pointers owned by the menu,
 * while the options menu is held by reference count.
 */
#include "game/FrontEnd/InGameMenu.h"

#include "game/FrontEnd/FrontEndParts.h"
#include "game/FrontEnd/MenuPanel.h"
#include "game/FrontEnd/OptionsMenu.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/PSButtonWidget.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace {

// A missing property set counts as false, so the Restart button is then offered.
bool RuvoHud()
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && props->Get<bool>("Ruvo", false);
}

void LabelMenuButton(PSButtonWidget& button, const char* label, const char* pressed, const char* font)
{
    // One colour serves the resting and the hovered caption, so a hover shows only in the button's
    // picture.
    const Tesk::Color color = FrontColor("GUI_FontColor");
    button.SetFont(FrontFont(font));
    button.SetColor(Fw::ButtonWidget::ColorCaption, color);
    button.SetColor(Fw::ButtonWidget::ColorCaptionHover, color);
    button.mDownImage = FrontImage(pressed);
    button.mLabelAlign = 0;
    button.mLabel = FrontText(label);
}

// DropConfirmations runs inside a button event, possibly one sent by the dialog itself. An
// immediate delete could free an object whose method is still on the stack, so the application
// deletes it later; without an application it goes at once.
void LeaveAndDelete(Fw::Widget* dialog)
{
    if (dialog == nullptr)
        return;
    if (dialog->mParent != nullptr)
        dialog->mParent->RemoveChild(dialog);
    if (Fw::AppBase* app = Fw::AppBase::Instance())
        app->DeferDeleteWidget(dialog);
    else
        delete dialog;
}

} // namespace

void GameMenuWithSubMenus::Hide(Fw::WidgetManager* manager)
{
    // The call is virtual, so a sub-menu that has sub-menus of its own closes those too.
    for (GameMenu* menu : mSubMenus) {
        if (menu->IsShown())
            menu->Hide(manager);
    }
    GameMenu::Hide(manager);
}

// Takes the menu's widgets off one by one instead of calling Hide, which leaves mShown as it was:
// the menu still counts as shown while the sub-menu stands in for it.
void GameMenuWithSubMenus::ShowSubMenu(GameMenu* subMenu, Fw::WidgetManager* manager)
{
    subMenu->Show(manager);
    for (GameMenu* menu : mSubMenus) {
        if (menu != subMenu && menu->IsShown())
            menu->Hide(manager);
    }
    if (mPanel && mPanel->mParent != nullptr)
        mPanel->mParent->RemoveChild(mPanel.get());
    for (const auto& button : mButtons) {
        if (button->mParent != nullptr)
            button->mParent->RemoveChild(button.get());
    }
}

// The panel goes in before the buttons so that it lies under them. The tests for a null parent
// keep a widget from being added twice when no sub-menu was open.
void GameMenuWithSubMenus::CloseSubMenus(Fw::WidgetManager* manager)
{
    if (mPanel && mPanel->mParent == nullptr)
        manager->AddChild(mPanel.get());
    for (const auto& button : mButtons) {
        if (button->mParent == nullptr)
            manager->AddChild(button.get());
    }
    for (GameMenu* menu : mSubMenus) {
        if (menu->IsShown())
            menu->Hide(manager);
    }
}

InGameMenu::InGameMenu(Fw::ButtonListener* owner, Gui_Board* hud)
    : GameMenuWithSubMenus(owner)
    , mHud(hud)
{
    // The order counts: the captions below are given by position in mButtons, so Restart, which
    // may be absent, has to come last.
    std::vector<ButtonPlace> places = { { kContinue, "IMAGE_BUTTON_BIG", "IMAGE_BUTTON_BIG_HOVER", 512, 336 },
        { kOptions, "IMAGE_BUTTON_MIDLE", "IMAGE_BUTTON_MIDLE_HOVER", 512, 434 },
        { kMainMenu, "IMAGE_BUTTON_MIDLE", "IMAGE_BUTTON_MIDLE_HOVER", 512, 394 } };
    if (!RuvoHud())
        places.push_back({ kRestart, "IMAGE_BUTTON_MIDLE", "IMAGE_BUTTON_MIDLE_HOVER", 512, 474 });
    CreateButtons(places);
    // The board round the buttons, Restart location included where there is one.
    SetPanel("IMAGE_MENU_PANEL_GAME_MENU", 512, 396);
    LabelMenuButton(*mButtons[0], "BUTTON_CONTINUE_GAME", "IMAGE_BUTTON_BIG_ON", "FONT_MENU_BUTTON_BIG");
    LabelMenuButton(*mButtons[1], "BUTTON_OPTIONS", "IMAGE_BUTTON_MIDLE_ON", "FONT_MENU_BUTTON");
    LabelMenuButton(*mButtons[2], "BUTTON_MAIN_MENU", "IMAGE_BUTTON_MIDLE_ON", "FONT_MENU_BUTTON");
    if (mButtons.size() > 3)
        LabelMenuButton(*mButtons[3], "BUTTON_RESTART_LOCATION", "IMAGE_BUTTON_MIDLE_ON", "FONT_MENU_BUTTON");
    // With the menu as its listener, the options menu's Back button arrives in ButtonDepress as
    // kOptionsBack. mOptions keeps the object alive for the plain pointer in mSubMenus.
    mOptions = new OptionsMenu(this);
    mSubMenus.push_back(mOptions.get());
}

InGameMenu::~InGameMenu()
{
    // Here the confirmations are deleted at once, not deferred. The casts give both pointers one
    // type for the list, and deleting a null one does nothing.
    for (Fw::Widget* dialog :
        { static_cast<Fw::Widget*>(mExitDialog), static_cast<Fw::Widget*>(mRestartDialog) }) {
        if (dialog != nullptr && dialog->mParent != nullptr)
            dialog->mParent->RemoveChild(dialog);
        delete dialog;
    }
}

void InGameMenu::Show(Fw::WidgetManager* manager)
{
    mManager = manager;
    GameMenu::Show(manager);
}

// Does nothing without a HUD or while the HUD has no board.
void InGameMenu::HoldCursor(bool hold)
{
    if (Game_Board* board = mHud != nullptr ? mHud->GetGameBoard() : nullptr)
        board->mCursorHeld = hold;
}

void InGameMenu::DropConfirmations()
{
    LeaveAndDelete(mExitDialog);
    LeaveAndDelete(mRestartDialog);
    mExitDialog = nullptr;
    mRestartDialog = nullptr;
}

// Cases that return are settled here; cases that break go on to the owner. kContinue (8) takes the
// default branch and is passed on untouched, while kOptions (13) never reaches the owner.
void InGameMenu::ButtonDepress(int id)
{
    switch (id) {
    case kMainMenu:
        Hide(mManager);
        mExitDialog = new ExitMainMenuDialog(this);
        if (mManager != nullptr)
            mManager->AddChild(mExitDialog);
        return;
    case kRestart:
        Hide(mManager);
        mRestartDialog = new RestartLocation_Dialog(this);
        if (mManager != nullptr)
            mManager->AddChild(mRestartDialog);
        return;
    case kOptions:
        HoldCursor(true);
        if (mManager != nullptr)
            ShowSubMenu(mOptions.get(), mManager);
        return;
    case kOptionsBack:
        HoldCursor(false);
        if (mManager != nullptr)
            CloseSubMenus(mManager);
        return;
    case kCancel:
    case kQuitConfirmed:
    case kRestartConfirmed:
        // Dropped before the answer is passed on, so IsConfirmationOpen is already false when the
        // owner hears it.
        DropConfirmations();
        break;
    default:
        break;
    }
    GameMenu::ButtonDepress(id);
}
