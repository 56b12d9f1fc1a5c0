#pragma once

#include <string>
#include <vector>

// One scripted hint state of a location: the level it concerns, the dialogs the hint plays and
// the objects it points at (plain names of the level's objects or "level.object").
struct LocationHintState {
    std::string name;
    std::string level;
    bool spend_hint = true; // whether the hint uses up the recharging hint button
    std::vector<std::string> dialogs;
    std::vector<std::string> objects;
};
