#include "game/GAME/ReactionExecution.h"

#include "game/GAME/GameObjectProperties.h"
#include "game/GAME/LocationBoard.h"

namespace {

template <class List> void SendEach(const List& records)
{
    for (const auto& record : records) {
        Send(record);
    }
}

// Sends every name of names wrapped in a record of type E.
template <class E, class Names> void SendNames(const Names& names)
{
    for (const std::string& name : names) {
        Send(E { name });
    }
}

// The SetState and SetDone records carry the sender's name. It is written into the stored records
// for good: a later run writes the same name again.
template <class List> void SendFrom(List& records, const std::string& sender)
{
    for (auto& record : records) {
        record.generator_name = sender;
        Send(record);
    }
}

void SendLocationExit(const GameObjectProperties& reaction)
{
    if (reaction.mLocationExitPresent) {
        Send(reaction.mLocationExit);
    }
}

} // namespace

void RunLevelReaction(GameObjectProperties& reaction, const std::string& levelName, LocationBoard* location)
{
    SendFrom(reaction.mSetStates, levelName);
    SendFrom(reaction.mSetDones, levelName);
    SendEach(reaction.mDecaptures);
    SendEach(reaction.mContainers);
    SendEach(reaction.mBeltPackItems);
    SendEach(reaction.mDialogs);
    SendNames<GameEvent_setPhoto>(reaction.mPhotos);
    SendEach(reaction.mDiaryStates);
    SendEach(reaction.mTaskLists);
    SendNames<GameEvent_HintState>(reaction.mHintStates);
    SendEach(reaction.mSkipPoints);
    SendEach(reaction.mDestroys);
    SendEach(reaction.mJumps);
    SendEach(reaction.mVisualModes);
    SendLocationExit(reaction);
    if (!reaction.mAwardMusicPath.empty() && location != nullptr) {
        location->PlayAwardMusic(reaction.mAwardMusicPath);
    }
}

void RunContainerReaction(GameObjectProperties& reaction, const std::string& containerName)
{
    SendFrom(reaction.mSetStates, containerName);
    SendFrom(reaction.mSetDones, containerName);
    SendEach(reaction.mContainers);
    SendEach(reaction.mJumps);
    SendEach(reaction.mBeltPackItems);
    SendEach(reaction.mDialogs);
    SendNames<GameEvent_MM>(reaction.mParallaxes);
    SendEach(reaction.mTaskLists);
    SendNames<GameEvent_HintState>(reaction.mHintStates);
    SendEach(reaction.mSkipPoints);
    SendEach(reaction.mPuzzleModes);
    SendEach(reaction.mDecaptures);
    SendEach(reaction.mDeselects);
    SendEach(reaction.mVisualModes);
    SendLocationExit(reaction);
}
