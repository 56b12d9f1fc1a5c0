#pragma once

#include "velk/_tesk/anima/AnimaContainer.h"

class BoardAnima;

// Binds an anima container's tracks to a board anima. The anima makes the nodes its tracks drive
// only when a track asks for them: a track path beginning with "Rotation", "Scale", "Diffuse" or
// "Visibility" (ASCII case ignored, after a leading "./" or ".\") makes the orientation, scale,
// colour or visibility node; then the tracks are bound below the anima's root (the container's
// own binding). Returns the container's control; null, with nothing bound, for an anima without
// nodes. A free function: the engine's container knows nothing of the game's animas.
Tesk::AnimaControlPtr BindToBoardAnima(Tesk::AnimaContainer& container, BoardAnima& anima);
