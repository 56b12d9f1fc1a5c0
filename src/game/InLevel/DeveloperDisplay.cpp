/*
 * Holds the developer display switches, all off until something changes them.
 */
#include "game/InLevel/DeveloperDisplay.h"

namespace DeveloperDisplay {

std::atomic<bool> gShowTooltips { false };
std::atomic<int> gSoundInfoMode { 0 };
std::atomic<int> gMusicInfoMode { 0 };
std::atomic<bool> gContainersShown { false };

} // namespace DeveloperDisplay
