/*
 * Does nothing on loading and binding, and on Play writes the requested name to the trace stream.
 */
#include "game/GameObjects/BaseAnimaSoundable.h"

#include "velk/core/Debug.h"

void BaseAnimaSoundable::Load(VFS::IOArchive&) { }

void BaseAnimaSoundable::BindAnimations(Tesk::SGxNode*) { }

void BaseAnimaSoundable::Play(const std::string& name)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "BaseAnimaSoundable::Play( " << name << " ): no entries yet\n";
}
