#pragma once

#include <atomic>

// The developer display settings that the in-level screen draws, switched by the developer
// commands: tooltips of the objects, the sound-information and music-information modes (each
// command press moves to the next mode).
namespace DeveloperDisplay {

extern std::atomic<bool> gShowTooltips;
extern std::atomic<int> gSoundInfoMode;
extern std::atomic<int> gMusicInfoMode;
// The container widgets of the active level are all shown ("cm:level.openAllContainers").
extern std::atomic<bool> gContainersShown;

} // namespace DeveloperDisplay
