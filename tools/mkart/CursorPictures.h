#pragma once

#include "Pictures.h"

#include <vector>

// The game's own pointers, one for every cursor the levels may name ("IMAGE_CUSTOM_<name>"): each
// 48 x 48 with alpha, drawn round the middle of the picture, which is where the pointer points.
// Dark outlines under light fills keep them readable on any scene.
namespace Mkart {

// Appends the cursor pictures (images/cursors/<name>.png) and the program's own cursors
// (main/cursors/<130 + cursor type>.png) to the picture list.
void AppendCursorPictures(std::vector<Picture>& pictures);

} // namespace Mkart
