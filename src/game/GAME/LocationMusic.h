#pragma once

#include "game/App/MusicManager.h"

#include <list>
#include <map>
#include <string>

struct AmbientList;

// The music of a running location: its ambient music, the ambient lists its levels pick tracks
// from, and an award music that reactions start. One track plays at a time, once, faded in; the
// next one waits for the pause after it ended (the pause timer runs only while nothing plays).
// Entering a level whose list does not hold the playing track switches to that list at once.
// Main thread.
class LocationMusic {
public:
    // manager: where tracks are loaded and played (not owned; may be null: no music at all).
    explicit LocationMusic(MusicManager* manager = nullptr);
    ~LocationMusic();
    LocationMusic(const LocationMusic&) = delete;
    LocationMusic& operator=(const LocationMusic&) = delete;

    void SetManager(MusicManager* manager) { mManager = manager; }
    // Paths without extension; a track that cannot be loaded stays null. The ambient music becomes
    // the current track (not started); the first track waits for startDelay seconds.
    void Setup(const std::string& ambientMusic, const std::string& awardMusic, float startDelay, float pause);
    // Loads every track of every list once; false for null lists or at the first track that fails
    // to load.
    bool SetAmbientLists(std::list<AmbientList>* lists);
    // The first list of that id becomes current (none: null); a playing track that the new list
    // does not hold gives way to the list's next track at once.
    void SelectAmbientList(const std::string& id);
    // The current list's next track (wrapping), else the ambient music; started when there is one.
    void NextTrack();
    void Update(float dt);
    // Loads path + ".ogg" as the award track and starts it unless it plays already.
    void PlayAwardMusic(const std::string& path);

    const MusicTrackPtr& GetCurrentTrack() const { return mCurrentTrack; }
    const MusicTrackPtr& GetAwardTrack() const { return mAwardTrack; }
    const AmbientList* GetCurrentList() const { return mCurrentList; }
    float GetPauseTimer() const { return mPauseTimer; }

private:
    MusicTrackPtr Load(const std::string& path) const;
    void Start(const MusicTrackPtr& track);

    MusicManager* mManager;
    std::list<AmbientList>* mLists = nullptr;
    AmbientList* mCurrentList = nullptr;
    std::map<std::string, MusicTrackPtr> mLoadedTracks;
    float mPauseTimer = 0;
    float mPause = 0;
    MusicTrackPtr mCurrentTrack;
    MusicTrackPtr mAmbientMusic;
    MusicTrackPtr mAwardTrack;
};
