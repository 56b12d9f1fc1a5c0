#pragma once

#include <string>

// The tiles of the clock's dial puzzle in the clock close-up. Each draws its picture and writes it
// to path; false when it cannot be written.
namespace Mkart {

// One tile (130 x 130, opaque) of the clock's dial cut into three rows and three columns: row and
// column 0 to 2 from the top left. Put together, the tiles show a paper dial with its twelve
// numerals and its hands at ten past ten on a brass plate; each tile has a bevelled edge so that
// the cuts show.
bool DrawClockDialTile(const std::string& path, int row, int column);

} // namespace Mkart
