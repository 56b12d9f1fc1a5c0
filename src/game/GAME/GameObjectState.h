#pragma once

#include "game/GAME/GameObjectProperties.h"

#include <list>
#include <string>
#include <vector>

namespace Fw {
struct XMLElement;
}

// "true" sets flag, "false" clears it (exactly so), anything else keeps it.
void ReadExactFlag(const std::string& value, bool& flag);

// A state of a game object: the reaction that runs when the object enters it, and the flags the
// object takes on in it. Every State element of an object starts as a copy of the object's
// state template.
class GameObjectState : public GameObjectProperties {
public:
    // Reads name; when it is not empty reads the flags (ReadFlags) and answers true. An empty name
    // answers false and leaves the flags as they were.
    bool ReadAttributes(const Fw::XMLElement& element);
    // For incoming, right, enable, visible and enable_to_hint: "true" sets the flag, "false" clears
    // it, anything else (an absent attribute included) keeps it.
    void ReadFlags(const Fw::XMLElement& element);
    void SetFlags(bool enableIt, bool visibleIt, bool incomingIt, bool rightIt);

    bool incoming = true;
    bool right = false;
    bool enable = true;
    bool visible = true;
    bool enable_to_hint = false;
    std::string name;
};

using GameObjectStatePtr = boost::intrusive_ptr<GameObjectState>;

// The reaction to an item applied to an object (or carried over it, or captured by it, or wrongly
// applied): which item, its picture and tooltip.
class AppliedObj : public GameObjectProperties {
public:
    // Reads name; an empty name answers false and nothing more is read. Otherwise path is the path
    // attribute or, when that is empty, the name as written; the name is then qualified with
    // levelName and the tooltip read.
    bool ReadAttributes(const Fw::XMLElement& element, const std::string& levelName);

    std::string name; // the item's full name
    std::string path;
    std::string tooltip;
    bool used = false; // set at run time once the reaction has run
};

using AppliedObjPtr = boost::intrusive_ptr<AppliedObj>;

// The objects whose right flag an object waits for, the flags it shows while it waits and the
// delay before it wakes once all of them are right.
class Links {
public:
    // One linked object and the right flag it announced last.
    struct Link {
        std::string name; // qualified
        bool right = false;
    };

    virtual ~Links() = default;
    // The links state's flags (GameObjectState::ReadFlags), then delay as a float.
    virtual void ReadAttributes(const Fw::XMLElement& element);
    // Appends a link to that name; false (nothing added) when the list has one already.
    bool Add(const std::string& name);
    // The first link of that name, or null.
    Link* Find(const std::string& name);

    float delay = 0.0f; // seconds; counted down in place once all links are right
    GameObjectState state; // only its flags are used: its actions never run
    std::vector<Link> list; // in document order
};

// The pointer reactions of a game object. MouseEnter also holds one reaction per item that may be
// carried over the object.
class MouseEnter : public GameObjectProperties {
public:
    std::list<AppliedObjPtr> carried;
};
class MouseLeave : public GameObjectProperties { };
class MouseClick : public GameObjectProperties { };
class Deselect : public GameObjectProperties { };
class Decapture : public GameObjectProperties { };
