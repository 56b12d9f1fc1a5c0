/*
 * Checks the music decoders on their own, with no mixer: files are written to a temporary
 * directory, opened through OpenMusicDecoder and read out in blocks of 16-bit samples. The
 * expected results are mostly frame counts, worked out from the length and rate of each source,
 * together with levels that prove the samples are no silence. Seeking and looping act on an open
 * decoder, so a test that has read to the end must seek before it reads again. Refused and damaged
 * files are judged by the text of the error, which has to name the file.
 */
#include "velk/framework/sound/MusicDecoder.h"

#include "support/MusicFixtures.h"
#include "support/ScopedLog.h"
#include "support/SoundFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace TestSupport;
using Fw::MusicDecoder;

class MusicDecoderTest : public ::testing::Test {
protected:
    MusicDecoderTest()
    {
        WriteSineOgg(Path("tone.ogg"), 0.5, 22050, 1000);
        // 8-bit WAV samples are unsigned with silence at 128. The value 0xC0 is 192, a constant
        // level of half scale, and 5512 of them are half a second at 11025 Hz.
        dir.Write("tone.wav",
            WaveFile({ { "fmt ", WaveFormat(1, 1, 11025, 8) }, { "data", std::string(5512, '\xC0') } }));
        dir.Write("tone.mp3", MpegLayerOneFrames(40));
        dir.Write("song.mod", SilentThenNoteModule());
    }

    std::string Path(const std::string& name) const { return dir.Str() + "/" + name; }

    std::unique_ptr<MusicDecoder> Open(const std::string& name)
    {
        std::string error;
        std::unique_ptr<MusicDecoder> decoder = Fw::OpenMusicDecoder(Path(name), error);
        // A failed open is recorded here with its reason, but null is still returned; callers need
        // their own ASSERT before they use the decoder.
        EXPECT_TRUE(decoder) << error;
        return decoder;
    }

    // Decodes up to `limit` frames; the count, or -1 with the reason in error.
    static long ReadAll(
        MusicDecoder& decoder, long limit, std::string& error, std::vector<std::int16_t>* keep = nullptr)
    {
        // Room for 1000 frames of interleaved samples, so the size depends on the channels of the
        // decoder.
        std::vector<std::int16_t> block(1000 * static_cast<std::size_t>(decoder.Channels()));
        long total = 0;
        while (total < limit) {
            const int got = decoder.Read(block.data(), 1000, error);
            // A negative count is an error, 0 is the end, and a positive one may be less than was
            // asked for. On an error the frames counted so far are dropped, but those already
            // appended to keep stay there for the caller.
            if (got < 0) {
                return -1;
            }
            if (got == 0) {
                break;
            }
            if (keep) {
                // Only the part just filled is taken; after a short read the rest of the block
                // still holds older samples.
                keep->insert(keep->end(), block.begin(), block.begin() + got * decoder.Channels());
            }
            total += got;
        }
        return total;
    }

    TempDir dir;
};

TEST_F(MusicDecoderTest, ExtensionChoosesTheDecoder)
{
    struct Case {
        const char* path;
        const char* extension;
    };
    // The extension is what follows the last dot of the whole path, in lower case. A dot in a
    // directory name counts too, which is why "dir.x/file" gives "x/file"; no dot, or nothing
    // after it, gives an empty string.
    for (const Case& c :
        { Case { "music/menu.ogg", "ogg" }, Case { "A.B.WAV", "wav" }, Case { "x.Mp3", "mp3" },
            Case { "noext", "" }, Case { "dir.x/file", "x/file" }, Case { "song.", "" } }) {
        EXPECT_EQ(Fw::MusicExtension(c.path), c.extension) << c.path;
    }

    struct Format {
        const char* name;
        bool module;
        int channels;
        int rate;
        long frames;
    };
    // The frame counts are length times rate: half a second at 22050 Hz is 11025, and 120 ms at
    // 44100 Hz are 5292.
    const Format formats[] = {
        { "tone.ogg", false, 1, 22050, 11025 },
        { "tone.wav", false, 1, 11025, 5512 },
        { "tone.mp3", false, 1, 44100, 40 * 384 },
        // Two rows of 120 ms, and a tail of 100 ms after the song's end.
        { "song.mod", true, 2, 44100, 2 * 5292 + 4410 },
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<MusicDecoder> decoder = Open(f.name);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->IsModule(), f.module);
        EXPECT_EQ(decoder->Channels(), f.channels);
        EXPECT_EQ(decoder->Rate(), f.rate);
        std::string error;
        std::vector<std::int16_t> samples;
        // The limit is far beyond each of these files, so reading ends at the end of the music.
        // One percent of leeway is 110 frames for the Ogg file.
        EXPECT_NEAR(ReadAll(*decoder, 1000000, error, &samples), f.frames, f.frames / 100) << error;
        // A decoder could return the right number of frames and still produce silence, so at least
        // one sample must be clearly loud.
        const bool audible
            = std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) > 1000; });
        EXPECT_TRUE(audible);
    }
}

// What a file holds chooses its decoder, whatever its name says; the name decides only for a file
// whose first bytes no decoder knows (which that decoder then refuses, naming the file).
TEST_F(MusicDecoderTest, TheContentChoosesTheDecoder)
{
    using Fw::MusicFormat;
    // Takes the bytes of a file the fixture wrote, to be stored again under a misleading name.
    const auto content = [&](const char* name) { return TestSupport::ReadFile(Path(name)); };
    struct Case {
        const char* name;
        std::string bytes; // empty: no such file
        MusicFormat format;
        int rate; // 0: not playable
    };
    // The ID3 string is a bare ten-byte tag header that announces an empty tag; its length is
    // given because a plain literal would end at the first zero byte. "RIFF....junk" lacks the
    // WAVE mark, so its content settles nothing and the name in capitals decides.
    const Case cases[] = {
        { "wave-named.ogg", content("tone.wav"), MusicFormat::Wave, 11025 },
        { "ogg-named.wav", content("tone.ogg"), MusicFormat::Vorbis, 22050 },
        { "mp3-named.ogg", content("tone.mp3"), MusicFormat::Mp3, 44100 },
        { "tagged-mp3-named.wav", std::string("ID3\x03\0\0\0\0\0\0", 10) + content("tone.mp3"),
            MusicFormat::Mp3, 44100 },
        { "module-named.mp3", content("song.mod"), MusicFormat::Module, 44100 },
        { "ogg-named.xm", content("tone.ogg"), MusicFormat::Vorbis, 22050 },
        { "module.bin", content("song.mod"), MusicFormat::Module, 44100 },
        { "text.ogg", "not an ogg file at all", MusicFormat::Vorbis, 0 },
        { "text.WAV", "RIFF....junk", MusicFormat::Wave, 0 },
        { "text.mp3", std::string(4096, 'x'), MusicFormat::Mp3, 0 },
        { "text.xm", "This is no tracker module, only a line of text.", MusicFormat::Module, 0 },
        { "missing.ogg", "", MusicFormat::Vorbis, 0 },
        { "missing.it", "", MusicFormat::Module, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) {
            dir.Write(c.name, c.bytes);
        }
        // A missing file has no first bytes to look at, so its format too comes from the name.
        EXPECT_EQ(Fw::MusicFormatOf(Path(c.name)), c.format);
        std::string error;
        const std::unique_ptr<MusicDecoder> decoder = Fw::OpenMusicDecoder(Path(c.name), error);
        if (c.rate == 0) {
            EXPECT_FALSE(decoder);
            // Position 0 means that the message begins with the path, not merely that it contains
            // it.
            EXPECT_EQ(error.find(Path(c.name) + ": "), 0u) << error;
            continue;
        }
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->IsModule(), c.format == MusicFormat::Module);
        EXPECT_EQ(decoder->Rate(), c.rate);
        // Opening alone does not show that the right decoder was chosen; it must also deliver
        // samples.
        EXPECT_GT(ReadAll(*decoder, 1000000, error), 1000) << error;
    }
}

// Music of more than two channels plays mixed down to stereo.
TEST_F(MusicDecoderTest, OggOfMoreThanTwoChannelsPlaysInStereo)
{
    // Six channels with a tone in the third alone. In Vorbis order that is the front right one, so
    // the mix should be heard on the right side only.
    ASSERT_TRUE(WriteChannelSinesOgg(Path("surround.ogg"), 0.5, 22050, { 0, 0, 1000, 0, 0, 0 }));
    std::unique_ptr<MusicDecoder> decoder = Open("surround.ogg");
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Channels(), 2);
    std::string error;
    std::vector<std::int16_t> samples;
    // Frames are counted per stereo pair, so half a second stays 11025 although there are twice as
    // many samples.
    EXPECT_EQ(ReadAll(*decoder, 100000, error, &samples), 11025) << error;
    // The last two arguments pick one channel out of the interleaved samples: the first sample to
    // take and the step to the next.
    EXPECT_LT(Rms(samples, 0, 2), 1000);
    EXPECT_GT(Rms(samples, 1, 2), 1000);
}

TEST_F(MusicDecoderTest, LoopingStreamsStartAgainAndSeek)
{
    for (const char* name : { "tone.ogg", "tone.wav", "tone.mp3" }) {
        SCOPED_TRACE(name);
        std::unique_ptr<MusicDecoder> decoder = Open(name);
        ASSERT_TRUE(decoder);
        std::string error;
        // The length is measured rather than assumed, as the three formats differ. It leaves the
        // decoder at its end, hence the seek before the looping read.
        const long length = ReadAll(*decoder, 1000000, error);
        ASSERT_TRUE(decoder->SeekFrame(0));
        decoder->SetLooping(true);
        // A read that returned 0 at the loop point would end the count after one length.
        EXPECT_EQ(ReadAll(*decoder, 3 * length, error), 3 * length) << "played on past its end";

        // Looping has to be off again, or the read below would run on to its limit instead of
        // ending after the last 500 frames.
        decoder->SetLooping(false);
        ASSERT_TRUE(decoder->SeekFrame(static_cast<std::uint64_t>(length - 500)));
        EXPECT_NEAR(ReadAll(*decoder, 1000000, error), 500, 5);
        EXPECT_FALSE(decoder->SeekOrder(0)) << "streams have no orders";
    }
}

TEST_F(MusicDecoderTest, ModulesGoToOrders)
{
    std::unique_ptr<MusicDecoder> decoder = Open("song.mod");
    ASSERT_TRUE(decoder);
    // The song has the orders 0 and 1. Both refused seeks must leave the position alone, since the
    // full length is measured right after them.
    EXPECT_FALSE(decoder->SeekOrder(2));
    EXPECT_FALSE(decoder->SeekOrder(-1));
    std::string error;
    const long whole = ReadAll(*decoder, 1000000, error);
    ASSERT_TRUE(decoder->SeekOrder(1));
    // One row of 120 ms is 5292 frames at 44100 Hz.
    EXPECT_NEAR(ReadAll(*decoder, 1000000, error), whole - 5292, 50) << "the first row is skipped";

    ASSERT_TRUE(decoder->SeekOrder(0));
    decoder->SetLooping(true);
    // One pass is about 15000 frames, so this needs the song to start over several times.
    EXPECT_EQ(ReadAll(*decoder, 100000, error), 100000) << "a looping module plays on";
}

TEST_F(MusicDecoderTest, BadFilesNameTheFile)
{
    dir.Write("text.ogg", "not an ogg file at all");
    dir.Write("text.mp3", std::string(4096, 'x'));
    // With the WAVE mark in place the file passes as a WAV and fails only at the search for its
    // chunks, which gives the more exact reason.
    dir.Write("text.wav", "RIFF....WAVEjunk");
    dir.Write("text.xm", "This is no tracker module, only a line of text.");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "missing.ogg", "no such file" },
        { "missing.mp3", "no such file" },
        { "missing.wav", "no such file" },
        { "missing.it", "no such file" },
        { "text.ogg", "not a readable Ogg Vorbis stream" },
        { "text.mp3", "not a readable MPEG audio stream" },
        { "text.wav", "no \"data\" chunk" },
        { "text.xm", "not a tracker module that can be played" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Fw::OpenMusicDecoder(Path(c.name), error)) << c.name;
        // Path and reason are looked for as one piece, so the reason must follow directly after
        // the name.
        EXPECT_NE(error.find(Path(c.name) + ": " + c.reason), std::string::npos) << error;
    }
}

// A stream cut short plays what comes before the cut, loops over it, and names its damage.
TEST_F(MusicDecoderTest, AStreamCutShortPlaysUpToItsCut)
{
    // Pages of about four seconds: the half holds the first ones whole.
    WriteSineOgg(Path("long.ogg"), 20.0, 22050, 1000);
    const std::string ogg = ReadFile(Path("long.ogg"));
    dir.Write("cut.ogg", ogg.substr(0, ogg.size() / 2));
    // Two seconds of 16-bit mono are 22050 frames in 44100 bytes, and the data chunk keeps
    // announcing all of them after the cut.
    const std::string wav
        = WaveFile({ { "fmt ", WaveFormat(1, 1, 11025, 16) }, { "data", SineBytes(2.0, 11025, 1000) } });
    // The header, then one second of data and a lone byte of the next frame.
    dir.Write("cut.wav", wav.substr(0, 44 + 22050 + 1));
    // Half of 40 frames is 20. The last one may be lost at the cut, so 19 are accepted as well.
    const std::string mp3 = MpegLayerOneFrames(40);
    dir.Write("cut.mp3", mp3.substr(0, mp3.size() / 2));
    struct Case {
        const char* name;
        long fewest;
        long most;
        const char* damage; // empty: the decoder cannot tell
    };
    // The lone byte of the WAV is no whole frame and must not be counted, so its length is exactly
    // 11025. The Ogg bounds, 3 to 10 seconds, allow for where its pages happen to end.
    const Case cases[] = {
        { "cut.ogg", 3 * 22050, 10 * 22050, "the stream has no end (the file is cut short)" },
        { "cut.wav", 11025, 11025,
            "the \"data\" chunk runs past the end of the file (the file is cut short)" },
        { "cut.mp3", 19 * 384, 20 * 384, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MusicDecoder> decoder = Open(c.name);
        ASSERT_TRUE(decoder);
        // Undamaged means an empty text, without even the path in front.
        const std::string damage = *c.damage ? Path(c.name) + ": " + c.damage : "";
        EXPECT_EQ(decoder->GetDamage(), damage);
        std::string error;
        std::vector<std::int16_t> samples;
        const long length = ReadAll(*decoder, 1000000, error, &samples);
        EXPECT_GE(length, c.fewest) << error;
        EXPECT_LE(length, c.most);
        EXPECT_GT(Rms(samples, 0, 1), 1000) << "what comes before the cut is heard";
        ASSERT_TRUE(decoder->SeekFrame(0));
        decoder->SetLooping(true);
        // The loop must turn at the cut, not at the length the header promises.
        EXPECT_EQ(ReadAll(*decoder, 3 * length, error), 3 * length) << "loops over what there is";
    }
    // The counterpart: files that are whole must not be reported as cut.
    for (const char* whole : { "tone.ogg", "tone.wav", "tone.mp3" }) {
        std::unique_ptr<MusicDecoder> decoder = Open(whole);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder->GetDamage(), "") << whole;
    }
}

TEST_F(MusicDecoderTest, DamageInMidStreamIsAnError)
{
    // Bytes in the middle of the stream are overwritten: the decoder gets that far, then reports.
    WriteSineOgg(Path("long.ogg"), 20.0, 22050, 1000); // several pages
    std::string ogg = ReadFile(Path("long.ogg"));
    // The length stays the same and the last page is untouched, so this is no cut file: the open
    // succeeds and only decoding comes upon the damage.
    ogg.replace(ogg.size() / 2, 64, 64, '\x5A');
    dir.Write("broken.ogg", ogg);
    std::string mp3 = MpegLayerOneFrames(40);
    mp3.replace(mp3.size() / 2, 8, 8, '\x00');
    dir.Write("broken.mp3", mp3);

    for (const char* name : { "broken.ogg", "broken.mp3" }) {
        SCOPED_TRACE(name);
        std::unique_ptr<MusicDecoder> decoder = Open(name);
        ASSERT_TRUE(decoder);
        std::string error;
        std::vector<std::int16_t> samples;
        // The error gives -1 instead of a count, so the good start is judged by the samples
        // collected before it.
        EXPECT_EQ(ReadAll(*decoder, 1000000, error, &samples), -1);
        EXPECT_GT(samples.size(), 1000u) << "the good start played";
        EXPECT_NE(error.find(Path(name) + ": damaged"), std::string::npos) << error;
    }
}

} // namespace
