#pragma once

#include "velk/framework/sound/MusicDecoder.h"

namespace Fw {

// A tracker module (any format libopenmpt reads), read whole when opened and rendered as stereo at
// the device's rate as it plays. Null with the reason when the file is not there or libopenmpt
// refuses it.
std::unique_ptr<MusicDecoder> OpenModuleMusic(const std::string& path, std::string& error);

} // namespace Fw
