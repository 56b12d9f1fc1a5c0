#pragma once

#include "velk/_tesk/resources/ResMap.h"

#include <memory>
#include <string>

namespace Tesk {

class particle_system_definition;

// Reads the particle-system definition file `file` (a path for the file system, ".xml" included)
// and builds its record. A non-empty imageId replaces the file's own "ImageId". Images resolve
// through context (its map, then the file's own resource list; relative paths against its folder).
// On failure the result is null and error holds the message:
//   "Particle System file not found: <file>", "Particle System file xml parsing error: <file>",
//   "Particle System load failed : <file>", "Can't create particle system definition: <why>".
std::unique_ptr<particle_system_definition> LoadParticleSystemDefinition(const std::string& file,
    const std::string& imageId, const VFS::ResLoadContext& context, std::string& error);

} // namespace Tesk
