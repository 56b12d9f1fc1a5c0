#pragma once

#include "game/GameObjects/GameObjectKinds.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Geometry.h"

class Container;

// An entry of the hidden-object list ("SpyObj" in gameobjects.xml): an interactive object that can
// be found only while the list shows it. The list calls EnterList when it shows the object's row.
class CISpyObj : public GameObjectPro {
public:
    // The object is on the list from now on; runs its SpyList reaction (again on every call).
    void EnterList();
    // Enabled, and on the list.
    bool IsEnabled() const;

    bool mInList = false;

    // What the interactive object will carry for every kind; held here until it does: the enabled
    // flag of the applied state, the position (x, y, z) and rectangle of its visual, and the
    // container popup that shows it (null when it lies directly on the level; not owned).
    Vector3 GetPos() const { return mPos; }
    Fw::TRect<int> GetRect() const { return mRect; }
    bool mEnabled = true;
    Vector3 mPos { -1.0f, -1.0f, -1.0f };
    Fw::TRect<int> mRect { -300, -300, 10, 10 };
    Container* mContainer = nullptr;
};
