#pragma once

#include "Pictures.h"

#include <vector>

namespace Mkart {

// Appends the pictures of the task page that the HUD with the diary opens: the sheet of paper the
// tasks are written on, and the HUD's task-list button.
void AppendTaskPagePictures(std::vector<Picture>& pictures);

} // namespace Mkart
