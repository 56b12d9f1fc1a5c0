/*
 * Resamples one decoded track to the device's rate and adds it to the mixer's sums. MixInto drives
 * the work: when the block of decoded frames runs short it calls Refill, then mixes as many output
 * frames as the block allows, and repeats until the request is filled or the track ends. The
 * position counts from the block's start, so Refill lowers it by the frames it discards, and a
 * seek must call Rewind to drop frames from the old place. Refill and Rewind take no lock
 * themselves and rely on the caller holding it.
 */
#include "velk/framework/sound/MusicChannel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Fw {

namespace {

// Frames decoded at a time: about 46 ms at 44100 Hz.
constexpr std::uint64_t kBlockFrames = 2048;
constexpr int kFractionBits = 32;
// 1 / 2^32, which turns the low 32 bits of a position into a fraction from 0 to 1.
constexpr float kInverseFractionScale = 1.0f / 4294967296.0f;

} // namespace

// The decoder must already know its format, with a rate above 0, because MixInto divides by the
// step. The block has one frame more than a full read, for the frame that Refill carries over. A
// 22050 Hz stream on a 44100 Hz device gets the step 2^31, half a frame per output frame.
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
        // Without this, frames decoded before the seek would still be heard first.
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
    // A stopped track stays stopped, so that it does not pass for one waiting to be resumed.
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
    // Makes MixInto ask the decoder again: a track at its end may now have more to give. If it has
    // not, the next Refill sets the flag again.
    mEnded = false;
}

bool MusicChannel::SetBytePosition(std::uint64_t bytes)
{
    std::lock_guard hold(mLock);
    // Two bytes per sample and channel: byte 400 of a stereo stream is frame 100, and a position
    // inside a frame rounds down. On failure the block and position stay as they were.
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
    // Leaves mError empty, so each reason is handed out once.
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
    // Frames from the position onwards, at most 1 when MixInto calls. With 2049 frames and index
    // 2048, one is kept and the position drops by 2048 to index 0. If a large step has already
    // jumped past the block, none is kept and the position still holds the distance left to skip.
    const std::uint64_t kept = index < mBlockFrames ? mBlockFrames - index : 0;
    std::memmove(mBlock.data(), mBlock.data() + (mBlockFrames - kept) * channels, kept * channels * 2);
    mPosition -= (mBlockFrames - kept) << kFractionBits;
    mBlockFrames = kept;
    // Kept and wanted frames add up to exactly the block's size.
    const int wanted = static_cast<int>(kBlockFrames + 1 - kept);
    const int got = mDecoder->Read(mBlock.data() + kept * channels, wanted, mError);
    if (got < 0) {
        mDamaged = true;
        mState = State::Stopped;
        return false;
    }
    // Only a count of 0 means the end. A short read is normal, and MixInto just calls again.
    mEnded = got == 0;
    mBlockFrames += static_cast<std::uint64_t>(got);
    return true;
}

namespace {

// Adds `count` output frames from the block at the position, advancing it; the frame after each
// position is in the block (or is silence past an ended stream's last frame, when `last` is set).
template <int Channels>
void MixRun(const std::int16_t* block, std::uint64_t blockFrames, std::uint64_t& position, std::uint64_t step,
    float gain, float* sums, int count)
{
    for (int i = 0; i < count; ++i) {
        // Position 1.5 gives index 1 and t 0.5, so samples 100 and 200 there mix as 150, before
        // the gain.
        const std::uint64_t index = position >> kFractionBits;
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * kInverseFractionScale;
        // Keeps the read of the following frame inside the block: the stream's last frame fades
        // towards 0 instead.
        const bool last = index + 1 >= blockFrames;
        for (int c = 0; c < Channels; ++c) {
            const float a = block[Channels * index + c];
            const float b = last ? 0.0f : block[Channels * (index + 1) + c];
            const float value = (a + (b - a) * t) * gain;
            sums[2 * i + c] += value;
            // A mono sample goes to both output sides.
            if (Channels == 1) {
                sums[2 * i + 1] += value;
            }
        }
        position += step;
    }
}

// A stream at the device's own rate: a plain copy at the gain.
template <int Channels> void MixCopy(const std::int16_t* in, float gain, float* sums, int count)
{
    for (int i = 0; i < count; ++i) {
        const float left = in[Channels * i] * gain;
        sums[2 * i] += left;
        sums[2 * i + 1] += Channels == 1 ? left : in[Channels * i + 1] * gain;
    }
}

} // namespace

void MusicChannel::MixInto(float* sums, int frames)
{
    std::lock_guard hold(mLock);
    if (mState != State::Playing) {
        return;
    }
    const bool stereo = mDecoder->Channels() == 2;
    const std::uint64_t one = std::uint64_t { 1 } << kFractionBits;
    int done = 0;
    while (done < frames) {
        // The frame after the position is needed too, unless the stream has ended.
        while ((mPosition >> kFractionBits) + 1 >= mBlockFrames && !mEnded) {
            // The decoder reported damage and Refill has stopped the track. What this call has
            // mixed so far stays in the sums.
            if (!Refill()) {
                return;
            }
        }
        // Reached only with mEnded set: the last frame has been played out.
        if ((mPosition >> kFractionBits) >= mBlockFrames) {
            mState = State::Stopped;
            return;
        }
        // The run of output frames whose positions lie before the block's last frame (or, once the
        // stream has ended, on it).
        const std::uint64_t end = (mBlockFrames - (mEnded ? 0 : 1)) << kFractionBits;
        // Rounds up, to count each output frame that starts before end. From position 0 in a block
        // of 2049 frames at half a frame per step, that is 4096. The checks above keep the
        // position below end, so the count is at least 1 and the loop moves on.
        const std::uint64_t room = (end - mPosition + mStep - 1) / mStep;
        const int count
            = static_cast<int>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(frames - done)));
        float* out = sums + 2 * done;
        // Interpolation can be skipped only if each output frame falls exactly on a decoded one: a
        // step of one and no fraction.
        if (mStep == one && (mPosition & 0xFFFFFFFFu) == 0) {
            const std::int16_t* in = mBlock.data() + (mPosition >> kFractionBits) * (stereo ? 2 : 1);
            stereo ? MixCopy<2>(in, mGain, out, count) : MixCopy<1>(in, mGain, out, count);
            mPosition += static_cast<std::uint64_t>(count) << kFractionBits;
        } else if (stereo) {
            MixRun<2>(mBlock.data(), mBlockFrames, mPosition, mStep, mGain, out, count);
        } else {
            MixRun<1>(mBlock.data(), mBlockFrames, mPosition, mStep, mGain, out, count);
        }
        done += count;
    }
}

} // namespace Fw
