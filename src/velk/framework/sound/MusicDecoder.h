#pragma once

#include "velk/framework/sound/SoundFileIo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Fw {

// A music file opened for playing: it decodes signed 16-bit interleaved frames at the file's own
// rate and channels as the track plays, read through the file layer (archives included). Used by one
// thread at a time (its channel's lock).
class MusicDecoder {
public:
    virtual ~MusicDecoder() = default;
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;

    const std::string& GetPath() const { return mPath; }
    int Channels() const { return mChannels; }
    int Rate() const { return mRate; }
    // Tracker modules answer true, streams (wav, ogg, mp3) false.
    virtual bool IsModule() const { return false; }
    // What is wrong with a file that still plays, naming the file: a file cut short plays up to
    // its cut. Empty for a whole file.
    const std::string& GetDamage() const { return mDamage; }

    // Up to `frames` frames into out: the number decoded, 0 at the end (a looping stream starts
    // again from its first frame instead), -1 when the data is damaged, with the reason in error.
    int Read(std::int16_t* out, int frames, std::string& error);
    // Whether the end starts the music again. A module loops the way its author set it.
    virtual void SetLooping(bool loop) { mLoop = loop; }
    // Goes to the frame `frame` counted from the start; false when the file cannot go there.
    virtual bool SeekFrame(std::uint64_t frame) = 0;
    // Modules: goes to the start of the order `order`; false for a stream or an order the module
    // does not have.
    virtual bool SeekOrder(int) { return false; }

protected:
    MusicDecoder(std::string path, int channels, int rate);
    // For decoders that learn the format once the file is open.
    void SetFormat(int channels, int rate)
    {
        mChannels = channels;
        mRate = rate;
    }
    void SetDamage(std::string damage) { mDamage = std::move(damage); }
    // The decoding itself: like Read without the looping.
    virtual int Decode(std::int16_t* out, int frames, std::string& error) = 0;

    bool mLoop = false;

private:
    std::string mPath;
    int mChannels;
    int mRate;
    std::string mDamage;
};

// The part of path after its last '.', in lower case; empty without a dot.
std::string MusicExtension(const std::string& path);

// The kinds of music file, each played by a decoder of its own.
enum class MusicFormat { Wave, Vorbis, Mp3, Module };

// The kind of the music file at path by what it holds: an Ogg stream ("OggS"), RIFF/WAVE, MPEG
// audio (an ID3 tag or a frame header at its start) or a tracker module (by the module library's
// own probe of its first bytes). When its first bytes are none of these, or it cannot be read, its
// extension decides: "wav", "ogg" and "mp3" name streams, anything else a module.
MusicFormat MusicFormatOf(const std::string& path);

// A stream decoder of type Decoder on the file at path, opened through the file layer: Decoder is
// made from the path and the open handle, and its Open(error) reads the stream's format. Null with
// the reason in error when the file is not there or Open fails.
template <class Decoder>
std::unique_ptr<MusicDecoder> OpenStreamDecoder(const std::string& path, std::string& error)
{
    auto file = std::make_unique<PakHandle>(path);
    if (!*file) {
        error = path + ": no such file";
        return nullptr;
    }
    auto decoder = std::make_unique<Decoder>(path, std::move(file));
    if (!decoder->Open(error)) {
        return nullptr;
    }
    return decoder;
}

// Opens the music file at path with the decoder of its kind (MusicFormatOf). Null, with the reason
// in error (naming the file), when it cannot be played.
std::unique_ptr<MusicDecoder> OpenMusicDecoder(const std::string& path, std::string& error);

} // namespace Fw
