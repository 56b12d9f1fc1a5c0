#pragma once

#include "platform/WindowSystem.h"

#include <array>
#include <string>
#include <string_view>

namespace Fw {

// Cursor types: 0 pointer, 1 hand, 2 dragging, 3 text, 4 circle-slash, 5 size-all, 6 size NE-SW,
// 7 size N-S, 8 size NW-SE, 9 size W-E, 10 wait, 11 none, 12 custom, 12 + n custom n; up to 31.
inline constexpr int kCursorTypes = 32;
inline constexpr int kCursorCustom = 12;

// The type named by the text ("POINTER" ... "CUSTOM<n>", any case) or written as a number; -1 for
// an empty text or a name not in the table.
int ParseCursorType(std::string_view text);

// What a cursor type shows without a custom image: a system cursor, or, when the program carries a
// cursor picture of its own for the type, that picture.
struct CursorEntry {
    Plat::CursorShape shape = Plat::CursorShape::None;
    Plat::CursorPicture picture = Plat::kNoCursorPicture;
};

// The system cursor of every type, plus the arrow at index 32. Types from 11 on show none.
using CursorTable = std::array<CursorEntry, kCursorTypes + 1>;
CursorTable MakeCursorTable();

// The program's own cursor pictures: the picture "<folder><130 + type>.png" (searched in main.pak
// first), where there is one, becomes the cursor of that type (0..31). A picture points with its
// middle, as the game's custom cursor images do. A picture whose pack is damaged is reported as
// that pack's damage.
inline constexpr int kFirstCursorResource = 130;
void LoadProgramCursors(CursorTable& table, const std::string& folder);

} // namespace Fw
