#pragma once

#include "velk/framework/sound/MusicDecoder.h"

namespace Fw {

// RIFF/WAVE music: uncompressed PCM of 8 or 16 bits, mono or stereo, read whole when opened (the
// file layer holds an archive entry in memory anyway). Null with the reason when it cannot play.
std::unique_ptr<MusicDecoder> OpenWaveMusic(const std::string& path, std::string& error);

} // namespace Fw
