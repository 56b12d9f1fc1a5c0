#pragma once

#include "velk/_tesk/scene/EngineRandom.h"

// The aquarium's own generator: every fish placement, spawn count, duration and state pick draws
// from it, so that a level's fish swim the same way in every run that follows the same steps. Its
// state is 7 when the program starts and is never reseeded; every level's aquarium steps on from
// where the previous draw left it. The location-loading thread draws from it while it builds the
// fish, the main thread afterwards; each step is one atomic update.
RandomGenerator& AquariumRandom();
