#pragma once

#include "velk/framework/widgets/Widget.h"

class Gui_Board;
class Level_Cursor;

// The in-level screen of the loaded location. For now only what the application calls of it.
class Game_Board : public Fw::Widget {
public:
    // 0 while the player stays, 1 when the board goes back to the main menu.
    int mExitRequest = 0;
    // The HUD; may be null.
    Gui_Board* mHud = nullptr;
    // The pointer position the board last saw, in screen pixels.
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    // The cursor that carries the location's hand; null until the location is built.
    Level_Cursor* mCursor = nullptr;

    // Writes the running location into the current profile (flag: 1 from the application, 0 from
    // the level code); for now only logged.
    virtual void SaveGameState(int flag);
    // Unless the HUD is paused, disables (true) or re-enables (false) its buttons.
    void DisableHudButtons(bool disable);
};
