#pragma once

#include "velk/_tesk/scene/SGxNode.h"

#include <string>

// The root node of the scene file at path, read through the file system with the application's
// resources resolving the file's resource ids; null when the file does not open or holds no scene.
Tesk::SGxNodePtr LoadSceneFile(const std::string& path);
