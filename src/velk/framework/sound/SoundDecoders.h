#pragma once

#include "velk/framework/sound/PcmBuffer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Fw {

// What a decoder made of a file: the sound, or none with a reason. A file that is not there is no
// error (the caller tries another name); every other failure says what is wrong, naming the file.
struct DecodedSound {
    std::shared_ptr<const PcmBuffer> pcm;
    std::size_t fileSize = 0;
    std::string error;
    // What is wrong with a sound that was decoded all the same (a file cut short, where the caller
    // takes what comes before the cut), naming the file; empty for a whole file.
    std::string damage;
};

// What a wave file cut short inside its "data" chunk gives: nothing (a sound is whole or none) or
// the whole frames before the cut (music plays up to the cut).
enum class WaveCut { Refused, PlayedUpToTheCut };

// Sounds larger than this once decoded are refused (about 50 minutes of 16-bit stereo).
inline constexpr std::size_t kMaxDecodedBytes = std::size_t { 512 } << 20;

// The whole Ogg Vorbis file at path (read through the file layer, archives included), decoded to
// signed 16-bit samples at the stream's own rate and channels, more than two mixed down to stereo
// (StereoMixdown.h). The decoded length must be what the stream announces.
DecodedSound DecodeOggFile(const std::string& path);

// The whole RIFF/WAVE file at path: uncompressed PCM (format tag 1) of 8 or 16 bits, mono or
// stereo, at its own rate. Chunks before "data" other than "fmt " are skipped, with their padding
// byte when their size is odd; they must lie inside the file, and so must the data unless cut says
// otherwise.
DecodedSound DecodeWaveFile(const std::string& path, WaveCut cut = WaveCut::Refused);

} // namespace Fw
