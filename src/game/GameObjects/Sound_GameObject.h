#pragma once

#include "game/GameObjects/ObjectSoundInfo.h"
#include "game/GameObjects/SoundCont.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/sound/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SoundHandover;

// A level's looped-sound descriptors as the level gathers them for a hand-over; shared so that a
// descriptor removed from its object's list meanwhile stays valid for the record that targets it.
using ObjectSoundInfoPtr = std::shared_ptr<ObjectSoundInfo>;
using SoundDescriptorList = std::vector<ObjectSoundInfoPtr>;

// The sounds of one game object: the files it loaded, the looped sounds that belong to its level
// (started when the level is shown), the sounds waiting for their delay and the sounds playing.
// Held by its object through a SoundGameObjectPtr (a hand-over record holds one as well while a
// level change runs). Main thread, except LoadSound, which the loading thread calls while it builds
// the object.
class Sound_GameObject : public Tesk::GCRefable {
public:
    // objectName names the object in log lines.
    explicit Sound_GameObject(std::string objectName = {});

    // Loads "./sounds/" + path through the current sound manager unless the path is loaded; a
    // file that does not load is logged and adds nothing.
    void LoadSound(const std::string& path);
    // A Sound action of the object's reaction, in action order. queue (the object updates every
    // frame, or its level is the active one): the descriptor waits for its delay. Otherwise a
    // looped play joins the looped list, a one-shot play waits, and a stop removes the looped
    // descriptors of its path (a sound already playing goes on). The copy taken is brought into
    // playable ranges first (logged).
    void ExecuteSound(const ObjectSoundInfo& descriptor, bool queue);
    // The per-frame step of the object: drops the sounds that ran out (one update after they
    // stopped), then counts down the waiting descriptors and plays or stops those that are due.
    void Update(float dt);
    // Starts the descriptor's sound, unless a hand-over carries it or its file is not loaded.
    void PlaySound(ObjectSoundInfo& descriptor);
    // PlaySound for every looped descriptor: the object's level is shown.
    void PlayAll();
    // Stops every looped sound at once.
    void StopLooped();
    // Stops every sound at once, forgets the loaded files and the looped descriptors.
    void Clear();
    // Makes itself the owner of each looped descriptor and appends them to list; answers how many.
    int ListDescriptors(SoundDescriptorList& list);
    // The level change from this object's level: each looped sound that plays is handed over to
    // the first descriptor in newLevel of the same file (which then leaves newLevel), or, when none
    // plays that file, fades out; either way it leaves the playing list for a record in handovers.
    void HandOverLoopedSounds(std::vector<SoundHandover>& handovers, SoundDescriptorList& newLevel);
    // A handed-over sound that goes on playing for this object.
    void AdoptSound(SoundContPtr sound);
    // A restored game: the saved waiting and looped descriptors replace the lists.
    void RestoreLists(std::vector<ObjectSoundInfo> pending, const std::vector<ObjectSoundInfo>& looped);

    // For the object's deletion checks.
    bool IsAnyPlaying();
    bool HasPending() const { return !mPending.empty(); }
    bool HasLooped() const;

    const std::string& GetObjectName() const { return mObjectName; }
    const SoundDescriptorList& GetLooped() const { return mLooped; }
    const std::vector<ObjectSoundInfo>& GetPending() const { return mPending; }
    const std::vector<SoundContPtr>& GetPlaying() const { return mPlaying; }
    bool IsLoaded(const std::string& path) const { return mResources.count(path) != 0; }

private:
    void RemoveLooped(const std::string& path);

    std::string mObjectName;
    std::map<std::string, Fw::SoundSourcePtr> mResources; // by the path as the actions give it
    SoundDescriptorList mLooped;
    std::vector<ObjectSoundInfo> mPending;
    std::vector<SoundContPtr> mPlaying;
};

using SoundGameObjectPtr = boost::intrusive_ptr<Sound_GameObject>;
