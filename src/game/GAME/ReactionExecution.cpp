/*
 * Plays out a reaction by handing its stored lists, one after another, to the shared sending
 * templates. The order of the statements is the order of sending, so moving one changes what
 * receivers have already acted on. Both functions modify the reaction, because SendFrom writes the
 * sender's name into its state and done records.
 */
#include "game/GAME/ReactionExecution.h"

#include "game/GAME/GameObjectProperties.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/ReactionSending.h"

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
    // The music is requested by a direct call, after all the events have gone out.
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
    // Decaptures follow the containers here, whereas RunLevelReaction sends them before.
    SendEach(reaction.mDecaptures);
    SendEach(reaction.mDeselects);
    SendEach(reaction.mVisualModes);
    SendLocationExit(reaction);
}
