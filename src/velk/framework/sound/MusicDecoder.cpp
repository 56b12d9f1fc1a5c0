/*
 * Finds out what kind of music a file holds, opens the matching decoder, and gives stream decoders
 * their looping. OpenMusicDecoder asks MusicFormatOf, which looks at the first bytes and falls
 * back on the extension, and then calls the opener for that kind. Once a track plays, its frames
 * come through Read, which wraps the Decode of the concrete class.
 */
#include "velk/framework/sound/MusicDecoder.h"

#include "velk/framework/sound/ModuleMusicDecoder.h"
#include "velk/framework/sound/Mp3MusicDecoder.h"
#include "velk/framework/sound/VorbisMusicDecoder.h"
#include "velk/framework/sound/WaveMusicDecoder.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace Fw {

MusicDecoder::MusicDecoder(std::string path, int channels, int rate)
    : mPath(std::move(path))
    , mChannels(channels)
    , mRate(rate)
{
}

int MusicDecoder::Read(std::int16_t* out, int frames, std::string& error)
{
    const int got = Decode(out, frames, error);
    // Damage (-1) is returned as it is, as are frames. Modules are left out because their library
    // does the repeating, at the place the song names.
    if (got != 0 || !mLoop || IsModule()) {
        return got;
    }
    if (!SeekFrame(0)) {
        error = mPath + ": cannot go back to the start to loop";
        return -1;
    }
    // Tried once only: a stream without any frames gives 0 again, which goes to the caller as the
    // end instead of looping here for ever.
    return Decode(out, frames, error);
}

std::string MusicExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    // The unsigned parameter matters: tolower is undefined for negative values, which a plain char
    // above 127 can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

namespace {

MusicFormat FormatByExtension(const std::string& path)
{
    const std::string extension = MusicExtension(path);
    if (extension == "wav") {
        return MusicFormat::Wave;
    }
    if (extension == "ogg") {
        return MusicFormat::Vorbis;
    }
    // Any other extension, or none, means a module.
    return extension == "mp3" ? MusicFormat::Mp3 : MusicFormat::Module;
}

bool StartsWith(const std::vector<unsigned char>& head, std::size_t at, std::string_view magic)
{
    // The length is tested first, so a head that is too short is simply no match.
    return head.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), head.begin() + at);
}

// An MPEG audio frame header: eleven set sync bits, then a version, layer, bit rate and sample rate
// that are not reserved.
bool IsMpegFrameHeader(const std::vector<unsigned char>& head)
{
    if (head.size() < 4 || head[0] != 0xFF || (head[1] & 0xE0) != 0xE0) {
        return false;
    }
    // The bytes FF FB 90 give version 3, layer 1, bit rate 9 and sample rate 0, and pass. The
    // values refused below are the reserved ones, which helps to tell a header from other data
    // that happens to start with set bits.
    const int version = (head[1] >> 3) & 3;
    const int layer = (head[1] >> 1) & 3;
    const int bitRate = head[2] >> 4;
    const int sampleRate = (head[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

} // namespace

MusicFormat MusicFormatOf(const std::string& path)
{
    PakHandle file(path);
    if (!file) {
        return FormatByExtension(path);
    }
    const long size = file.Size();
    // At least 16 bytes, since the fixed signatures reach up to byte 12 whatever size the module
    // probe asks for.
    std::vector<unsigned char> head(std::max<std::size_t>(ModuleProbeBytes(), 16));
    // Cut to what was really read, so that the checks do not see the zero filling of a short file.
    head.resize(PakFRead(head.data(), 1, head.size(), file.Get()));
    if (StartsWith(head, 0, "OggS")) {
        return MusicFormat::Vorbis;
    }
    if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WAVE")) {
        return MusicFormat::Wave;
    }
    if (StartsWith(head, 0, "ID3") || IsMpegFrameHeader(head)) {
        return MusicFormat::Mp3;
    }
    // The fixed signatures go first and the library's probe last. A size that could not be told is
    // negative and must not reach the cast.
    if (size > 0 && IsTrackerModule(head.data(), head.size(), static_cast<std::uint64_t>(size))) {
        return MusicFormat::Module;
    }
    return FormatByExtension(path);
}

std::unique_ptr<MusicDecoder> OpenMusicDecoder(const std::string& path, std::string& error)
{
    switch (MusicFormatOf(path)) {
    case MusicFormat::Wave:
        return OpenWaveMusic(path, error);
    case MusicFormat::Vorbis:
        return OpenVorbisMusic(path, error);
    case MusicFormat::Mp3:
        return OpenMp3Music(path, error);
    case MusicFormat::Module:
        break;
    }
    return OpenModuleMusic(path, error);
}

} // namespace Fw
