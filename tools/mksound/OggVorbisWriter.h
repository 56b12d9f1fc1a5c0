#pragma once

#include <string>
#include <vector>

namespace Mksound {

// Encodes mono samples in [-1, 1] as an Ogg Vorbis file at `path` (VBR, quality 0.3). The stream's
// serial number is fixed, so the same samples always give the same bytes. False, with the reason in
// `error`, when the file cannot be written or the encoder refuses the format.
bool WriteOggVorbis(
    const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);
// The same for interleaved frames of that many channels (in the Ogg Vorbis channel order).
bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
    std::string& error);

} // namespace Mksound
