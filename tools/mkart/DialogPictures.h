#pragma once

#include "Pictures.h"

#include <vector>

namespace Mkart {

// The pictures of the dialogs: the two speakers of the ferryman's exchange at the yard (head and
// shoulders, lit from the upper left), the dark background laid behind a dialog and the mask that
// opens a lit patch in it around the speakers.
std::vector<Picture> DialogPictures();

} // namespace Mkart
