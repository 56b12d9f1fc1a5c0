#pragma once

#include <string>

class GameObjectProperties;
class LocationBoard;

// A level of a location. For now only its name, its location and the running of its reactions.
class Level_Board {
public:
    // location is not owned and may be null (a level outside any location).
    Level_Board(std::string name, LocationBoard* location);

    const std::string& GetName() const { return mName; }

    // Runs one of the level's reactions (RunLevelReaction with this level's name and location).
    void RunReaction(GameObjectProperties& reaction);

private:
    std::string mName;
    LocationBoard* mLocation;
};
