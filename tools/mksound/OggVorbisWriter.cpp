#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Mksound {

namespace {

constexpr float kQuality = 0.3f;
constexpr int kSerial = 0x4B43; // any fixed value: a random one would change the bytes every run
constexpr std::size_t kChunk = 4096; // samples handed to the encoder at a time

// The encoder's state for one file; every part is cleared however the encoding ends.
class Encoder {
public:
    explicit Encoder(std::FILE* file)
        : mFile(file)
    {
        vorbis_info_init(&mInfo);
        vorbis_comment_init(&mComment);
    }
    ~Encoder()
    {
        if (mStarted) {
            ogg_stream_clear(&mStream);
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mDsp);
        }
        vorbis_comment_clear(&mComment);
        vorbis_info_clear(&mInfo);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(int channels, int sampleRate, std::string& error)
    {
        const int status = vorbis_encode_init_vbr(&mInfo, channels, sampleRate, kQuality);
        if (status != 0) {
            error = "the encoder refuses " + std::to_string(channels) + " channels at "
                + std::to_string(sampleRate) + " Hz (error " + std::to_string(status) + ")";
            return false;
        }
        mChannels = static_cast<std::size_t>(channels);
        vorbis_analysis_init(&mDsp, &mInfo);
        vorbis_block_init(&mDsp, &mBlock);
        ogg_stream_init(&mStream, kSerial);
        mStarted = true;

        ogg_packet identification, comment, codebooks;
        vorbis_analysis_headerout(&mDsp, &mComment, &identification, &comment, &codebooks);
        ogg_stream_packetin(&mStream, &identification);
        ogg_stream_packetin(&mStream, &comment);
        ogg_stream_packetin(&mStream, &codebooks);
        // The headers end on a page of their own, so audio starts on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&mStream, &page) != 0) {
            WritePage(page);
        }
        return true;
    }

    // samples: interleaved frames of the channels given to Start.
    void Encode(const std::vector<float>& samples)
    {
        const std::size_t frames = samples.size() / mChannels;
        for (std::size_t at = 0; at < frames; at += kChunk) {
            const std::size_t count = std::min(kChunk, frames - at);
            float** buffer = vorbis_analysis_buffer(&mDsp, static_cast<int>(count));
            for (std::size_t frame = 0; frame < count; ++frame) {
                for (std::size_t channel = 0; channel < mChannels; ++channel) {
                    buffer[channel][frame] = samples[(at + frame) * mChannels + channel];
                }
            }
            vorbis_analysis_wrote(&mDsp, static_cast<int>(count));
            Drain();
        }
        vorbis_analysis_wrote(&mDsp, 0); // end of stream
        Drain();
        ogg_page page;
        while (ogg_stream_flush(&mStream, &page) != 0) {
            WritePage(page);
        }
    }

    // Why writing a page failed; empty while every page was written.
    const std::string& WriteError() const { return mWriteError; }

private:
    // Moves every block the encoder has ready into packets and full pages into the file.
    void Drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
            vorbis_analysis(&mBlock, nullptr);
            vorbis_bitrate_addblock(&mBlock);
            while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1) {
                ogg_stream_packetin(&mStream, &packet);
                while (ogg_stream_pageout(&mStream, &page) != 0) {
                    WritePage(page);
                }
            }
        }
    }

    void WritePage(const ogg_page& page)
    {
        const auto header = static_cast<std::size_t>(page.header_len);
        const auto body = static_cast<std::size_t>(page.body_len);
        if (std::fwrite(page.header, 1, header, mFile) != header
            || std::fwrite(page.body, 1, body, mFile) != body) {
            if (mWriteError.empty()) {
                mWriteError = std::strerror(errno);
            }
        }
    }

    std::FILE* mFile;
    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mDsp {};
    vorbis_block mBlock {};
    ogg_stream_state mStream {};
    std::size_t mChannels = 1;
    bool mStarted = false;
    std::string mWriteError;
};

} // namespace

bool WriteOggVorbis(
    const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error)
{
    return WriteOggVorbis(path, samples, 1, sampleRate, error);
}

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
    std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    std::string failure;
    {
        Encoder encoder(file);
        if (encoder.Start(channels, sampleRate, failure)) {
            encoder.Encode(samples);
            failure = encoder.WriteError();
        }
    }
    if (std::fclose(file) != 0 && failure.empty()) {
        failure = std::strerror(errno);
    }
    if (!failure.empty()) {
        std::remove(path.c_str()); // a partial file would only fail later, in the game
        error = failure;
        return false;
    }
    return true;
}

} // namespace Mksound
