#pragma once

#include <set>
#include <string>

// What a level's hint search asks of its objects (GameObjectPro::CollectHintPoints), also known as
// the level's hint filter: which targets and levels it looks for and which kinds of points it wants.
struct HintQuery {
    // Qualified names of the objects the location's current hint state points at (kind 2).
    std::set<std::string> targetNames;
    // Levels the search wants to lead to (kind 1, one per jump of an object's click).
    std::set<std::string> levelNames;
    // The object's own point and its item hints (kinds 0, 3 and 4); for a level, also the points of
    // the items in its belt packs.
    bool objects = true;
    // Points at the target names (kind 2).
    bool targets = true;
    // Points at the jumps to the level names (kind 1).
    bool jumps = true;
    // An object hint (kind 3) before an object's item hints, and object hints for objects applied
    // from the hand.
    bool itemsFirst = false;
};
