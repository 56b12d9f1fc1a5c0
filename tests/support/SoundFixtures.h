#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// One chunk of a RIFF file: a four-character id and its bytes (the padding byte of an odd size is
// added when the file is made).
struct RiffChunk {
    std::string id;
    std::string bytes;
};

// A "fmt " chunk body: format tag, channels, rate, bits (block align and byte rate follow).
std::string WaveFormat(int tag, int channels, int rate, int bits);

// "RIFF", the size, "WAVE", then the chunks.
std::string WaveFile(const std::vector<RiffChunk>& chunks);

// Mono 16-bit samples of a sine of `hertz` at half of full scale, as little-endian bytes.
std::string SineBytes(double seconds, int rate, double hertz);

// Writes an Ogg Vorbis file of a mono sine; false when the encoder fails.
bool WriteSineOgg(const std::string& path, double seconds, int rate, double hertz);
// Writes an Ogg Vorbis file of as many channels as `hertz` has: each channel a sine of its
// frequency at half of full scale, or silent for 0.
bool WriteChannelSinesOgg(
    const std::string& path, double seconds, int rate, const std::vector<double>& hertz);

// The root mean square of every `stride`-th sample of samples from `first` on.
double Rms(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t stride);

} // namespace TestSupport
