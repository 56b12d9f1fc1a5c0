/*
 * Mixes playing voices and added sources into one block of 16-bit stereo output. Render clears a
 * float buffer, lets each voice and then each source add to it, applies the master gain and
 * converts the sums to samples. Voices enter and leave the mixer's list in their constructor and
 * destructor, and their setters take the same lock Render holds while mixing them, so a change
 * falls between two blocks. AcquireAudioMixer opens the output device for the first user and
 * shares it with later ones.
 */
#include "velk/framework/sound/AudioMixer.h"

#include "velk/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Fw {

namespace {

// Positions and steps are fixed point: the whole frame in the upper 32 bits, the fraction in the
// lower 32. A step thus adds up without drift, but a buffer must have fewer than 2^32 frames.
constexpr int kFractionBits = 32;
constexpr double kFractionScale = 4294967296.0; // 2^32
constexpr float kInverseFractionScale = 1.0f / 4294967296.0f;

// Rounds to the nearest integer, ties to even as lrint does, in a form the compiler vectorises (this
// runs for every sample the device plays): adding 1.5 x 2^23 leaves the rounded integer in the low
// bits of the float's mantissa.
std::int16_t ToSample(float value)
{
    // Clamping first keeps the sum where neighbouring floats are exactly 1 apart, so the addition
    // itself rounds: 2.5 becomes 2 and 3.5 becomes 4.
    const float shifted = std::clamp(value, -32768.0f, 32767.0f) + 12582912.0f;
    std::int32_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<std::int16_t>(bits - 0x4B400000);
}

// One sample of the buffer as a signed 16-bit value.
template <class Sample> float SampleAt(const std::uint8_t* bytes, std::uint64_t index);

// Copied rather than cast, since a byte buffer promises no alignment for 16-bit reads.
template <> float SampleAt<std::int16_t>(const std::uint8_t* bytes, std::uint64_t index)
{
    std::int16_t value;
    std::memcpy(&value, bytes + index * 2, 2);
    return value;
}

template <> float SampleAt<std::uint8_t>(const std::uint8_t* bytes, std::uint64_t index)
{
    // Unsigned bytes have their silence at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512, the scale of the 16-bit samples.
    return (static_cast<float>(bytes[index]) - 128.0f) * 256.0f;
}

} // namespace

// Takes hundredths of a decibel: 0 gives 1, -2000 gives 0.1. The silence limit gives a true zero,
// which the power alone would never reach.
float GainOfDb100(int db100)
{
    if (db100 <= kSilenceDb100) {
        return 0.0f;
    }
    return std::pow(10.0f, static_cast<float>(db100) / 2000.0f);
}

AudioVoice::AudioVoice(AudioMixer& mixer, std::shared_ptr<const PcmBuffer> pcm)
    : mMixer(mixer)
    , mPcm(std::move(pcm))
    , mFrameCount(mPcm->FrameCount())
    , mFrequency(std::clamp(mPcm->rate, kMinFrequency, kMaxFrequency))
{
    // Source frames per output frame: a buffer at half the device's rate gets 2^31, half a frame
    // each time.
    mStep = static_cast<std::uint64_t>(static_cast<double>(mFrequency) / Plat::kAudioRate * kFractionScale);
    std::lock_guard hold(mMixer.mLock);
    // Registered last, when the voice is ready to be mixed. The mixer keeps a bare pointer and the
    // destructor uses the mixer again, so the mixer must outlive its voices.
    mMixer.mVoices.push_back(this);
}

AudioVoice::~AudioVoice()
{
    std::lock_guard hold(mMixer.mLock);
    std::erase(mMixer.mVoices, this);
}

void AudioVoice::Play(bool loop)
{
    std::lock_guard hold(mMixer.mLock);
    mLoop = loop;
    // An empty buffer never plays, which spares MixFrames a read from no data and a modulo by
    // zero. The position is left alone: only Stop or reaching the end rewinds it.
    mPlaying = mFrameCount > 0;
}

void AudioVoice::Stop()
{
    std::lock_guard hold(mMixer.mLock);
    mPlaying = false;
    mPosition = 0;
}

bool AudioVoice::IsPlaying() const
{
    std::lock_guard hold(mMixer.mLock);
    return mPlaying;
}

void AudioVoice::SetVolume(int db100)
{
    std::lock_guard hold(mMixer.mLock);
    mVolume = std::clamp(db100, kSilenceDb100, 0);
    UpdateGains();
}

void AudioVoice::SetPan(int pan)
{
    std::lock_guard hold(mMixer.mLock);
    mPan = std::clamp(pan, -10000, 10000);
    UpdateGains();
}

void AudioVoice::SetFrequency(int hertz)
{
    std::lock_guard hold(mMixer.mLock);
    mFrequency = std::clamp(hertz, kMinFrequency, kMaxFrequency);
    mStep = static_cast<std::uint64_t>(static_cast<double>(mFrequency) / Plat::kAudioRate * kFractionScale);
}

int AudioVoice::GetFrequency() const
{
    std::lock_guard hold(mMixer.mLock);
    return mFrequency;
}

// Called with the mixer's lock held. Pan only turns the far side down: 2000 gives the left side a
// factor of 0.1 and leaves the right at 1.
void AudioVoice::UpdateGains()
{
    const float gain = GainOfDb100(mVolume);
    mGainLeft = gain * GainOfDb100(-std::max(mPan, 0));
    mGainRight = gain * GainOfDb100(std::min(mPan, 0));
}

// Render calls this under the mixer's lock. The sample format is chosen once per block, so the
// inner loop has no test for it; other than 16 bits is read as 8, other than two channels as mono.
void AudioVoice::MixInto(float* sums, int frames)
{
    if (!mPlaying) {
        return;
    }
    const bool wide = mPcm->bits == 16;
    if (mPcm->channels == 2) {
        wide ? MixFrames<std::int16_t, 2>(sums, frames) : MixFrames<std::uint8_t, 2>(sums, frames);
    } else {
        wide ? MixFrames<std::int16_t, 1>(sums, frames) : MixFrames<std::uint8_t, 1>(sums, frames);
    }
}

// Linear interpolation between the frame at the position and the next one; past the last frame
// the next one is the first (looping) or silence.
template <class Sample, int Channels> void AudioVoice::MixFrames(float* sums, int frames)
{
    const std::uint8_t* bytes = mPcm->bytes.data();
    const std::uint64_t end = mFrameCount << kFractionBits;
    const float left = mGainLeft;
    const float right = mGainRight;
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t index = mPosition >> kFractionBits;
        const float t = static_cast<float>(mPosition & 0xFFFFFFFFu) * kInverseFractionScale;
        std::uint64_t next = index + 1;
        const bool atEnd = next == mFrameCount;
        if (atEnd) {
            next = 0;
        }
        for (int c = 0; c < Channels; ++c) {
            const float a = SampleAt<Sample>(bytes, index * Channels + c);
            const float b = atEnd && !mLoop ? 0.0f : SampleAt<Sample>(bytes, next * Channels + c);
            // At position 2.25, frames 2 and 3 holding 100 and 200 give 100 + 100 * 0.25 = 125.
            const float value = a + (b - a) * t;
            if (Channels == 1) {
                sums[2 * i] += value * left;
                sums[2 * i + 1] += value * right;
            } else {
                sums[2 * i + c] += value * (c == 0 ? left : right);
            }
        }
        mPosition += mStep;
        if (mPosition >= end) {
            if (!mLoop) {
                mPlaying = false;
                // Rewound so that the next Play begins at the start; the rest of the block gets
                // nothing from this voice.
                mPosition = 0;
                return;
            }
            // Keeps the overshoot, so a loop stays in time: with 100 frames, 101.5 becomes 1.5.
            // The modulo also covers a step longer than the whole buffer.
            mPosition %= end;
        }
    }
}

std::unique_ptr<AudioVoice> AudioMixer::CreateVoice(std::shared_ptr<const PcmBuffer> pcm)
{
    return std::make_unique<AudioVoice>(*this, std::move(pcm));
}

void AudioMixer::AddSource(AudioSource& source)
{
    std::lock_guard hold(mSourceLock);
    mSources.push_back(&source);
}

// Waits for a mix in progress, so once this returns Render no longer uses the source.
void AudioMixer::RemoveSource(AudioSource& source)
{
    std::lock_guard hold(mSourceLock);
    std::erase(mSources, &source);
}

void AudioMixer::Render(std::int16_t* out, int frames)
{
    // Summed as floats so that loud voices do not clip among themselves: two at 30000 make 60000,
    // and a master gain of 0.5 still brings out 30000. Only ToSample limits the range.
    mSums.assign(static_cast<std::size_t>(frames) * Plat::kAudioChannels, 0.0f);
    {
        std::lock_guard hold(mLock);
        for (AudioVoice* voice : mVoices) {
            voice->MixInto(mSums.data(), frames);
        }
    }
    {
        std::lock_guard hold(mSourceLock);
        for (AudioSource* source : mSources) {
            source->MixInto(mSums.data(), frames);
        }
    }
    const float master = Plat::GetMasterGain();
    const float* sums = mSums.data();
    const std::size_t count = mSums.size();
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = ToSample(sums[i] * master);
    }
}

namespace {

// The device and the mixer it pulls from; the output goes first so that no pull outlives the mixer.
struct SharedAudio {
    AudioMixer mixer;
    std::unique_ptr<Plat::AudioOutput> output;
};

std::mutex gSharedLock;
// Weak, so the device closes when the last user lets go of the mixer and the next call opens it
// anew.
std::weak_ptr<SharedAudio> gShared;

} // namespace

std::shared_ptr<AudioMixer> AcquireAudioMixer()
{
    // Held while the device opens, so two simultaneous first callers share one.
    std::lock_guard hold(gSharedLock);
    std::shared_ptr<SharedAudio> shared = gShared.lock();
    if (!shared) {
        shared = std::make_shared<SharedAudio>();
        std::string error;
        shared->output = Plat::OpenAudioOutput(shared->mixer, error);
        if (!shared->output) {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Sound: " << error << '\n';
            // Nothing has been stored in gShared, so a later call tries the device again.
            return nullptr;
        }
        gShared = shared;
    }
    // Points to the mixer but shares ownership of the whole SharedAudio, which keeps the output
    // running as long as the mixer is held.
    return std::shared_ptr<AudioMixer>(shared, &shared->mixer);
}

} // namespace Fw
