#pragma once

#include "velk/core/DLinked.h"
#include "velk/framework/sound/AmbientTrack.h"

#include <mutex>
#include <string>

namespace Tesk {

// Loads ambient tracks and keeps the list of live ones, updating them every frame with the master
// volume. One exists per application (the game publishes it as Instance).
//
// Threads: tracks are loaded on the loading threads while the main thread updates; the list lock
// guards the list (a track leaving it on destruction takes it too). Everything else: main thread.
class AmbientSoundManager {
public:
    explicit AmbientSoundManager(Fw::SoundManager* soundManager);
    // RemoveAll.
    ~AmbientSoundManager();
    AmbientSoundManager(const AmbientSoundManager&) = delete;
    AmbientSoundManager& operator=(const AmbientSoundManager&) = delete;

    // The published manager, or null.
    static AmbientSoundManager* Instance();
    static void SetInstance(AmbientSoundManager* manager);

    // Reads the file anew into a new track, loads its sounds and lists it; null when the file does
    // not open. A file that opens but reads with errors gives the entries read before the error.
    AmbientTrackPtr LoadTrack(const std::string& path);
    // Update(dt, master volume) on every listed track.
    void UpdateAll(float dt);
    // Every track leaves the list, stops and drops its entries.
    void RemoveAll();
    // Accept on every listed track that is not stopped.
    void AcceptAll(AmbientTrack::Visitor& visitor);

    float GetMasterVolume() const { return mMasterVolume; }
    void SetMasterVolume(float volume) { mMasterVolume = volume; }

private:
    friend class TheAmbientTrack;

    Fw::SoundManager* mSoundManager; // not owned
    std::recursive_mutex mLock; // over mTracks
    DLinkedBase mTracks; // not owned
    float mMasterVolume = 1.0f;
};

} // namespace Tesk
