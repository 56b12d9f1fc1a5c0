/*
 * Makes sound data in memory and on disk for tests, and measures decoded samples. Sine supplies
 * the tone for both the little-endian PCM bytes and the Ogg Vorbis files; WaveFormat and SineBytes
 * give chunk bodies that WaveFile can wrap in a RIFF container. Rms then gives a loudness to
 * compare, one channel at a time if need be.
 */
#include "support/SoundFixtures.h"

#include "tools/mksound/OggVorbisWriter.h"

#include <cmath>

namespace TestSupport {

namespace {

// Appends the lowest bytes first, whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
// Higher bytes that do not fit are dropped.
void PutLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::vector<float> Sine(double seconds, int rate, double hertz)
{
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hertz * static_cast<double>(i) / rate));
    }
    return samples;
}

} // namespace

std::string WaveFormat(int tag, int channels, int rate, int bits)
{
    std::string out;
    PutLe(out, static_cast<std::uint32_t>(tag), 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
    PutLe(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    return out;
}

std::string WaveFile(const std::vector<RiffChunk>& chunks)
{
    std::string body = "WAVE";
    for (const RiffChunk& chunk : chunks) {
        body += chunk.id;
        PutLe(body, static_cast<std::uint32_t>(chunk.bytes.size()), 4);
        body += chunk.bytes;
        // The padding byte is left out of the chunk's own size but counts in the RIFF size, so a
        // 3-byte chunk says 3 and takes up 8 + 4 bytes.
        if (chunk.bytes.size() % 2 == 1) {
            body += '\0';
        }
    }
    std::string out = "RIFF";
    // The size covers everything after this field, "WAVE" included, so a file without chunks says
    // 4.
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

std::string SineBytes(double seconds, int rate, double hertz)
{
    std::string out;
    for (float s : Sine(seconds, rate, hertz)) {
        // Going through 16 bits first keeps the two's complement pattern of negative samples: -1
        // is written as FF FF.
        PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(s * 32767))), 2);
    }
    return out;
}

bool WriteSineOgg(const std::string& path, double seconds, int rate, double hertz)
{
    std::string error;
    return Mksound::WriteOggVorbis(path, Sine(seconds, rate, hertz), rate, error);
}

bool WriteChannelSinesOgg(const std::string& path, double seconds, int rate, const std::vector<double>& hertz)
{
    std::vector<std::vector<float>> channels;
    for (double h : hertz) {
        // A silent channel stays an empty vector here; the interleaving below fills it with zeros.
        channels.push_back(h > 0 ? Sine(seconds, rate, h) : std::vector<float>());
    }
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> interleaved;
    // Samples are written frame by frame, one from each channel in the order of hertz.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (const std::vector<float>& channel : channels) {
            interleaved.push_back(frame < channel.size() ? channel[frame] : 0.0f);
        }
    }
    std::string error;
    return Mksound::WriteOggVorbis(path, interleaved, static_cast<int>(hertz.size()), rate, error);
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t stride)
{
    double sum = 0;
    std::size_t count = 0;
    // In interleaved stereo, first 1 and stride 2 measure the second channel. The stride must not
    // be 0, or the loop would not advance; a first beyond the end gives 0.
    for (std::size_t i = first; i < samples.size(); i += stride, ++count) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

} // namespace TestSupport
