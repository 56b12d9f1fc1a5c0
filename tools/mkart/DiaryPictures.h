#pragma once

#include "Pictures.h"

#include <vector>

namespace Mkart {

// Appends the pictures of the keeper's diary: its leather cover with the bookmark ribbons, the open
// double page, the ink sketches of its pages, the sea chart one of them opens, and the HUD's diary
// button.
void AppendDiaryPictures(std::vector<Picture>& pictures);

} // namespace Mkart
