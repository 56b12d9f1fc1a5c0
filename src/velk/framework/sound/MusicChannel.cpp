#include "velk/framework/sound/MusicChannel.h"

#include <cstring>
#include <utility>

namespace Fw {

namespace {

// Frames decoded at a time: about 46 ms at 44100 Hz.
constexpr std::uint64_t kBlockFrames = 2048;
constexpr int kFractionBits = 32;
constexpr float kInverseFractionScale = 1.0f / 4294967296.0f;

} // namespace

MusicChannel::MusicChannel(std::unique_ptr<MusicDecoder> decoder)
    : mDecoder(std::move(decoder))
    , mBlock((kBlockFrames + 1) * static_cast<std::size_t>(mDecoder->Channels()))
    , mStep((static_cast<std::uint64_t>(mDecoder->Rate()) << kFractionBits) / Plat::kAudioRate)
{
}

void MusicChannel::Play(bool restart)
{
    std::lock_guard hold(mLock);
    if (mDamaged) {
        return;
    }
    if (restart) {
        mDecoder->SeekFrame(0);
        Rewind();
    }
    mState = State::Playing;
}

void MusicChannel::Stop()
{
    std::lock_guard hold(mLock);
    mState = State::Stopped;
}

void MusicChannel::Pause()
{
    std::lock_guard hold(mLock);
    if (mState == State::Playing) {
        mState = State::Paused;
    }
}

MusicChannel::State MusicChannel::GetState() const
{
    std::lock_guard hold(mLock);
    return mState;
}

void MusicChannel::SetLooping(bool loop)
{
    std::lock_guard hold(mLock);
    mDecoder->SetLooping(loop);
    mEnded = false;
}

bool MusicChannel::SetBytePosition(std::uint64_t bytes)
{
    std::lock_guard hold(mLock);
    if (mDecoder->IsModule()
        || !mDecoder->SeekFrame(bytes / (2 * static_cast<std::uint64_t>(mDecoder->Channels())))) {
        return false;
    }
    Rewind();
    return true;
}

bool MusicChannel::SetOrder(int order)
{
    std::lock_guard hold(mLock);
    if (!mDecoder->SeekOrder(order)) {
        return false;
    }
    Rewind();
    return true;
}

void MusicChannel::SetGain(float gain)
{
    std::lock_guard hold(mLock);
    mGain = gain;
}

std::string MusicChannel::TakeError()
{
    std::lock_guard hold(mLock);
    return std::exchange(mError, {});
}

void MusicChannel::Rewind()
{
    mBlockFrames = 0;
    mPosition = 0;
    mEnded = false;
}

bool MusicChannel::Refill()
{
    const std::size_t channels = static_cast<std::size_t>(mDecoder->Channels());
    const std::uint64_t index = mPosition >> kFractionBits;
    const std::uint64_t kept = index < mBlockFrames ? mBlockFrames - index : 0;
    std::memmove(mBlock.data(), mBlock.data() + (mBlockFrames - kept) * channels, kept * channels * 2);
    mPosition -= (mBlockFrames - kept) << kFractionBits;
    mBlockFrames = kept;
    const int wanted = static_cast<int>(kBlockFrames + 1 - kept);
    const int got = mDecoder->Read(mBlock.data() + kept * channels, wanted, mError);
    if (got < 0) {
        mDamaged = true;
        mState = State::Stopped;
        return false;
    }
    mEnded = got == 0;
    mBlockFrames += static_cast<std::uint64_t>(got);
    return true;
}

void MusicChannel::MixInto(float* sums, int frames)
{
    std::lock_guard hold(mLock);
    if (mState != State::Playing) {
        return;
    }
    const bool stereo = mDecoder->Channels() == 2;
    const std::int16_t* block = mBlock.data();
    for (int i = 0; i < frames; ++i) {
        std::uint64_t index = mPosition >> kFractionBits;
        // The frame after the position is needed too, unless the stream has ended.
        while (index + 1 >= mBlockFrames && !mEnded) {
            if (!Refill()) {
                return;
            }
            index = mPosition >> kFractionBits;
        }
        if (index >= mBlockFrames) {
            mState = State::Stopped;
            return;
        }
        const float t = static_cast<float>(mPosition & 0xFFFFFFFFu) * kInverseFractionScale;
        const bool last = index + 1 >= mBlockFrames;
        float left;
        float right;
        if (stereo) {
            const float aLeft = block[2 * index];
            const float aRight = block[2 * index + 1];
            const float bLeft = last ? 0.0f : block[2 * index + 2];
            const float bRight = last ? 0.0f : block[2 * index + 3];
            left = aLeft + (bLeft - aLeft) * t;
            right = aRight + (bRight - aRight) * t;
        } else {
            const float a = block[index];
            const float b = last ? 0.0f : block[index + 1];
            left = right = a + (b - a) * t;
        }
        sums[2 * i] += left * mGain;
        sums[2 * i + 1] += right * mGain;
        mPosition += mStep;
    }
}

} // namespace Fw
