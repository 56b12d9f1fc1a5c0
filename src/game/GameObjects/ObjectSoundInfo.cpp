#include "game/GameObjects/ObjectSoundInfo.h"

#include "velk/_tesk/scene/EngineRandom.h"

#include <utility>

ObjectSoundInfo::ObjectSoundInfo()
{
    looped = false;
    pan_coeff = 1.0f;
    pan = { 0.0f, -2.0f, 0.0f };
    volume = { 1.0f, -1.0f, 1.0f };
    pitch = { 0.0f, -1.0f, 0.0f };
}

ObjectSoundInfo::ObjectSoundInfo(std::string soundPath)
    : ObjectSoundInfo()
{
    path = std::move(soundPath);
}

void ObjectSoundInfo::PickRandomValues(bool withPan)
{
    RandomGenerator& random = EngineRandom();
    if (withPan) {
        pan.current = pan.max < -1.0f ? pan.min : RandomFloatInRange(random, pan.min, pan.max);
    }
    volume.current = volume.max < 0.0f ? volume.min : RandomFloatInRange(random, volume.min, volume.max);
    pitch.current = pitch_rand ? RandomFloatInRange(random, pitch.min, pitch.max) : pitch.min;
}
