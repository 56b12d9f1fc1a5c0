#pragma once

#include <set>
#include <string>

// What a level asks of its objects' hint points.
struct HintFilter {
    std::set<std::string> stateObjects; // qualified names named by the location hint's current state
    std::set<std::string> levelNames; // levels that links may point at
    bool items = true; // item-to-target points, with the belt-pack item points they need
    bool wantStateObjects = true; // points of the state objects
    bool wantLinks = true; // points of links to the listed levels
    bool extraTargets = false; // a point for every object that takes an item
};
