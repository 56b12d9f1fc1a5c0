#include "game/FrontEnd/InGameMenu.h"

InGameMenu::InGameMenu(Fw::ButtonListener* listener)
    : mListener(listener)
{
}

void InGameMenu::Show(Fw::WidgetManager* /*manager*/)
{
    if (mShown)
        return;
    mShown = true;
}

void InGameMenu::Hide(Fw::WidgetManager* /*manager*/)
{
    mShown = false;
}
