#pragma once

#include "game/GameObjects/GameObjectPro.h"

// An object completed by its items ("CollectedObj" in gameobjects.xml): once every entry of its
// Objects list has been applied, it becomes done on its next update.
class Collect_Obj : public GameObjectPro {
public:
    // Magenta developer frame.
    Collect_Obj();

    // The interactive object's update, then the completion test.
    void Update(float dt) override;
};
