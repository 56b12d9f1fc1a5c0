#pragma once

#include <string_view>

// The cursor index of a cursor name: -1 for an empty name; an "IMAGE_CUSTOM_" prefix (any case) is
// dropped and the rest matched (any case) with the game's named cursors FREE (12) ... AIM (30).
// Other names name no cursor of the game (-1).
int GetCursorIdByName(std::string_view name);
