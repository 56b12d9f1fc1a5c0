#include "velk/framework/sound/MusicDecoder.h"

#include "velk/framework/sound/ModuleMusicDecoder.h"
#include "velk/framework/sound/Mp3MusicDecoder.h"
#include "velk/framework/sound/VorbisMusicDecoder.h"
#include "velk/framework/sound/WaveMusicDecoder.h"

#include <algorithm>
#include <cctype>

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
    if (got != 0 || !mLoop || IsModule()) {
        return got;
    }
    if (!SeekFrame(0)) {
        error = mPath + ": cannot go back to the start to loop";
        return -1;
    }
    return Decode(out, frames, error);
}

std::string MusicExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::unique_ptr<MusicDecoder> OpenMusicDecoder(const std::string& path, std::string& error)
{
    const std::string extension = MusicExtension(path);
    if (extension == "wav") {
        return OpenWaveMusic(path, error);
    }
    if (extension == "ogg") {
        return OpenVorbisMusic(path, error);
    }
    if (extension == "mp3") {
        return OpenMp3Music(path, error);
    }
    return OpenModuleMusic(path, error);
}

} // namespace Fw
