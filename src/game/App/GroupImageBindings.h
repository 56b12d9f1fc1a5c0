#pragma once

#include <atomic>

namespace Fw {
class Image;
class ResourceManager;
} // namespace Fw

// Images used so often, or by code so far from the resource manager, that the game keeps them in
// global slots. A slot does not own its image: the manager's record keeps it alive while its group
// stays loaded; the game releases the groups that hold these images only when it ends, and empties
// the slots first. The slots are
// written by ExtractMenuImages on the start-up loading thread and read on the main thread once
// that thread has finished; null until bound.
extern std::atomic<Fw::Image*> gImageMenuCircleBig; // "IMAGE_MENU_CIRCLE_BIG": the key object
extern std::atomic<Fw::Image*> gImageMenuCircleSmall; // "IMAGE_MENU_CIRCLE_SMALL": the key object
extern std::atomic<Fw::Image*> gImageMenuFound; // "IMAGE_MENU_FOUND": the key object
extern std::atomic<Fw::Image*> gImageProfileFrameBig; // "IMAGE_PROFILE_FRAME_BIG": the profile dialog
// "IMAGE_PROFILE_FRAME_SMALL": the profile and difficulty dialogs
extern std::atomic<Fw::Image*> gImageProfileFrameSmall;
extern std::atomic<Fw::Image*> gImageTextCredits; // "IMAGE_TEXT_CREDITS": the credits screen

// Binds the six slots in the order above once the group "Game" is loaded. At the first image that
// is not loaded it stops and answers false: the slots bound before keep their images, and the
// manager's error text says which image is missing.
bool ExtractMenuImages(Fw::ResourceManager& manager);

// Empties the six slots: called before their manager goes, so that no slot points at a freed image.
void ClearMenuImages();

// Checks that the loading screen's images ("IMAGE_SCREEN_LOADING_PROGRESS",
// "IMAGE_SCREEN_LOADING_PROGRESS_BACK") are loaded; false, with the manager's error text naming
// the missing one, when one is not.
bool ExtractLoadingScreenImages(Fw::ResourceManager& manager);
