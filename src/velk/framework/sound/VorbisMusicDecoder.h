#pragma once

#include "velk/framework/sound/MusicDecoder.h"

namespace Fw {

// Ogg Vorbis music, decoded with vorbisfile as it plays; more than two channels are mixed down to
// stereo (StereoMixdown.h). Null with the reason when the file is not there or is no Ogg Vorbis
// stream.
std::unique_ptr<MusicDecoder> OpenVorbisMusic(const std::string& path, std::string& error);

} // namespace Fw
