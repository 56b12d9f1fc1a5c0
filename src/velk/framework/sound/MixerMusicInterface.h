#pragma once

#include "velk/framework/sound/AudioMixer.h"
#include "velk/framework/sound/MusicChannel.h"
#include "velk/framework/sound/MusicInterface.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Fw {

// The music player of the program: every track is a channel of the mixer of the program's one audio
// device, shared with the sound effects. Streams (wav, ogg, mp3) decode as they play; modules render
// at the device's rate. Files are read through the file layer, archives included. Channel volumes
// are whole hundredths of the track volume; the global volume (SetVolume) and the program's master
// gain apply on top.
//
// Threads: the location-loading threads load tracks while the main thread plays and steps them.
// The interface's lock guards the track list and every record in it; a file is opened outside it.
// The mixer's and the channels' own locks are taken under it, never the other way round.
class MixerMusicInterface : public MusicInterface {
public:
    // Plays through the program's one audio device (AcquireAudioMixer); without a device it is not
    // initialised and loads nothing.
    MixerMusicInterface();
    // Plays through the given mixer; null makes an interface that is not initialised.
    explicit MixerMusicInterface(std::shared_ptr<AudioMixer> mixer);
    ~MixerMusicInterface() override;
    MixerMusicInterface(const MixerMusicInterface&) = delete;
    MixerMusicInterface& operator=(const MixerMusicInterface&) = delete;

    bool IsInitialized() override { return mMixer != nullptr; }
    bool LoadTrack(int id, const char* path) override;
    void PlayTrack(int id, int offset, bool noLoop) override;
    void StopTrack(int id) override;
    void PauseTrack(int id) override;
    void ResumeTrack(int id) override;
    void StopAllTracks() override;
    void UnloadTrack(int id) override;
    void UnloadAllTracks() override;
    void PauseAllTracks() override;
    void ResumeAllTracks() override;
    void FadeInTrack(int id, int offset, float speed, bool noLoop) override;
    void FadeOutTrack(int id, bool stopWhenFaded, float speed) override;
    void FadeOutAllTracks(bool stopWhenFaded, float speed) override;
    void SetTrackVolume(int id, float volume) override;
    void SetTrackMaxVolume(int id, float volume) override;
    bool IsTrackPlaying(int id) override;
    void SetVolume(float volume) override;
    void SetTrackAmplify(int id, float amount) override;
    // Also logs, once, the tracks that stopped on damaged data.
    void Update() override;
    void SlideTrackVolume(int id, float volume, float speed) override;

    // What a track's record holds, for tests; null for an id that is not registered.
    struct TrackState {
        float volume;
        float fadeRate;
        float maxVolume;
        bool stopWhenFaded;
        MusicChannel::State state;
    };
    std::optional<TrackState> GetTrackState(int id) const;

private:
    struct Track {
        std::unique_ptr<MusicChannel> channel;
        float volume = 0.0f;
        float fadeRate = 0.0f; // volume per step; 0 while no fade runs
        float maxVolume = 1.0f;
        bool stopWhenFaded = false;
        bool sliding = false; // the fade ends at slideTarget
        float slideTarget = 0.0f;
        int channelVolume = 100; // hundredths, as last set
        int amplify = 50; // modules: hundredths, 50 as written
    };

    // The helpers below run under the lock.
    Track* Find(int id);
    // Logs and answers true when id holds a track already.
    bool RefuseTakenId(int id, const char* path);
    void Silence(Track& track);
    // The channel volume becomes the track volume in whole hundredths.
    void SetChannelVolume(Track& track);
    void ApplyGain(Track& track) const;
    void StartFade(Track& track, float rate, bool stopWhenFaded);
    // Plays the track from offset as PlayTrack and FadeInTrack do.
    void Start(Track& track, int offset, bool noLoop, bool restartModule);
    void Free(Track& track);

    std::shared_ptr<AudioMixer> mMixer;
    mutable std::mutex mLock; // over mTracks and mGlobalVolume
    std::map<int, Track> mTracks;
    int mGlobalVolume = 100; // hundredths
};

} // namespace Fw
