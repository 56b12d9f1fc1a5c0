#pragma once

#include "platform/AudioOutput.h"
#include "velk/framework/sound/PcmBuffer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Fw {

class AudioMixer;

// Hundredths of a decibel: 0 is full volume, -10000 silence.
inline constexpr int kSilenceDb100 = -10000;
inline constexpr int kMinFrequency = 100; // Hz
inline constexpr int kMaxFrequency = 200000; // Hz

// The linear gain of an attenuation in hundredths of a decibel: 10^(db / 2000); 0 at -10000 or
// below.
float GainOfDb100(int db100);

// One voice of the mixer: a position in a shared sound with its own volume, pan, frequency and
// looping. Made by AudioMixer::CreateVoice; the mixer must outlive it. Its operations may be called
// from any thread; they take the mixer's lock.
class AudioVoice {
public:
    AudioVoice(AudioMixer& mixer, std::shared_ptr<const PcmBuffer> pcm);
    // Leaves the mixer; a render running on the audio thread finishes first.
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Plays from the current position; a looping voice starts again at the start when it reaches
    // the end, any other stops there and goes back to the start.
    void Play(bool loop);
    // Stops and goes back to the start.
    void Stop();
    bool IsPlaying() const;
    // Hundredths of a decibel, clamped to -10000..0.
    void SetVolume(int db100);
    // -10000 (right side silent) .. 10000 (left side silent): the other side is attenuated by the
    // value in hundredths of a decibel.
    void SetPan(int pan);
    // Frames per second to play at, clamped to 100..200000; the sound's own rate at first.
    void SetFrequency(int hertz);
    int GetFrequency() const;

private:
    friend class AudioMixer;

    // Under the mixer's lock, on the audio thread: adds `frames` frames into the stereo sums.
    void MixInto(float* sums, int frames);
    template <class Sample, int Channels> void MixFrames(float* sums, int frames);
    void UpdateGains();

    AudioMixer& mMixer;
    std::shared_ptr<const PcmBuffer> mPcm;
    std::uint64_t mFrameCount;
    // Position and step in frames, fixed point with 32 fraction bits.
    std::uint64_t mPosition = 0;
    std::uint64_t mStep = 0;
    int mVolume = 0;
    int mPan = 0;
    int mFrequency;
    bool mPlaying = false;
    bool mLoop = false;
    float mGainLeft = 1.0f;
    float mGainRight = 1.0f;
};

// Something the mixer pulls stereo frames from besides its voices: a stream that decodes as it
// plays (music). It keeps its own lock; the mixer calls it under the lock of its source list.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // On the audio thread: adds `frames` stereo frames at 44100 Hz into sums (left, right).
    virtual void MixInto(float* sums, int frames) = 0;
};

// Our mixer in place of the system's: sums every playing voice and every source into the device's
// stereo 16-bit frames at 44100 Hz, resampling each voice by linear interpolation, and applies the
// program's master gain (Plat::GetMasterGain). Voices change under the mixer's lock while the audio
// thread renders. Sources are mixed under a second lock, so that decoding a stream never holds up
// the voices' operations. Lock order: the source list's lock before a source's own lock.
class AudioMixer : public Plat::AudioRenderer {
public:
    AudioMixer() = default;
    // Every voice must be gone first.
    ~AudioMixer() override = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A stopped voice on pcm at full volume, centred, at the sound's own rate.
    std::unique_ptr<AudioVoice> CreateVoice(std::shared_ptr<const PcmBuffer> pcm);

    // Mixes the source from the next render on; the source must stay until removed.
    void AddSource(AudioSource& source);
    // Stops mixing the source; a render that is mixing it finishes first.
    void RemoveSource(AudioSource& source);

    // The audio thread's entry point; tests call it to read what the voices make. One thread at a
    // time.
    void Render(std::int16_t* out, int frames) override;

private:
    friend class AudioVoice;

    mutable std::mutex mLock; // over the voice list and every voice's state
    std::vector<AudioVoice*> mVoices; // not owned
    std::mutex mSourceLock; // over the source list
    std::vector<AudioSource*> mSources; // not owned
    std::vector<float> mSums; // Render's scratch
};

// The one audio device of the program, shared by sound effects and music: the first call opens the
// device with a new mixer; later calls share it while anyone holds it, and the last holder closes
// it. Null, with the reason logged, when no device opens.
std::shared_ptr<AudioMixer> AcquireAudioMixer();

} // namespace Fw
