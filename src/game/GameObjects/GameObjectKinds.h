#pragma once

#include "game/GameObjects/GameObjectPro.h"

#include <map>
#include <string>

// The kinds of objects the level factory makes, each a GameObjectPro. Their behaviour comes with
// the in-level play; for now each holds what reading the level file gives it.

// An object collected into the inventory.
class Collect_Obj : public GameObjectPro { };

#include "game/GameObjects/Apply_Obj.h"
#include "game/GameObjects/Capture_Obj.h"
