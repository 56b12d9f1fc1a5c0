#include "game/InLevel/Gui_Board.h"

#include "game/GAME/GameEvents.h"
#include "velk/core/Events.h"

void Gui_Board::Pause()
{
    mPaused = true;
    Tesk::EmitGlobal(GameEvent_OnPause { 0, true });
}

void Gui_Board::DisableButtons(bool disable)
{
    mButtonsDisabled = disable;
}
