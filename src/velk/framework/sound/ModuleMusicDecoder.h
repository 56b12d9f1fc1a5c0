#pragma once

#include "velk/framework/sound/MusicDecoder.h"

#include <cstddef>
#include <cstdint>

namespace Fw {

// A tracker module (any format libopenmpt reads), read whole when opened and rendered as stereo at
// the device's rate as it plays. Null with the reason when the file is not there or libopenmpt
// refuses it.
std::unique_ptr<MusicDecoder> OpenModuleMusic(const std::string& path, std::string& error);

// How many of a file's first bytes IsTrackerModule wants to look at.
std::size_t ModuleProbeBytes();
// Whether a file of fileSize bytes that begins with head is a tracker module, by the module
// library's probe of its header.
bool IsTrackerModule(const unsigned char* head, std::size_t size, std::uint64_t fileSize);

} // namespace Fw
