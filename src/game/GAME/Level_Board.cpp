#include "game/GAME/Level_Board.h"

#include "game/GAME/GameEvents.h"
#include "game/GAME/ReactionExecution.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/Profile/LevelRecord.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "game/Hints/VisualMode.h"

#include <algorithm>
#include <utility>

Level_Board::Level_Board(std::string name, LocationBoard* location)
    : mName(std::move(name))
    , mLocation(location)
{
}

Level_Board::~Level_Board() = default;

void Level_Board::RunReaction(GameObjectProperties& reaction)
{
    RunLevelReaction(reaction, mName, mLocation);
}

GameObjectList::iterator Level_Board::FindGameObject(const std::string& name)
{
    return std::find_if(mObjects.begin(), mObjects.end(),
        [&name](const GameObjectPtr& object) { return object->GetName() == name; });
}

void Level_Board::CompleteSkip(bool runReaction)
{
    mSkipped = true;
    mCanClick = false;
    mSkipButtonShown = false;
    if (runReaction) {
        RunReaction(mSettings.SkipPoint);
    }
}

void Level_Board::OnSetPuzzleMode(const GameEvent_SetPuzzleMode& record)
{
    if (record.level_name != mName) {
        return;
    }
    mPuzzleMode = true;
    mSkipButtonWanted = record.skip_puzzle_button;
    mSkipButtonShown = record.skip_puzzle_button;
}
