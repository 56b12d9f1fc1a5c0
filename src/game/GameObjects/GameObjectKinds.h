#pragma once

#include "game/GameObjects/GameObjectPro.h"

#include <map>
#include <string>

// The kinds of objects the level factory makes, each a GameObjectPro. Their behaviour comes with
// the in-level play; for now each holds what reading the level file gives it.

// An object collected into the inventory.
class Collect_Obj : public GameObjectPro { };

// An object taken into the hand and applied to another.
class Apply_Obj : public GameObjectPro {
public:
    bool mHandCursor = false; // shows the hand over it
    bool mHandCursorFixed = false; // its own data chose the cursor; a difficulty change keeps it
};

// An object carried and put onto another to capture it.
class Capture_Obj : public GameObjectPro { };
