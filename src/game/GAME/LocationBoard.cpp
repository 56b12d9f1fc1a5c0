#include "game/GAME/LocationBoard.h"

#include "velk/core/Debug.h"

void LocationBoard::PlayAwardMusic(const std::string& path)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "LocationBoard::PlayAwardMusic( " << path << " ): no music yet\n";
}

bool LocationBoard::MouseHook(int, int, int, int, int)
{
    return false;
}

void LocationBoard::JumpToLevel(const std::string& levelName, bool open, int, float, float)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "LocationBoard::JumpToLevel( " << levelName << ", " << open
                            << " ): no levels to move between yet\n";
}
