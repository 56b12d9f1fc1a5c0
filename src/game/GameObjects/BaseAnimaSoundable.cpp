#include "game/GameObjects/BaseAnimaSoundable.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxVisitor.h"

namespace {

BaseAnimaSoundable::Animation ReadAnimation(VFS::IOArchive& archive)
{
    BaseAnimaSoundable::Animation animation;
    archive.SerializeKey("id", animation.id, std::string());
    archive.SerializeKey("delay", animation.delay, 0.0f);
    archive.SerializeKey("play_rate_changed", animation.play_rate_changed, false);
    archive.SerializeKey("play_rate", animation.play_rate, 0.0f);
    archive.SerializeKey("time", animation.time, -1.0f);
    archive.SerializeKey("state", animation.state, std::string("stop"));
    animation.time_given = animation.time >= 0.0f;
    return animation;
}

} // namespace

void BaseAnimaSoundable::Load(VFS::IOArchive& archive, const std::string& owner)
{
    VFS::SectionScope entryScope(archive);
    while (entryScope.NextChild()) {
        Entry entry;
        VFS::SectionScope itemScope(archive);
        while (itemScope.NextChild()) {
            if (archive.IsSection("Animation")) {
                entry.animations.push_back(ReadAnimation(archive));
            } else if (archive.IsSection("Sound")) {
                SoundProp& prop = entry.sounds.emplace_back();
                prop.Read(archive, owner);
                prop.LoadResource(owner);
            }
        }
        itemScope.Leave();
        mEntries[archive.GetSectionName()] = std::move(entry);
    }
}

void BaseAnimaSoundable::AddEntry(
    const std::string& name, const std::vector<Animation>& animations, const std::vector<SoundProp>& sounds)
{
    Entry& entry = mEntries[name];
    entry.animations = animations;
    entry.sounds = sounds;
}

std::vector<SoundProp>* BaseAnimaSoundable::GetSounds(const std::string& name)
{
    const auto entry = mEntries.find(name);
    return entry == mEntries.end() ? nullptr : &entry->second.sounds;
}

void BaseAnimaSoundable::BindAnimations(Tesk::SGxNode* group)
{
    mBindings.clear();
    for (const auto& [name, entry] : mEntries) {
        for (const Animation& animation : entry.animations) {
            BindAnimation(animation.id, group);
        }
    }
}

void BaseAnimaSoundable::BindAnimation(const std::string& id, Tesk::SGxNode* group)
{
    if (!group || mBindings.count(id) != 0) {
        return;
    }
    if (auto* node = group->Find<Tesk::SGxAnimaControl>(id); node && node->control) {
        mBindings.emplace(id, node->control);
    }
}

Tesk::AnimaControl* BaseAnimaSoundable::GetBinding(const std::string& id) const
{
    const auto binding = mBindings.find(id);
    return binding == mBindings.end() ? nullptr : binding->second.get();
}

void BaseAnimaSoundable::Play(const std::string& name)
{
    const auto entry = mEntries.find(name);
    if (entry == mEntries.end()) {
        return;
    }
    for (const Animation& animation : entry->second.animations) {
        StartAnimation(animation);
    }
    for (SoundProp& prop : entry->second.sounds) {
        PlaySoundProp(prop);
    }
}

void BaseAnimaSoundable::SetProgress(const std::string& name, float progress, float duration)
{
    const auto entry = mEntries.find(name);
    if (entry == mEntries.end() || !(duration > 0.0f)) {
        return;
    }
    for (Animation& animation : entry->second.animations) {
        Tesk::AnimaControl* control = GetBinding(animation.id);
        if (!control) {
            continue;
        }
        const float length = control->range.hi - control->range.lo;
        animation.play_rate = length / duration;
        control->playRate = animation.play_rate;
        Animation seek = animation;
        seek.time = progress / duration * length;
        StartAnimation(seek);
    }
}

void BaseAnimaSoundable::StartAnimation(const Animation& animation)
{
    Tesk::AnimaControl* control = GetBinding(animation.id);
    if (!control) {
        return;
    }
    control->playRate = animation.play_rate;
    if (animation.time_given) {
        control->SetTime(animation.time, true);
    }
    if (animation.state != "play") {
        control->Stop();
        return;
    }
    // Stopped first, so a running animation starts again from the time set above.
    control->Stop();
    control->Play();
}

void BaseAnimaSoundable::PlaySoundProp(SoundProp& prop)
{
    SoundCont& sound = prop.sounds.emplace_back(prop.path, prop.resource);
    if (prop.time_delay > 0.0f) {
        sound.mWaiting = true;
        sound.mDelay = prop.time_delay;
        sound.mStopWhenDue = prop.state == 0;
    } else if (prop.state != 0) {
        sound.Play(prop, false);
    } else {
        StopSounds(prop);
    }
}

void BaseAnimaSoundable::StopSounds(const SoundProp& prop)
{
    for (auto& [name, entry] : mEntries) {
        for (SoundProp& other : entry.sounds) {
            for (SoundCont& sound : other.sounds) {
                if (sound.mPath == prop.path) {
                    sound.StopWithFade(prop);
                }
            }
        }
    }
}

void BaseAnimaSoundable::Update(float dt)
{
    for (auto& [name, entry] : mEntries) {
        for (SoundProp& prop : entry.sounds) {
            UpdateSoundProp(prop, dt);
        }
    }
}

void BaseAnimaSoundable::UpdateSoundProp(SoundProp& prop, float dt)
{
    for (auto sound = prop.sounds.begin(); sound != prop.sounds.end();) {
        if (sound->mWaiting) {
            sound->mElapsed += dt;
            if (sound->mDelay < sound->mElapsed) {
                if (sound->mStopWhenDue) {
                    StopSounds(prop);
                } else {
                    sound->Play(prop, false);
                }
            }
            ++sound;
        } else if (!sound->IsPlaying()) {
            // Destroying the sound finishes its voice.
            sound = prop.sounds.erase(sound);
        } else {
            ++sound;
        }
    }
}
