/*
 * Maps a cursor name to its number by a linear, case-blind search through a fixed table, after
 * cutting off an optional prefix.
 */
#include "game/GameCursors.h"

#include <array>
#include <cctype>

namespace {

constexpr int kFirstGameCursor = 12;
// The position in this table is part of the result: id = 12 + index, so JUMP at index 1 is 13.
// Inserting an entry renumbers those behind it.
constexpr std::array<std::string_view, 19> kGameCursors { "FREE", "JUMP", "PUZZLE", "QUEST", "CHARACTER",
    "CONTAINER", "JUMP_ISPY", "JUMP_UP", "JUMP_RIGHT_UP", "JUMP_RIGHT", "JUMP_RIGHT_DOWN", "JUMP_DOWN",
    "JUMP_LEFT_DOWN", "JUMP_LEFT", "JUMP_LEFT_UP", "PEN", "GLOWE", "DIARY_OBJ_OVER", "AIM" };

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper takes unsigned char values or EOF; a negative char passed directly would be
        // undefined.
        if (std::toupper(static_cast<unsigned char>(a[i]))
            != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

int GetCursorIdByName(std::string_view name)
{
    constexpr std::string_view kPrefix = "IMAGE_CUSTOM_";
    if (name.size() >= kPrefix.size() && SameIgnoringCase(name.substr(0, kPrefix.size()), kPrefix)) {
        name.remove_prefix(kPrefix.size());
    }
    for (std::size_t i = 0; i < kGameCursors.size(); ++i) {
        if (SameIgnoringCase(name, kGameCursors[i])) {
            return kFirstGameCursor + static_cast<int>(i);
        }
    }
    return -1;
}
