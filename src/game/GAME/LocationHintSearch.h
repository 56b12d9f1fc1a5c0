#pragma once

#include <map>
#include <string>

class Level_Board;
class LocationBoard;
struct LocationHintState;

// The levels a location's hint search may still visit, by name. Each search removes the level it
// visits from the map it is given and hands copies to the levels it goes on to, so no level is
// searched twice along one path between linked levels.
using HintLevels = std::map<std::string, Level_Board*>;

// The normal levels of location, then its popup levels that are not in puzzle mode; of levels
// sharing a name the first one stays.
HintLevels GetHintLevels(const LocationBoard& location);

// level itself when it can show an item hint; else the level it links to that starts the shortest
// link path to a level that can (the first one met, in object and link order, among equally near
// ones), with the length of that path added to depth; null when there is none.
Level_Board* FindItemHintLevel(Level_Board* level, HintLevels& remaining, int& depth);

// The same for the state's level: level itself when it is that level and has something to show
// for the state (objects to point at or dialogs); null when it is that level and has nothing.
Level_Board* FindStateHintLevel(
    Level_Board* level, HintLevels& remaining, int& depth, LocationHintState state);
