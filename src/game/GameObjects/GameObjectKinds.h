#pragma once

#include "game/GameObjects/Collect_Obj.h"
#include "game/GameObjects/GameObjectPro.h"

#include <map>
#include <string>

// The kinds of objects the level factory makes, each a GameObjectPro. Those without a file of their
// own hold only what reading the level file gives them.

#include "game/GameObjects/Apply_Obj.h"
#include "game/GameObjects/Capture_Obj.h"
