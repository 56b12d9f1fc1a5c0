#include "game/Diary/Diary.h"

#include "velk/core/Debug.h"

Diary::Diary(PhotoSettings&) { }

void Diary::SaveState()
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Diary::SaveState: no pages yet\n";
}
