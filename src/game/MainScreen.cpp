/*
 * Sets the main screen's bounds to 1024 by 768 at the origin.
 */
#include "game/MainScreen.h"

MainScreen::MainScreen()
{
    SetBounds(0, 0, 1024, 768);
}
