/*
 * Sets up sound parameters with the play defaults, then stores a path if one is given.
 */
#include "game/GameObjects/ObjectSoundInfo.h"

#include <utility>

ObjectSoundInfo::ObjectSoundInfo()
{
    SetPlayDefaults();
}

ObjectSoundInfo::ObjectSoundInfo(std::string soundPath)
    : ObjectSoundInfo()
{
    path = std::move(soundPath);
}
