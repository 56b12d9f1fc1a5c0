#pragma once

#include "Pictures.h"

#include <vector>

// The pictures of the photo camera and the photo album: the HUD's camera and album buttons and the
// prepared photo of the keeper's portrait.
namespace Mkart {

// Appends the photo pictures to the picture list.
void AppendPhotoPictures(std::vector<Picture>& pictures);

} // namespace Mkart
