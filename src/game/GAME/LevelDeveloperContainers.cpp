#include "game/GAME/Level_Board.h"
#include "velk/core/Debug.h"

void Level_Board::ShowAllContainers(bool show)
{
    // The level keeps no container widgets of its own yet: their popups open one at a time.
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Level_Board::ShowAllContainers( " << GetName() << ", " << show
                            << " ): no container widgets\n";
}
