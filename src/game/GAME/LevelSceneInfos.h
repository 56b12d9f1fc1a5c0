#pragma once

#include "velk/_tesk/scene/SGxNode.h"

#include <string>

namespace Fw {
struct XMLElement;
}

namespace VFS {
class ResMap;
}

// A particle system of a level or of one of its objects (PSystem element).
struct PSystemInfo {
    // id, name, parent, path; rect (up to four integers); z when it parses; switchable when the
    // attribute is present, whatever its value. Names are read as written.
    void ReadAttributes(const Fw::XMLElement& element);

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
};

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
