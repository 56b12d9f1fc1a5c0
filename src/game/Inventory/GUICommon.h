#pragma once

#include "velk/_tesk/scene/SGxNode.h"

#include <string>

namespace GUICommon {

// Shows (visibility 1) or hides (0) the first visibility link at path below node; true when it
// changed. False for a null node or a path without such a link.
bool ShowSGxGroup(Tesk::SGxNode* node, const std::string& path, bool show);

} // namespace GUICommon

// The first animation control at path below node: rate 0 stops it; any other rate becomes its play
// rate and it plays (a playing control only takes the rate). Nothing when either is missing.
void PlayNodeAnima(Tesk::SGxNode* node, const std::string& path, float rate);
