#pragma once

#include "game/GAME/GameObjectState.h"
#include "game/GAME/ObjCollision.h"
#include "game/GameObjects/AnimaInfo.h"

#include <list>
#include <string>
#include <vector>

// The description of one game object, read from its GameObject element in gameobjects.xml: its
// states, its reactions to the pointer and to items, its links and collision shape. Filled while
// the level file is read, then read by the object for the rest of its life.
struct GameObjectInfo {
    struct Neighbour {
        std::string name;
        int x = 0;
        int y = 0;
    };

    virtual ~GameObjectInfo() = default;

    int kind = -1; // the factory's kind, 0..8
    std::string directory; // the level's folder
    std::string name; // level name, a dot, object name
    GameObjectState stateTemplate;
    bool jumpTargetIsPopup = false;
    Links links;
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
    int cursor = -1; // -1 until given by cursor_id or defaulted when the object is finished
    bool disable_apply_blinking = false;
    boost::intrusive_ptr<ObjCollision> collision;
};
