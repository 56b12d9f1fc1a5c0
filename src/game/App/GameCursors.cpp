/*
 * Turns cursor names from level files into cursor type numbers, and those numbers into image ids,
 * from one name table. The position in kCursorNames ties the two directions together, so
 * reordering it changes both. SetGameCursorImages walks the same range and hands each image found
 * to the caller's setter.
 */
#include "game/App/GameCursors.h"

#include "velk/core/TextUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"

#include <array>

namespace {

constexpr std::string_view kImagePrefix = "IMAGE_CUSTOM_";

// In cursor-type order from kFirstGameCursor.
constexpr std::array<std::string_view, kGameCursorCount> kCursorNames = { "FREE", "JUMP", "PUZZLE", "QUEST",
    "CHARACTER", "CONTAINER", "JUMP_ISPY", "JUMP_UP", "JUMP_RIGHT_UP", "JUMP_RIGHT", "JUMP_RIGHT_DOWN",
    "JUMP_DOWN", "JUMP_LEFT_DOWN", "JUMP_LEFT", "JUMP_LEFT_UP", "PEN", "GLOWE", "DIARY_OBJ_OVER", "AIM" };

} // namespace

int GetCursorIdByName(std::string_view name)
{
    if (name.empty())
        return -1;
    std::string_view bare = name;
    // "image_custom_jump" loses its 13-character prefix; "jump" matches position 1 and gives 12 +
    // 1 = 13.
    if (bare.size() >= kImagePrefix.size() && EqualNoCase(bare.substr(0, kImagePrefix.size()), kImagePrefix))
        bare.remove_prefix(kImagePrefix.size());
    for (std::size_t i = 0; i < kCursorNames.size(); ++i) {
        if (EqualNoCase(bare, kCursorNames[i]))
            return kFirstGameCursor + int(i);
    }
    // The parser gets the whole name, prefix included, not the shortened one.
    return Fw::AppBase::ParseCursorType(name);
}

std::string GetGameCursorImageId(int index)
{
    if (index < kFirstGameCursor || index >= kFirstGameCursor + kGameCursorCount)
        return {};
    return std::string(kImagePrefix) + std::string(kCursorNames[std::size_t(index - kFirstGameCursor)]);
}

void SetGameCursorImages(const CursorImageSetter& set, Fw::ResourceManager& resources)
{
    for (int index = 0; index < 4; ++index)
        set(index, nullptr);
    for (int index = kFirstGameCursor; index < kFirstGameCursor + kGameCursorCount; ++index) {
        // Null is what types 0 to 3 are given, so a missing image is skipped, not passed on.
        if (Fw::ImagePtr image = resources.GetImage(GetGameCursorImageId(index)))
            set(index, image);
    }
}
