#pragma once

#include "Pictures.h"

#include <vector>

namespace Mkart {

// The front end's pictures: the menu buttons in three sizes with their hovered, pressed and
// disabled looks, the volume plates and the slider's thumb, the check boxes, the backgrounds and
// frames of the dialogs, the play-mode cards and the credits text.
std::vector<Picture> FrontEndPictures();

} // namespace Mkart
