#pragma once

#include <string>

namespace Fw {
struct XMLElement;
}

// Where an anima of a level goes: read from an Anima element of gameobjects.xml. The scene
// building of the level turns it into a node.
struct AnimaInfo {
    // name, path, parent and pos (up to two floats); the path is looked up in levelDir.
    void ReadAttributes(const Fw::XMLElement& element, const std::string& levelDir);

    std::string name;
    std::string path;
    std::string directory; // the level's folder
    std::string parent;
    float x = 0.0f;
    float y = 0.0f;
};

// A GameAnima of an object or of a level, described by an Anima.Container element.
struct GameAnimaInfo {
    explicit GameAnimaInfo(const Fw::XMLElement& element);

    std::string id;
    std::string path;
    std::string obj;
    bool activate = false;
    bool dont_save = false;
    float play_rate = 1.0f;
    bool auto_play = false;
    bool auto_drop = false;
};
