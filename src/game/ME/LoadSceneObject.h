#pragma once

#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <string>

// Reads the scene file at path into node, its resources looked up in resources (may be null),
// unless node is set already. A file that cannot be read leaves node null.
void LoadSceneObject(Tesk::SGxNodePtr& node, const std::string& path, VFS::ResMap* resources);
