#pragma once

#include "game/GameObjects/GameObjectPro.h"

// An entry of the hidden-object list ("SpyObj" in gameobjects.xml): an interactive object that can
// be found only while the list shows it. The list calls EnterList when it shows the object's row;
// the object announces its find with GameEvent_CISpyObj_isDone.
class CISpyObj : public GameObjectPro {
public:
    // White developer frame.
    CISpyObj();

    // The object is on the list from now on; runs its SpyList reaction (again on every call).
    void EnterList();
    // Enabled, and on the list: off the list it is neither hovered nor clicked.
    bool IsEnabled() const override;
    // Its own burst (with use_own_particle), done once, off the list, and the find announced on
    // every call: the list counts each object once.
    void BecomeDone() override;

    bool mInList = false;
};
