#pragma once

#include <string>

namespace Tesk {
class SGxNode;
}

namespace GUICommon {

// Shows (1) or hides (0) the first visibility link found at path below node; true when that changed
// its value. Every particle system below node then loses its live particles, whatever the answer,
// so that effects of a group that was just switched do not linger. False for a null node.
bool ShowSGxGroup(Tesk::SGxNode* node, const std::string& path, bool show);

} // namespace GUICommon

// The first animation control in the node at path below node: rate 0 stops it; any other rate
// becomes its play rate and starts it unless it is playing already. Nothing when the path names no
// node or the node holds no control.
void PlayNodeAnima(Tesk::SGxNode* node, const std::string& path, float rate);
