#pragma once

#include "game/GAME/GameObjectState.h"
#include "game/GAME/ObjCollision.h"
#include "game/GameObjects/AnimaInfo.h"
#include "game/GameObjects/Visibility_Info.h"

#include <list>
#include <string>
#include <vector>

// The description of one game object, read from its GameObject element in gameobjects.xml: its
// states, its reactions to the pointer and to items, its links and collision shape. The level reads
// the element's children into it, the object its attributes (ReadGameObjectAttributes); afterwards
// it is only read, except that item entries are flagged as used or removed.
struct GameObjectInfo {
    struct Neighbour {
        std::string name;
        int x = 0;
        int y = 0;
        bool connected = false; // a jigsaw piece has been joined to this neighbour
    };

    GameObjectInfo();
    virtual ~GameObjectInfo() = default;

    int kind = -1; // the factory's kind, 0..8
    std::string directory; // the level's folder; anima files are looked up in it
    std::string name; // level name, a dot, object name
    GameObjectState stateTemplate; // the element's own flags; every State starts as a copy
    bool open_by_apply = false;
    bool hint = true; // handed to the object's hint points
    bool global_update = false; // updated every frame, not only while its level is current
    float glow_delay = 0.0f; // seconds
    float glow_period = -1.0f; // seconds; 0 or less: none of its own
    bool jumpTargetIsPopup = false;
    Links links;
    bool first_state_execute = true; // false: the next state entered skips its actions once
    MouseEnter mouseEnter;
    MouseLeave mouseLeave;
    MouseClick mouseClick;
    Deselect deselect;
    std::list<AppliedObjPtr> appliedObjs; // Objects
    std::list<AppliedObjPtr> wrongObjs; // WrongObjects
    AppliedObjPtr defaultWrongObj; // WrongObjects/Default, else the level's wrong-item reaction
    std::list<AppliedObjPtr> captureObjs; // CaptureObjects
    Decapture decapture;
    std::vector<GameObjectStatePtr> states;
    GameObjectState done;
    GameObjectProperties spyList;
    std::vector<GameAnimaInfo> animaContainers;
    std::vector<Neighbour> neighbours;
    Visibility_Info visibility;
    bool tooltip_advanced = true;
    bool disable_apply_blinking = false;
    boost::intrusive_ptr<ObjCollision> collision;
};
