#pragma once

#include "velk/_tesk/particles/PSystemInfo.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <string>

namespace Fw {
struct XMLElement;
}

namespace VFS {
class ResMap;
}

// Reads a PSystem element of a level or of one of its objects into its placement: id, name, parent,
// path; rect (up to four integers); z when it parses; switchable when the attribute is present,
// whatever its value. Names are read as written.
void ReadPSystemAttributes(const Fw::XMLElement& element, PSystemInfo& system);

// A scene-object file placed in a level (SGxObject element); the level builds its node later.
struct SGxObjectInfo {
    // name, path, parent; pos (up to three floats). Names are read as written.
    void ReadAttributes(const Fw::XMLElement& element);

    std::string name;
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::string parent;

    // Loads the scene file folder + path + ".xml" once, placed at pos; true when the node exists.
    // Resources the file names by id come from resources (the application's resource manager).
    // A file that does not open or read is reported and leaves the node null.
    bool Load(const std::string& folder, VFS::ResMap* resources = nullptr);

    Tesk::SGxNodePtr node;
};
