#include "game/GAME/Level_Board.h"

#include "game/GAME/ReactionExecution.h"

#include <utility>

Level_Board::Level_Board(std::string name, LocationBoard* location)
    : mName(std::move(name))
    , mLocation(location)
{
}

void Level_Board::RunReaction(GameObjectProperties& reaction)
{
    RunLevelReaction(reaction, mName, mLocation);
}
