#pragma once

#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/anima/AnimaControl.h"

#include <memory>
#include <string>
#include <vector>

namespace VFS {
class IOArchive;
}

namespace Tesk {

class SGxNode;

// A set of tracks that share one anima control, each with the node path of the parameter it
// drives ("./Door/Position", "./PlayControl"). Shared by everything made from it.
class AnimaContainer {
public:
    struct Entry {
        std::string path;
        AbstractAnimaPtr anima;
    };

    // Binds every track to the parameter its path names below root (a leading "./" or ".\" is
    // skipped; at most 15 links deep). A path that names nothing is skipped, with a log line.
    // Returns the control.
    AnimaControlPtr Bind(SGxNode& root);

    AnimaControlPtr control;
    std::vector<Entry> animas;
    std::string name; // the file the container was read from, for messages
};

} // namespace Tesk

// Reads an anima container: the element `elementName` at the current level, its first child (an
// optional "Resources" child is skipped) with the same name holding "Anima.Control" (the control's
// settings) and "Animas" (one "Anima" element per track: attributes "slot" and "TypeId", then the
// track's range and keys). An empty holder receives a new container. A track of an unknown type or
// with unreadable keys is left out with a log line naming the file, and the others load; the
// result is true when the container was found and every track loaded.
bool ReadAnimaContainerNode(
    VFS::IOArchive& archive, std::shared_ptr<Tesk::AnimaContainer>& holder, const char* elementName);
