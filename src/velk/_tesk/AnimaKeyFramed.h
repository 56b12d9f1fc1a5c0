#pragma once

// One of the engine's chief headers, kept at the top of velk/_tesk/ where readers look for it; the
// code lives in the anima/ folder.
#include "velk/_tesk/anima/AnimaKeyFramed.h"
