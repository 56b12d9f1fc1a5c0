/*
 * Holds a menu's optional panel and its buttons, and puts them on or takes them off a widget
 * manager together. The menu is the listener of its own buttons and passes their events on to the
 * owner. Set the panel and the buttons before Show, which does nothing while the menu is already
 * shown.
 */
#include "game/FrontEnd/GameMenu.h"

#include "game/FrontEnd/CreateGameButton.h"
#include "game/FrontEnd/MenuPanel.h"
#include "game/InLevel/PSButtonWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

GameMenu::GameMenu(Fw::ButtonListener* owner)
    : mOwner(owner)
{
}

GameMenu::~GameMenu()
{
    // The widgets are owned here but listed by their parent, so they are taken out before the
    // members free them.
    if (mPanel && mPanel->mParent != nullptr)
        mPanel->mParent->RemoveChild(mPanel.get());
    for (const auto& button : mButtons) {
        if (button->mParent != nullptr)
            button->mParent->RemoveChild(button.get());
    }
}

void GameMenu::ButtonPress(int id)
{
    // Without an owner the event is dropped; the other three handlers do the same.
    if (mOwner != nullptr)
        mOwner->ButtonPress(id);
}

void GameMenu::ButtonDepress(int id)
{
    if (mOwner != nullptr)
        mOwner->ButtonDepress(id);
}

void GameMenu::ButtonMouseEnter(int id)
{
    if (mOwner != nullptr)
        mOwner->ButtonMouseEnter(id);
}

void GameMenu::ButtonMouseLeave(int id)
{
    if (mOwner != nullptr)
        mOwner->ButtonMouseLeave(id);
}

void GameMenu::Show(Fw::WidgetManager* manager)
{
    if (mShown)
        return;
    mShown = true;
    // Skips a widget that already has a parent, so it is not added twice.
    if (mPanel && mPanel->mParent == nullptr)
        manager->AddChild(mPanel.get());
    for (const auto& button : mButtons) {
        if (button->mParent == nullptr)
            manager->AddChild(button.get());
    }
}

void GameMenu::Hide(Fw::WidgetManager* /*manager*/)
{
    // Goes by each widget's own parent, which is why the manager is not needed and a second call
    // does no harm.
    if (mPanel && mPanel->mParent != nullptr)
        mPanel->mParent->RemoveChild(mPanel.get());
    for (const auto& button : mButtons) {
        if (button->mParent != nullptr)
            button->mParent->RemoveChild(button.get());
    }
    mShown = false;
}

void GameMenu::CreateButtons(const std::vector<ButtonPlace>& places)
{
    for (const ButtonPlace& place : places) {
        // Appends to the buttons already there, so a second call adds to the menu. For a repeated
        // id GetButton finds the earlier one.
        mButtons.emplace_back(CreateGameButton(
            place.id, place.image, place.overImage, float(place.x), float(place.y), this, "", true, nullptr));
    }
}

void GameMenu::SetPanel(const std::string& imageId, int x, int y)
{
    mPanel = std::make_unique<MenuPanel>(imageId, x, y);
}

PSButtonWidget* GameMenu::GetButton(int id) const
{
    for (const auto& button : mButtons) {
        if (button->mId == id)
            return button.get();
    }
    return nullptr;
}
