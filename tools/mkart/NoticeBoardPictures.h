#pragma once

#include "Pictures.h"

#include <vector>

// The notice board of the main menu (gui/notice_board.xml): the wooden board with its title strip
// and the dark recess the list of days lies in, and its brass plate buttons at rest, lit under the
// pointer and pressed. The sizes and places match the board's prototype.
namespace Mkart {

std::vector<Picture> NoticeBoardPictures();

} // namespace Mkart
