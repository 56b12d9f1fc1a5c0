#include "game/GameObjects/Sound_GameObject.h"

#include <algorithm>

void Sound_GameObject::ExecuteSound(const ObjectSoundInfo& descriptor, bool queue)
{
    if (queue || (descriptor.state != 0 && !descriptor.looped)) {
        mPending.push_back(descriptor);
    } else if (descriptor.state != 0) {
        mLooped.push_back(descriptor);
    } else {
        mLooped.remove_if(
            [&descriptor](const ObjectSoundInfo& looped) { return looped.path == descriptor.path; });
    }
}

// Playing the pending sounds comes with the object sounds; until then they stay listed.
void Sound_GameObject::Update(float) { }

void Sound_GameObject::Clear()
{
    mLooped.clear();
}

bool Sound_GameObject::IsAnyPlaying() const
{
    return false;
}

bool Sound_GameObject::HasLooped() const
{
    return !mLooped.empty()
        || std::any_of(mPending.begin(), mPending.end(),
            [](const ObjectSoundInfo& pending) { return pending.looped && pending.state != 0; });
}
