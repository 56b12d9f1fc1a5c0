/*
 * Writes one trace message, closing its scope before flushing the log.
 */
#include "game/App/ScreenNotes.h"

#include "velk/core/Debug.h"

void NoteScreen(const std::string& text)
{
    {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << text << '\n';
    }
    Debug::FlushTrace();
}
