#pragma once

#include "velk/framework/sound/AudioMixer.h"
#include "velk/framework/sound/MusicDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Fw {

// One music track in the mixer: it pulls frames from its decoder as the device plays, turns them
// into stereo at 44100 Hz by linear interpolation and adds them at its gain. The main thread changes
// its state, the audio thread mixes it; both under the channel's lock. Damaged data stops the track
// for good: it stays silent and keeps the reason until the main thread takes it (TakeError).
class MusicChannel : public AudioSource {
public:
    enum class State { Stopped, Playing, Paused };

    explicit MusicChannel(std::unique_ptr<MusicDecoder> decoder);

    bool IsModule() const { return mDecoder->IsModule(); }
    const std::string& GetPath() const { return mDecoder->GetPath(); }

    // Plays on from where the track is, or from its first frame with restart. A damaged track
    // stays stopped.
    void Play(bool restart);
    // Stops where the track is.
    void Stop();
    // Pauses a playing track.
    void Pause();
    State GetState() const;
    void SetLooping(bool loop);
    // Streams: goes to a byte position of the decoded 16-bit output. False when it cannot.
    bool SetBytePosition(std::uint64_t bytes);
    // Modules: goes to the start of an order. False for a stream or an order the module lacks.
    bool SetOrder(int order);
    // The linear gain of every sample, 1 as decoded.
    void SetGain(float gain);
    // The reason the track stopped on damaged data, once; empty when there is none (new).
    std::string TakeError();

    void MixInto(float* sums, int frames) override;

private:
    // Under the lock: keeps the frame at the position and decodes more frames after it. False when
    // the decoder reported damage.
    bool Refill();
    void Rewind();

    mutable std::mutex mLock;
    std::unique_ptr<MusicDecoder> mDecoder;
    State mState = State::Stopped;
    bool mDamaged = false;
    bool mEnded = false; // the decoder has no more frames
    std::string mError;
    float mGain = 1.0f;
    // Decoded frames at the decoder's channels; the position within them and the step per output
    // frame are fixed point with 32 fraction bits.
    std::vector<std::int16_t> mBlock;
    std::uint64_t mBlockFrames = 0;
    std::uint64_t mPosition = 0;
    std::uint64_t mStep;
};

} // namespace Fw
