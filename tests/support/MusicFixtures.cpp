#include "support/MusicFixtures.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

namespace {

void PutBigEndian16(std::string& out, std::size_t at, unsigned value)
{
    out[at] = static_cast<char>(value >> 8);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

// Writes bits most significant first.
class BitWriter {
public:
    explicit BitWriter(std::size_t bytes)
        : mBytes(bytes, 0)
    {
    }
    void Put(unsigned value, int bits)
    {
        for (int b = bits - 1; b >= 0; --b, ++mBit) {
            if ((value >> b) & 1u) {
                mBytes[mBit / 8] = static_cast<std::uint8_t>(mBytes[mBit / 8] | (0x80u >> (mBit % 8)));
            }
        }
    }
    std::string Bytes() const { return { mBytes.begin(), mBytes.end() }; }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mBit = 0;
};

} // namespace

std::string SilentThenNoteModule()
{
    constexpr std::size_t kHeader = 20 + 31 * 30 + 2 + 128 + 4;
    constexpr std::size_t kPattern = 64 * 4 * 4;
    constexpr unsigned kSampleBytes = 64;
    std::string module(kHeader + 2 * kPattern + kSampleBytes, '\0');
    module.replace(0, 9, "fixture");
    // Sample 1: 64 bytes, volume 64, looping over all of it.
    const std::size_t sample = 20;
    module.replace(sample, 6, "square");
    PutBigEndian16(module, sample + 22, kSampleBytes / 2);
    module[sample + 25] = 64;
    PutBigEndian16(module, sample + 26, 0);
    PutBigEndian16(module, sample + 28, kSampleBytes / 2);
    // Unused samples loop over one word, as trackers write them.
    for (std::size_t s = 1; s < 31; ++s) {
        PutBigEndian16(module, sample + s * 30 + 28, 1);
    }
    const std::size_t song = 20 + 31 * 30;
    module[song] = 2; // orders
    module[song + 1] = 127;
    module[song + 2] = 0; // order 0: pattern 0
    module[song + 3] = 1; // order 1: pattern 1
    module.replace(song + 130, 4, "M.K.");
    // Both patterns end after their first row (effect D, pattern break); pattern 1's row strikes
    // sample 1 at period 428 on channel 0.
    const std::size_t pattern0 = kHeader;
    module[pattern0 + 2] = 0x0D;
    const std::size_t pattern1 = kHeader + kPattern;
    const unsigned period = 428;
    module[pattern1] = static_cast<char>((period >> 8) & 0x0F);
    module[pattern1 + 1] = static_cast<char>(period & 0xFF);
    module[pattern1 + 2] = static_cast<char>(0x10 | 0x0D);
    // A square wave at about 3/4 of full scale.
    const std::size_t data = kHeader + 2 * kPattern;
    for (unsigned i = 0; i < kSampleBytes; ++i) {
        module[data + i] = static_cast<char>(i < kSampleBytes / 2 ? 96 : -96);
    }
    return module;
}

std::string MpegLayerOneFrames(int frames)
{
    // 384 kbit/s at 44100 Hz: (12 x 384000 / 44100) slots of 4 bytes, without padding.
    constexpr std::size_t kFrameBytes = 12 * 384000 / 44100 * 4;
    std::string stream;
    for (int f = 0; f < frames; ++f) {
        BitWriter frame(kFrameBytes);
        frame.Put(0xFFF, 12); // sync
        frame.Put(1, 1); // MPEG-1
        frame.Put(3, 2); // layer I
        frame.Put(1, 1); // no CRC
        frame.Put(12, 4); // 384 kbit/s
        frame.Put(0, 2); // 44100 Hz
        frame.Put(0, 2); // no padding, no private bit
        frame.Put(3, 2); // single channel
        frame.Put(0, 6); // mode extension, copyright, original, emphasis
        // Subband 0 gets 4 bits per sample, the others nothing.
        frame.Put(3, 4);
        for (int band = 1; band < 32; ++band) {
            frame.Put(0, 4);
        }
        frame.Put(3, 6); // scale factor 1.0
        for (int s = 0; s < 12; ++s) {
            frame.Put(0xC, 4); // a steady two thirds of full scale
        }
        stream += frame.Bytes();
    }
    return stream;
}

} // namespace TestSupport
