/*
 * Serves wave music from memory: the whole file is decoded when opened, and each Decode call
 * copies or widens the next frames from that buffer to 16 bits and moves the position on. A file
 * that is cut short still plays, with its damage recorded in the decoder.
 */
#include "velk/framework/sound/WaveMusicDecoder.h"

#include "velk/framework/sound/SoundDecoders.h"

#include <algorithm>
#include <cstring>

namespace Fw {

namespace {

class WaveMusicDecoder final : public MusicDecoder {
public:
    // The base reads the format through pcm before mPcm takes it over, since bases are initialised
    // before members.
    WaveMusicDecoder(const std::string& path, std::shared_ptr<const PcmBuffer> pcm, std::string damage)
        : MusicDecoder(path, pcm->channels, pcm->rate)
        , mPcm(std::move(pcm))
    {
        SetDamage(std::move(damage));
    }

    bool SeekFrame(std::uint64_t frame) override
    {
        // Held to the end, so that the subtraction in Decode cannot wrap below zero.
        mFrame = std::min<std::uint64_t>(frame, mPcm->FrameCount());
        return true;
    }

protected:
    int Decode(std::int16_t* out, int frames, std::string&) override
    {
        const std::uint64_t left = mPcm->FrameCount() - mFrame;
        const int count = static_cast<int>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(frames)));
        const std::size_t samples = static_cast<std::size_t>(count) * Channels();
        const std::uint8_t* bytes = mPcm->bytes.data() + mFrame * mPcm->BlockAlign();
        if (mPcm->bits == 16) {
            std::memcpy(out, bytes, samples * 2);
        } else {
            for (std::size_t i = 0; i < samples; ++i) {
                // Unsigned 8-bit silence is 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
                // 32512.
                out[i] = static_cast<std::int16_t>((bytes[i] - 128) * 256);
            }
        }
        mFrame += static_cast<std::uint64_t>(count);
        return count;
    }

private:
    std::shared_ptr<const PcmBuffer> mPcm;
    std::uint64_t mFrame = 0;
};

} // namespace

std::unique_ptr<MusicDecoder> OpenWaveMusic(const std::string& path, std::string& error)
{
    DecodedSound sound = DecodeWaveFile(path, WaveCut::PlayedUpToTheCut);
    if (!sound.pcm) {
        error = sound.error.empty() ? path + ": no such file" : sound.error;
        return nullptr;
    }
    return std::make_unique<WaveMusicDecoder>(path, std::move(sound.pcm), std::move(sound.damage));
}

} // namespace Fw
