#include "game/GameObjects/CISpyObj.h"

#include "game/GAME/ReactionExecution.h"

void CISpyObj::EnterList()
{
    mInList = true;
    // Until objects run their own reactions, the level's executor sends it for the object's level.
    const std::string& name = GetName();
    const std::string level = name.substr(0, name.find('.'));
    RunLevelReaction(mInfo.spyList, level, nullptr);
}

bool CISpyObj::IsEnabled() const
{
    return mEnabled && mInList;
}
