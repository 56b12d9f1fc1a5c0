#pragma once

#include "velk/framework/sound/MusicDecoder.h"

namespace Fw {

// Ogg Vorbis music, decoded with vorbisfile as it plays. Null with the reason when the file is not
// there or is no Ogg Vorbis stream of one or two channels.
std::unique_ptr<MusicDecoder> OpenVorbisMusic(const std::string& path, std::string& error);

} // namespace Fw
