#pragma once

#include "velk/_tesk/particles/PSystemResourceSource.h"

#include <memory>
#include <string>

// A particle placement of a level (PSystem element): which definition it shows (by resource id, or
// by the path of its file without ".xml"), where (name, parent, rect, z), whether the level may
// switch it, and the definition once loaded. The game reads the element (ReadPSystemAttributes).
struct PSystemInfo {
    std::string id;
    std::string name;
    std::string parent;
    std::string path;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float z = 10.0f;
    bool switchable = false;
    std::shared_ptr<Tesk::particle_system_definition> definition;

    // Loads the definition unless it is there: the resource manager's definition of id (shared,
    // not owned), else the file path + ".xml", found through the file system or else relative to
    // baseFolder. A file that cannot be opened, is no XML, or has no "ParticleSystem" with
    // "Params" is written to the log and gives no definition, as does a definition whose emitter
    // shape cannot be made (also shown in the debug report box). True when a definition is held.
    bool LoadDefinition(const std::string& baseFolder);
};
