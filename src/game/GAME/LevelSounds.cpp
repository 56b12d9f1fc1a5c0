// The level's sounds: its ambient track and its objects' looped sounds as the level is shown,
// hidden, left through a jump and let go.
#include "game/GAME/Level_Board.h"

#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/sound/AmbientSoundManager.h"

namespace {

constexpr const char* kAmbientTrackFile = "AmbientTrack.amb.xml";

} // namespace

// Lists the sounds of this level's objects first, then lets the previous level's objects hand over
// looped sounds by that list. Without a previous level nothing is handed over.
void Level_Board::HandOverSounds(std::vector<SoundHandover>& handOvers, Level_Board* previous)
{
    SoundDescriptorList descriptors;
    for (const GameObjectPtr& object : mObjects)
        object->GetSounds().ListDescriptors(descriptors);
    if (previous == nullptr)
        return;
    for (const GameObjectPtr& object : previous->mObjects)
        object->GetSounds().HandOverLoopedSounds(handOvers, descriptors);
}

void Level_Board::StopAllSounds()
{
    if (mAmbientTrack)
        mAmbientTrack->StopNow();
    for (const GameObjectPtr& object : mObjects)
        object->GetSounds().StopLooped();
}

void Level_Board::PlayObjectSounds()
{
    for (const GameObjectPtr& object : mObjects)
        object->GetSounds().PlayAll();
}

// Removed objects are included because they are kept until they fall silent, and a loop would hold
// them there.
void Level_Board::StopObjectSounds()
{
    for (const GameObjectList* objects : { &mObjects, &mRemovedObjects }) {
        for (const GameObjectPtr& object : *objects)
            object->GetSounds().StopLooped();
    }
}

// Covers the removed objects as well, since they can still be sounding when the level lets go.
void Level_Board::ReleaseSounds()
{
    // The track stops what it still plays as it goes.
    mAmbientTrack.reset();
    for (const GameObjectList* objects : { &mObjects, &mRemovedObjects }) {
        for (const GameObjectPtr& object : *objects)
            object->GetSounds().Clear();
    }
}

void Level_Board::LoadAmbientTrack()
{
    const Velk::AppProps* props = GetAppProps();
    // The property counts only in developer mode. The level then goes without a track, a state
    // that the other methods allow for.
    if (Velk::gDeveloperMode.load() && props != nullptr && props->Get<bool>("DontLoadSounds", false))
        return;
    if (Tesk::AmbientSoundManager* manager = Tesk::AmbientSoundManager::Instance())
        mAmbientTrack = manager->LoadTrack(mSettings.directory + kAmbientTrackFile);
}

// A level without a track counts as quiet, so waiting for silence does not hang on a missing
// track.
bool Level_Board::IsAmbientTrackQuiet() const
{
    return !mAmbientTrack || mAmbientTrack->IsStopped();
}
