/*
 * Defines the switches as atomics, so threads may flip and read them without a data race.
 */
#include "velk/_tesk/scene/SceneSwitches.h"

namespace Tesk {

std::atomic<bool> gPSysDraw { true };
std::atomic<bool> gPSysUpdate { true };
std::atomic<bool> gSceneCrossfade { true };

} // namespace Tesk
