#pragma once

#include <string>

namespace Tesk {
class particle_system_definition;
}

namespace VFS {
class ResMap;
}

// What the particle reference loader needs of the game's resource manager: the definitions it
// holds by id, and the map through which definition files resolve their image ids. The resource
// manager is built on top of the particle code, so it reaches the loader through this interface;
// the application installs it while its manager exists.
class PSystemResourceSource {
public:
    virtual ~PSystemResourceSource() = default;
    // The loaded definition of id, or null; it stays owned by the manager.
    virtual Tesk::particle_system_definition* GetParticleSystem(const std::string& id) = 0;
    // The map that resolves resource ids (images) for definition files; may be null.
    virtual VFS::ResMap* GetResMap() = 0;
};

// Installs the game's resource source (null removes it) and returns the previous one. Any thread
// may read it; install it before loading threads start.
PSystemResourceSource* SetPSystemResourceSource(PSystemResourceSource* source);
// The installed source, or null.
PSystemResourceSource* GetPSystemResourceSource();
