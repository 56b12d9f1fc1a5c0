#pragma once

#include <atomic>

namespace Tesk {

// The process-wide switches of the scene graph that the developer commands flip: particle
// systems drawn, particle systems updated, scenes cross-faded. All on at start.
extern std::atomic<bool> gPSysDraw;
extern std::atomic<bool> gPSysUpdate;
extern std::atomic<bool> gSceneCrossfade;

} // namespace Tesk
