#pragma once

#include "velk/framework/image/Image.h"

#include <functional>
#include <string>
#include <string_view>

namespace Fw {
class ResourceManager;
} // namespace Fw

// The game's own cursors: cursor types 12 to 30 show the images "IMAGE_CUSTOM_<name>" of the
// resources; the names come from the level files ("cursor_id").
constexpr int kFirstGameCursor = 12;
constexpr int kGameCursorCount = 19;

// -1 for an empty name; otherwise the name without an "IMAGE_CUSTOM_" prefix (any case) is one of
// the game's cursor names (any case), which gives 12 + its position, or goes to the framework's
// cursor-name parser.
int GetCursorIdByName(std::string_view name);

// The resource id of the image of cursor type index (12..30), else empty.
std::string GetGameCursorImageId(int index);

// Sets the image of a cursor type (Fw::AppBase::SetCursorImage).
using CursorImageSetter = std::function<void(int index, const Fw::ImagePtr& image)>;

// Types 0 to 3 show the system cursors; each game cursor whose image the resources hold gets it,
// the others keep what they had.
void SetGameCursorImages(const CursorImageSetter& set, Fw::ResourceManager& resources);
