#pragma once

#include "Pictures.h"

#include <vector>

namespace Mkart {

// The main menu's pictures: its back scene (the lighthouse at dusk with a window on the left
// through which the slideshow shows), the signs of its buttons and their glow, the publisher's
// link logo, and the slides (the demo's scenes).
std::vector<Picture> MainMenuPictures();

} // namespace Mkart
