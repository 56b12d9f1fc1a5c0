#include "game/PhotoAlbum/PhotoSettings.h"

#include "velk/core/Debug.h"

void PhotoSettings::DeletePhotoFiles()
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "PhotoSettings::DeletePhotoFiles: no photos are kept yet\n";
}
