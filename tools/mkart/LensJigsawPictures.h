#pragma once

#include <string>

// The pieces of the workbench's lens jigsaw and the key slot of the study's drawer lock. Each draws
// its picture and writes it to path; false when it cannot be written.
namespace Mkart {

// One quarter (120 x 116) of the big round lens that lies broken on the workbench, cut along its
// middle lines: column 0 or 1 from the left, row 0 or 1 from the top.
bool DrawLensPiece(const std::string& path, int column, int row);
// The key's shape in the lock's slot before the key is put in: a dark, half-transparent outline.
bool DrawKeySlotOutline(const std::string& path);

} // namespace Mkart
