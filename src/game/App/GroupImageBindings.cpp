/*
 * Fills and empties the global image slots from one table of resource ids and slot addresses, so
 * binding and clearing cover the same set. Lookups that throw are turned into a false result for
 * the caller. The loading screen check uses the same lookup but stores nothing.
 */
#include "game/App/GroupImageBindings.h"

#include "velk/framework/resources/ResourceManager.h"

std::atomic<Fw::Image*> gImageMenuCircleBig { nullptr };
std::atomic<Fw::Image*> gImageMenuCircleSmall { nullptr };
std::atomic<Fw::Image*> gImageMenuFound { nullptr };
std::atomic<Fw::Image*> gImageProfileFrameBig { nullptr };
std::atomic<Fw::Image*> gImageProfileFrameSmall { nullptr };
std::atomic<Fw::Image*> gImageTextCredits { nullptr };

namespace {

const std::pair<const char*, std::atomic<Fw::Image*>*> kSlots[] = {
    { "IMAGE_MENU_CIRCLE_BIG", &gImageMenuCircleBig },
    { "IMAGE_MENU_CIRCLE_SMALL", &gImageMenuCircleSmall },
    { "IMAGE_MENU_FOUND", &gImageMenuFound },
    { "IMAGE_PROFILE_FRAME_BIG", &gImageProfileFrameBig },
    { "IMAGE_PROFILE_FRAME_SMALL", &gImageProfileFrameSmall },
    { "IMAGE_TEXT_CREDITS", &gImageTextCredits },
};

} // namespace

bool ExtractMenuImages(Fw::ResourceManager& manager)
{
    try {
        // Only the raw pointer is kept; the counted reference ends with the statement, so the
        // manager must go on holding the image.
        for (const auto& [id, slot] : kSlots)
            slot->store(manager.GetImageOrThrow(id).get());
    } catch (const Fw::ResourceManagerException&) {
        return false;
    }
    return true;
}

void ClearMenuImages()
{
    for (const auto& [id, slot] : kSlots)
        slot->store(nullptr);
}

bool ExtractLoadingScreenImages(Fw::ResourceManager& manager)
{
    try {
        // The returned images are dropped: the call matters for its exception alone.
        for (const char* id : { "IMAGE_SCREEN_LOADING_PROGRESS", "IMAGE_SCREEN_LOADING_PROGRESS_BACK" })
            manager.GetImageOrThrow(id);
    } catch (const Fw::ResourceManagerException&) {
        return false;
    }
    return true;
}
