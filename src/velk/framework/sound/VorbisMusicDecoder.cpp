#include "velk/framework/sound/VorbisMusicDecoder.h"

#include "velk/framework/sound/OggStreamEnd.h"
#include "velk/framework/sound/SoundFileIo.h"
#include "velk/framework/sound/StereoMixdown.h"

#include <algorithm>
#include <vector>

namespace Fw {

namespace {

// vorbisfile's state points into itself, so it is opened in place and never moved.
class VorbisMusicDecoder final : public MusicDecoder {
public:
    VorbisMusicDecoder(const std::string& path, std::unique_ptr<PakHandle> file)
        : MusicDecoder(path, 0, 0)
        , mFile(std::move(file))
    {
    }

    ~VorbisMusicDecoder() override
    {
        if (mOpen) {
            ov_clear(&mVorbis);
        }
    }

    // The stream's format, or the reason it cannot be played.
    bool Open(std::string& error)
    {
        // A file cut short plays up to its cut; vorbisfile takes it for a shorter stream, so its
        // end is checked for the damage to be told.
        if (const std::string fault = OggStreamEndFault(mFile->Get(), mFile->Size()); !fault.empty()) {
            SetDamage(GetPath() + ": " + fault);
        }
        if (ov_open_callbacks(mFile->Get(), &mVorbis, nullptr, 0, kPakVorbisCallbacks) != 0) {
            error = GetPath() + ": not a readable Ogg Vorbis stream";
            return false;
        }
        mOpen = true;
        const vorbis_info* info = ov_info(&mVorbis, -1);
        if (info == nullptr || info->channels < 1 || info->rate < 1) {
            error = GetPath() + ": unsupported channels or rate";
            return false;
        }
        // More than two channels play mixed down to stereo.
        mSourceChannels = info->channels;
        SetFormat(std::min(mSourceChannels, 2), static_cast<int>(info->rate));
        return true;
    }

    bool SeekFrame(std::uint64_t frame) override
    {
        return ov_pcm_seek(&mVorbis, static_cast<ogg_int64_t>(frame)) == 0;
    }

protected:
    int Decode(std::int16_t* out, int frames, std::string& error) override
    {
        const int frameBytes = 2 * mSourceChannels;
        char* bytes = reinterpret_cast<char*>(out);
        if (mSourceChannels > 2) {
            mSource.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mSourceChannels));
            bytes = reinterpret_cast<char*>(mSource.data());
        }
        const int wanted = frames * frameBytes;
        int done = 0;
        while (done < wanted) {
            int section = 0;
            const long got = ov_read(&mVorbis, bytes + done, wanted - done, 0, 2, 1, &section);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                error = GetPath() + ": damaged Ogg Vorbis data (error " + std::to_string(got) + ")";
                return -1;
            }
            const vorbis_info* info = ov_info(&mVorbis, section);
            if (info == nullptr || info->channels != mSourceChannels || info->rate != Rate()) {
                error = GetPath() + ": a chained stream changes its channels or rate";
                return -1;
            }
            done += static_cast<int>(got);
        }
        const int decoded = done / frameBytes;
        if (mSourceChannels > 2) {
            MixDownToStereo(mSource.data(), out, static_cast<std::size_t>(decoded), mSourceChannels);
        }
        return decoded;
    }

private:
    std::unique_ptr<PakHandle> mFile;
    int mSourceChannels = 0; // the stream's own channels; Channels() is at most 2
    std::vector<std::int16_t> mSource; // the frames of more than two channels, before the mixdown
    OggVorbis_File mVorbis {};
    bool mOpen = false;
};

} // namespace

std::unique_ptr<MusicDecoder> OpenVorbisMusic(const std::string& path, std::string& error)
{
    return OpenStreamDecoder<VorbisMusicDecoder>(path, error);
}

} // namespace Fw
