#include "game/GAME/LocationBoard.h"

#include "velk/core/Debug.h"

void LocationBoard::PlayAwardMusic(const std::string& path)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "LocationBoard::PlayAwardMusic( " << path << " ): no music yet\n";
}
