#pragma once

#include "velk/framework/sound/MusicDecoder.h"

namespace Fw {

// MPEG audio music (layers I to III, usually .mp3), decoded with libmpg123 as it plays. Null with the
// reason when the file is not there or holds no MPEG audio frame. Data that breaks the frame
// sequence in mid-stream is reported as damage rather than skipped.
std::unique_ptr<MusicDecoder> OpenMp3Music(const std::string& path, std::string& error);

} // namespace Fw
