/*
 * Runs the sounds of one game object, from action to voice. ExecuteSound sorts a copied descriptor
 * into the waiting or the looped list; Update counts the waiting ones down, and PlayAll starts the
 * looped ones. Both start sounds through PlaySound, which needs the file to have been loaded under
 * the same path by LoadSound. At a level change HandOverLoopedSounds moves running voices into
 * records, and the playing flag of a matched descriptor keeps PlaySound off it until the record is
 * finished.
 */
#include "game/GameObjects/Sound_GameObject.h"

#include "game/GameObjects/SoundHandover.h"

#include <algorithm>
#include <utility>

Sound_GameObject::Sound_GameObject(std::string objectName)
    : mObjectName(std::move(objectName))
{
}

void Sound_GameObject::LoadSound(const std::string& path)
{
    if (mResources.count(path) == 0) {
        if (Fw::SoundSourcePtr sound = LoadSoundFile(path, mObjectName)) {
            // Only a successful load is stored, so a later call for a path that failed tries
            // again.
            mResources.emplace(path, std::move(sound));
        }
    }
}

void Sound_GameObject::ExecuteSound(const ObjectSoundInfo& descriptor, bool queue)
{
    ObjectSoundInfo copy = descriptor;
    copy.ClampRanges(mObjectName);
    // A one-shot play waits in either case. With queue false, a looped play skips the countdown
    // and stays in mLooped until PlayAll.
    if (queue || (copy.state != 0 && !copy.looped)) {
        mPending.push_back(std::move(copy));
    } else if (copy.state != 0) {
        mLooped.push_back(std::make_shared<ObjectSoundInfo>(std::move(copy)));
    } else {
        RemoveLooped(copy.path);
    }
}

void Sound_GameObject::RemoveLooped(const std::string& path)
{
    std::erase_if(mLooped, [&](const ObjectSoundInfoPtr& looped) { return looped->path == path; });
}

void Sound_GameObject::Update(float dt)
{
    // A sound that ran out is finished here and leaves the list on the next update.
    std::erase_if(mPlaying, [](const SoundContPtr& sound) {
        Fw::SoundInstance* voice = sound->GetInstance();
        if (!voice) {
            return true;
        }
        if (!voice->IsPlaying()) {
            sound->ClearFades();
            // The volume is read while the voice is still held, before FinishInstance gives it up.
            sound->mVolume = voice->GetVolume();
            sound->FinishInstance();
        }
        return false;
    });

    // PlaySound never adds to the pending list, so the loop may hold references into it.
    for (ObjectSoundInfo& descriptor : mPending) {
        // With a delay of 0.05 and steps of 0.02, the descriptor reaches about 0.03, then 0.01,
        // and is due on the third update. A delay of 0 is due on the first.
        descriptor.time_delay -= dt;
        if (descriptor.time_delay > 0.0f) {
            continue;
        }
        if (descriptor.state != 0) {
            PlaySound(descriptor);
            if (descriptor.looped) {
                // PlaySound runs first, then the descriptor joins mLooped, so that a later PlayAll
                // or level change finds it.
                mLooped.push_back(std::make_shared<ObjectSoundInfo>(descriptor));
            }
        } else {
            // Descriptors are handled in list order, so a stop also reaches a sound of its path
            // that an earlier entry started in this same update.
            for (const SoundContPtr& sound : mPlaying) {
                if (sound->mPath == descriptor.path) {
                    sound->StopWithFade(descriptor);
                }
            }
            RemoveLooped(descriptor.path);
        }
    }
    // The same limit as in the loop: exactly the descriptors handled above leave, and the others
    // keep their reduced delay.
    std::erase_if(mPending, [](const ObjectSoundInfo& descriptor) { return descriptor.time_delay <= 0.0f; });
}

void Sound_GameObject::PlaySound(ObjectSoundInfo& descriptor)
{
    if (descriptor.playing) {
        return;
    }
    const auto resource = mResources.find(descriptor.path);
    if (resource == mResources.end()) {
        return;
    }
    // Voices that have stopped are given up before the new sound starts; their entries stay in the
    // list until the next Update drops them.
    for (const SoundContPtr& sound : mPlaying) {
        if (sound->GetInstance() && !sound->IsPlaying()) {
            sound->FinishInstance();
        }
    }
    SoundContPtr sound(new SoundCont(descriptor.path, resource->second));
    if (sound->Play(descriptor, false)) {
        mPlaying.push_back(std::move(sound));
    }
}

void Sound_GameObject::PlayAll()
{
    for (const ObjectSoundInfoPtr& descriptor : mLooped) {
        PlaySound(*descriptor);
    }
}

void Sound_GameObject::StopLooped()
{
    for (const SoundContPtr& sound : mPlaying) {
        sound->Stop(true);
    }
}

void Sound_GameObject::Clear()
{
    // The entries stay in mPlaying for Update to drop. Waiting descriptors stay as well, but a
    // play among them starts nothing while its file is not loaded.
    for (const SoundContPtr& sound : mPlaying) {
        sound->Stop(false);
    }
    mResources.clear();
    mLooped.clear();
}

int Sound_GameObject::ListDescriptors(SoundDescriptorList& list)
{
    for (const ObjectSoundInfoPtr& descriptor : mLooped) {
        // HandOverLoopedSounds copies this owner into its record, so the new level's descriptors
        // have to be listed before the old level's sounds are handed over.
        descriptor->owner = this;
        list.push_back(descriptor);
    }
    return static_cast<int>(mLooped.size());
}

void Sound_GameObject::HandOverLoopedSounds(
    std::vector<SoundHandover>& handovers, SoundDescriptorList& newLevel)
{
    const auto running = [](const SoundContPtr& sound) { return sound->mLooped && sound->IsPlaying(); };
    const auto handOver = [&](SoundCont& sound, const ObjectSoundInfoPtr& target) {
        SoundHandover record;
        record.old_sound.path = sound.mPath;
        record.old_sound.looped = true;
        record.old_sound.pan.current = sound.mPan;
        record.old_sound.pitch.current = sound.mPitch;
        // The volume comes from the voice itself and has to be read before HandOffInstance takes
        // the voice away from the sound.
        record.old_sound.volume.current = sound.GetInstance()->GetVolume();
        record.instance = sound.HandOffInstance();
        record.manager = Fw::SoundManager::Instance();
        record.resource = sound.mResource;
        if (target) {
            record.carried = true;
            record.new_sound = *target;
            // The old flag is saved before it is set to true below.
            record.playing = target->playing;
            record.owner = target->owner;
            record.target = target;
            target->playing = true;
        }
        handovers.push_back(std::move(record));
    };

    // Matches are made first and the rest fade out in a second pass. If two sounds play the same
    // file and newLevel has one descriptor for it, the first is carried and the second fades.
    for (const SoundContPtr& sound : mPlaying) {
        if (!running(sound)) {
            continue;
        }
        const auto match = std::find_if(newLevel.begin(), newLevel.end(),
            [&](const ObjectSoundInfoPtr& descriptor) { return descriptor->path == sound->mPath; });
        if (match != newLevel.end()) {
            // The pointer is copied because erase invalidates match. Erasing keeps a descriptor
            // from receiving two voices.
            const ObjectSoundInfoPtr target = *match;
            newLevel.erase(match);
            handOver(*sound, target);
        }
    }
    for (const SoundContPtr& sound : mPlaying) {
        if (running(sound)) {
            handOver(*sound, nullptr);
        }
    }
    std::erase_if(mPlaying, [](const SoundContPtr& sound) { return !sound->GetInstance(); });
}

void Sound_GameObject::AdoptSound(SoundContPtr sound)
{
    mPlaying.push_back(std::move(sound));
}

bool Sound_GameObject::IsAnyPlaying()
{
    return std::any_of(
        mPlaying.begin(), mPlaying.end(), [](const SoundContPtr& sound) { return sound->IsPlaying(); });
}

bool Sound_GameObject::HasLooped() const
{
    // A looped play still waiting for its delay counts too, since Update will move it into
    // mLooped.
    return !mLooped.empty()
        || std::any_of(mPending.begin(), mPending.end(),
            [](const ObjectSoundInfo& descriptor) { return descriptor.state != 0 && descriptor.looped; });
}

void Sound_GameObject::RestoreLists(
    std::vector<ObjectSoundInfo> pending, const std::vector<ObjectSoundInfo>& looped)
{
    mPending = std::move(pending);
    mLooped.clear();
    for (const ObjectSoundInfo& descriptor : looped) {
        // New shared descriptors are made, so a hand-over record that targets an old one keeps
        // that one and not its replacement.
        mLooped.push_back(std::make_shared<ObjectSoundInfo>(descriptor));
    }
}
