#pragma once

namespace Fw {

// The framework's music player: music files are registered under integer track ids and played,
// paused, faded and given volumes by id. Volumes are 0..1; fade speeds are volume units per fixed
// step of 20 ms (Update runs once per step). An id that is not registered makes every per-track
// operation do nothing and IsTrackPlaying answer false. Main thread only.
class MusicInterface {
public:
    virtual ~MusicInterface() = default;

    // False when there is no audio device: nothing loads and nothing is heard.
    virtual bool IsInitialized() = 0;
    // Registers the music file at path under id: "wav", "ogg" and "mp3" files are streams, files with
    // any other extension tracker modules. False when the file cannot be played or the id is taken.
    virtual bool LoadTrack(int id, const char* path) = 0;
    // Plays at the track's maximum volume, ending any fade. offset: for a stream a byte position in
    // its decoded 16-bit output (0 from the start, -1 from where it was); for a module the order
    // number to start at. noLoop plays once and stops at the end.
    virtual void PlayTrack(int id, int offset, bool noLoop) = 0;
    // Silences the track (volume 0) and stops it where it is.
    virtual void StopTrack(int id) = 0;
    virtual void PauseTrack(int id) = 0;
    // Plays on from where the track is.
    virtual void ResumeTrack(int id) = 0;
    virtual void StopAllTracks() = 0;
    virtual void UnloadTrack(int id) = 0;
    virtual void UnloadAllTracks() = 0;
    // Pauses the tracks that play; resumes the tracks that are paused.
    virtual void PauseAllTracks() = 0;
    virtual void ResumeAllTracks() = 0;
    // Starts the track as PlayTrack does (a module at order offset, or from its start with -1) at its
    // current volume, rising by speed each step up to its maximum volume.
    virtual void FadeInTrack(int id, int offset, float speed, bool noLoop) = 0;
    // Lowers the volume by speed each step down to 0; stopWhenFaded then stops the track, else it
    // plays on silently. A silent track starts no fade but keeps the stop flag.
    virtual void FadeOutTrack(int id, bool stopWhenFaded, float speed) = 0;
    virtual void FadeOutAllTracks(bool stopWhenFaded, float speed) = 0;
    virtual void SetTrackVolume(int id, float volume) = 0;
    // Lowers the volume to the new maximum when it is above it.
    virtual void SetTrackMaxVolume(int id, float volume) = 0;
    virtual bool IsTrackPlaying(int id) = 0;
    // The global volume of every stream and module.
    virtual void SetVolume(float volume) = 0;
    // Modules only: the amplification 0..1, 0.5 playing the module as written.
    virtual void SetTrackAmplify(int id, float amount) = 0;
    // One fixed step of 20 ms: advances the fades.
    virtual void Update() = 0;
    // Moves the volume towards `volume` (at most the maximum volume) by speed each step; the track
    // keeps playing when it arrives, also at 0.
    virtual void SlideTrackVolume(int id, float volume, float speed) = 0;
};

} // namespace Fw
