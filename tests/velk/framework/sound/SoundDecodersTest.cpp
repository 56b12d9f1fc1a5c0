/*
 * Checks the decoding of whole sound files into memory, for Ogg through DecodeOggFile and for WAV
 * through DecodeWaveFile. Each test writes its files to a temporary directory and looks at the
 * DecodedSound that comes back: samples with their format on success, or null samples and an error
 * naming the file. Unlike music, which plays up to a cut, a sound that is cut short is refused
 * altogether. A file that does not exist is a case of its own, with neither samples nor an error.
 */
#include "velk/framework/sound/SoundDecoders.h"

#include "support/ScopedLog.h"
#include "support/SoundFixtures.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>

namespace {

using namespace TestSupport;

class SoundDecodersTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.Str() + "/" + name; }

    TempDir dir;
    VFS::MP files { false };
};

TEST_F(SoundDecodersTest, OggDecodesWhole)
{
    ASSERT_TRUE(WriteSineOgg(Path("tone.ogg"), 1.0, 22050, 440));
    const Fw::DecodedSound sound = Fw::DecodeOggFile(Path("tone.ogg"));
    ASSERT_NE(sound.pcm, nullptr) << sound.error;
    // 22050 frames of one 2-byte sample each.
    EXPECT_EQ(sound.pcm->bytes.size(), 44100u) << "1 s, mono, 16 bits";
    EXPECT_EQ(sound.pcm->rate, 22050);
    EXPECT_EQ(sound.pcm->channels, 1);
    EXPECT_EQ(sound.pcm->bits, 16);
    // For Ogg this is the size of the compressed file, not of the decoded samples.
    EXPECT_EQ(sound.fileSize, ReadFile(Path("tone.ogg")).size());
}

// More than two channels are mixed down to stereo: each channel to its side, the centre to both,
// the LFE channel left out.
TEST_F(SoundDecodersTest, OggOfMoreThanTwoChannelsIsMixedDownToStereo)
{
    const struct {
        const char* name;
        // One frequency for each channel, 0 for a silent one, in Vorbis order: 5.1 is front left,
        // centre, front right, rear left, rear right, LFE. Vorbis defines no layout for nine
        // channels, and the expectation there is that a channel goes to both sides.
        std::vector<double> hertz;
        bool left;
        bool right;
    } cases[] = {
        { "front left of 5.1", { 440, 0, 0, 0, 0, 0 }, true, false },
        { "front right of 5.1", { 0, 0, 440, 0, 0, 0 }, false, true },
        { "LFE of 5.1", { 0, 0, 0, 0, 0, 440 }, false, false },
        { "centre of three", { 0, 440, 0 }, true, true },
        { "rear right of four", { 0, 0, 0, 440 }, false, true },
        { "ninth of nine", { 0, 0, 0, 0, 0, 0, 0, 0, 440 }, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteChannelSinesOgg(Path("c.ogg"), 0.5, 22050, c.hertz));
        const Fw::DecodedSound sound = Fw::DecodeOggFile(Path("c.ogg"));
        ASSERT_NE(sound.pcm, nullptr) << sound.error;
        EXPECT_EQ(sound.pcm->channels, 2);
        // 11025 frames of two 2-byte samples.
        ASSERT_EQ(sound.pcm->bytes.size(), 11025u * 4);
        std::vector<std::int16_t> samples(sound.pcm->bytes.size() / 2);
        // Copied rather than cast, since the bytes need not be aligned for 16-bit access.
        std::memcpy(samples.data(), sound.pcm->bytes.data(), sound.pcm->bytes.size());
        // The comparison with 1000 turns the level into heard or not heard, so silence on the
        // wrong side is checked as well.
        EXPECT_EQ(Rms(samples, 0, 2) > 1000, c.left) << Rms(samples, 0, 2);
        EXPECT_EQ(Rms(samples, 1, 2) > 1000, c.right) << Rms(samples, 1, 2);
    }
}

TEST_F(SoundDecodersTest, WaveChunksAreWalked)
{
    const std::string data = SineBytes(0.5, 22050, 440);
    // The chunks around the samples vary. RIFF pads a chunk of odd length to an even one, so the 3
    // bytes of "odd" are followed by a byte that must be skipped, and a "fmt " chunk of 18 bytes
    // must be stepped over by its stated size, not by the usual 16.
    const struct {
        const char* name;
        std::vector<RiffChunk> chunks;
    } cases[] = {
        { "plain", { { "fmt ", WaveFormat(1, 1, 22050, 16) }, { "data", data } } },
        { "LIST first",
            { { "LIST", "INFOISFT\x06\0\0\0tester" }, { "fmt ", WaveFormat(1, 1, 22050, 16) },
                { "data", data } } },
        { "odd chunk", { { "fmt ", WaveFormat(1, 1, 22050, 16) }, { "junk", "odd" }, { "data", data } } },
        { "long fmt", { { "fmt ", WaveFormat(1, 1, 22050, 16) + std::string(2, '\0') }, { "data", data } } },
    };
    for (const auto& c : cases) {
        dir.Write("s.wav", WaveFile(c.chunks));
        const Fw::DecodedSound sound = Fw::DecodeWaveFile(Path("s.wav"));
        ASSERT_NE(sound.pcm, nullptr) << c.name << ": " << sound.error;
        // Compared byte for byte, because starting one byte off would still give plausible
        // samples.
        EXPECT_EQ(std::string(sound.pcm->bytes.begin(), sound.pcm->bytes.end()), data) << c.name;
        EXPECT_EQ(sound.pcm->rate, 22050) << c.name;
        // For WAV this is the size of the sample data alone, without the headers.
        EXPECT_EQ(sound.fileSize, data.size()) << c.name;
    }
}

TEST_F(SoundDecodersTest, BadFilesAreRefusedWithTheirName)
{
    ASSERT_TRUE(WriteSineOgg(Path("tone.ogg"), 1.0, 22050, 440));
    const std::string ogg = ReadFile(Path("tone.ogg"));
    const std::string data = SineBytes(0.1, 22050, 440);
    std::string huge = WaveFile({ { "fmt ", WaveFormat(1, 1, 22050, 16) }, { "data", data } });
    // The size field is the four bytes just before the samples. They read as 0x80000000 in
    // little-endian order, which would be negative as a signed 32-bit number. The length is passed
    // because the string begins with zero bytes.
    huge.replace(huge.size() - data.size() - 4, 4, "\x00\x00\x00\x80", 4); // a 2 GB data chunk
    std::string header = ogg;
    header.replace(12, 16, 16, '\xFF'); // the first page's numbers and checksum
    std::string past = WaveFile({ { "fmt ", WaveFormat(1, 1, 22050, 16) }, { "data", data } });
    // The chunk still announces 4410 bytes of samples, but only 4400 are left.
    past.resize(past.size() - 10);
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        { "cut.ogg", ogg.substr(0, 200), "the file is cut short" },
        { "header.ogg", header, "not a readable Ogg Vorbis stream" },
        { "empty.ogg", "", "not a readable Ogg Vorbis stream" },
        { "float.wav", WaveFile({ { "fmt ", WaveFormat(3, 1, 22050, 32) }, { "data", data } }),
            "format tag 3" },
        { "mute.wav", WaveFile({ { "fmt ", WaveFormat(1, 0, 22050, 16) }, { "data", data } }),
            "unsupported format" },
        { "still.wav", WaveFile({ { "fmt ", WaveFormat(1, 1, 0, 16) }, { "data", data } }),
            "a sample rate of 0" },
        { "wide.wav", WaveFile({ { "fmt ", WaveFormat(1, 6, 22050, 16) }, { "data", data } }),
            "unsupported format" },
        { "huge.wav", huge, "runs past the end" },
        { "past.wav", past, "runs past the end" },
        { "nodata.wav", WaveFile({ { "fmt ", WaveFormat(1, 1, 22050, 16) } }), "no \"data\" chunk" },
        { "text.wav", "RIFF....WAVX", "not a RIFF/WAVE file" },
    };
    for (const auto& c : cases) {
        dir.Write(c.name, c.bytes);
        const std::string name = c.name;
        // The decoder is picked here by the name, as each function reads one format only.
        const Fw::DecodedSound sound
            = name.ends_with(".ogg") ? Fw::DecodeOggFile(Path(c.name)) : Fw::DecodeWaveFile(Path(c.name));
        EXPECT_EQ(sound.pcm, nullptr) << c.name;
        EXPECT_NE(sound.error.find(Path(c.name)), std::string::npos) << c.name << ": " << sound.error;
        // The reason is checked too, so that a file is not refused for some other fault than the
        // one built into it.
        EXPECT_NE(sound.error.find(c.why), std::string::npos) << c.name << ": " << sound.error;
    }
    // Not the same as empty.ogg above, which exists without content and is refused with a reason.
    EXPECT_TRUE(Fw::DecodeWaveFile(Path("absent.wav")).error.empty()) << "a missing file is no error";
}

// vorbisfile takes a file cut at a page's end for a shorter sound: every cut is refused, the long
// one whose last page lies beyond the tail that is checked included.
TEST_F(SoundDecodersTest, TruncatedOggIsRefusedAsCutShort)
{
    ASSERT_TRUE(WriteSineOgg(Path("tone.ogg"), 1.0, 22050, 440));
    ASSERT_TRUE(WriteSineOgg(Path("long.ogg"), 30.0, 22050, 440));
    for (const char* name : { "tone.ogg", "long.ogg" }) {
        const std::string ogg = ReadFile(Path(name));
        // Each Ogg page begins with the mark "OggS", so the last one found is where the last page
        // starts.
        const std::size_t lastPage = ogg.rfind("OggS");
        // A cut at lastPage leaves nothing but whole pages, so only the absent end of the stream
        // gives it away. One byte less than the full size breaks the last page itself.
        for (std::size_t size : { ogg.size() / 4, ogg.size() / 2, lastPage, ogg.size() - 1 }) {
            dir.Write("cut.ogg", ogg.substr(0, size));
            const Fw::DecodedSound sound = Fw::DecodeOggFile(Path("cut.ogg"));
            EXPECT_EQ(sound.pcm, nullptr) << name << " cut at " << size;
            EXPECT_NE(sound.error.find("the file is cut short"), std::string::npos) << sound.error;
        }
    }
}

} // namespace
