#include "game/InLevel/Game_Board.h"

#include "game/InLevel/Gui_Board.h"
#include "velk/core/Debug.h"

void Game_Board::SaveGameState(int flag)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Game_Board::SaveGameState( " << flag << " ): no location state yet\n";
}

void Game_Board::DisableHudButtons(bool disable)
{
    if (mHud && !mHud->IsPaused())
        mHud->DisableButtons(disable);
}
