#pragma once

#include "velk/core/GCRefable.h"
#include "velk/framework/sound/MusicInterface.h"

#include <list>
#include <mutex>
#include <string>
#include <vector>

class MusicManager;

// One music file loaded through the music manager, shared by everyone who asked for its path. Its
// last release (after the manager's list let go of it too) stops and unloads the music.
class MusicTrack : public Tesk::GCRefable {
public:
    MusicTrack(int id, MusicManager* manager, std::string path);
    ~MusicTrack() override;

    bool IsPlaying() const;
    std::string GetPath() const { return mPath; }
    int GetId() const { return mId; }

private:
    friend class MusicManager;

    int mId;
    MusicManager* mManager; // null once the manager is gone
    std::string mPath;
};

using MusicTrackPtr = boost::intrusive_ptr<MusicTrack>;

// The game's layer over the framework's music interface: it hands out counted tracks for file
// paths, shares one track per path, reuses the ids of released tracks and forwards play, pause,
// fade and volume requests by id. Without a music interface every operation does nothing and the
// queries answer false.
//
// Threads: a location is built on its loading thread, which loads the location's tracks and may
// drop them again (a stopped load), while the main thread plays and updates them. The manager's
// lock guards its lists and ids; the music interface must be safe for such calls as well
// (Fw::MixerMusicInterface is). GetTracks is for the main thread while no location loads.
class MusicManager : public Tesk::GCRefable {
public:
    // How fast SlideTrackVolume moves the volume: volume units per step of 20 ms (the whole range in
    // one second).
    static constexpr float kSlideSpeed = 0.02f;

    // music may be null; it is not owned and must outlive the manager.
    explicit MusicManager(Fw::MusicInterface* music);
    // Unloads everything; tracks still held elsewhere stay harmless (their release does nothing).
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    virtual bool IsAvailable();
    // The listed track of exactly this path (letter case counts), else a new track under a free id;
    // null when the music cannot be loaded.
    virtual MusicTrackPtr LoadTrack(const std::string& path);
    virtual void StopAll();
    // Lets go of every listed track, then stops and unloads all music.
    virtual void UnloadAll();
    // Once per frame: drops the first listed track that nobody else holds and that is silent (at
    // most one per call). The fades are stepped by the framework, not here.
    virtual void Update();
    virtual void SetVolume(float volume);
    virtual void FadeOutAll(bool stop, float speed);
    // Stops and unloads the music of id and offers the id for reuse.
    virtual void ReleaseTrack(int id);
    // Plays from the start, looping, unless it plays already.
    virtual void Play(int id);
    virtual void Stop(int id);
    virtual void Pause(int id);
    // Plays on from where it was, unless it plays already.
    virtual void Resume(int id);
    virtual void FadeIn(int id, int offset, float speed, bool noLoop);
    virtual void FadeOut(int id, bool stop, float speed);
    virtual bool IsPlaying(int id);
    virtual void SetTrackVolume(int id, float volume);
    virtual void SetTrackMaxVolume(int id, float volume);
    // Moves the volume towards `volume` at kSlideSpeed.
    virtual void SlideTrackVolume(int id, float volume);

    const std::list<MusicTrackPtr>& GetTracks() const { return mTracks; }

private:
    friend class MusicTrack;

    // The first free id that no living track holds, else the smallest such id from 0.
    int ChooseId();
    bool IsHeld(int id) const;
    // A track ends: its id is no longer held, and its music is released.
    void TrackEnded(MusicTrack& track);

    // Recursive: a track released under it (Update, UnloadAll) takes it again as it ends.
    std::recursive_mutex mLock; // over mTracks, mFreeIds, mLiving and the tracks' manager
    std::list<MusicTrackPtr> mTracks;
    Fw::MusicInterface* mMusic;
    std::list<int> mFreeIds;
    // Every track alive, listed or not: their ids are never handed out again while they live, so the
    // release of a track that outlived UnloadAll cannot stop the music of a newer one.
    std::vector<MusicTrack*> mLiving;
};
