/*
 * Runs the built mksound tool in a temporary folder and checks the Ogg Vorbis files it writes.
 * Decode turns a file back into float samples, which are then measured for rate, length, loudness
 * and how they end, while kSounds says what length to expect and whether a sound loops. The same
 * table drives the comparison of two runs byte by byte, and the last test covers wrong arguments
 * and an output folder that cannot be used. Out and Err hold the text of the latest run, so they
 * must be read before the next one.
 */
#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

using TestSupport::TempDir;

// The tool as the build made it (building this test builds the tool first).
const std::string kMksound = QUORVIN_BINARY_DIR "/tools/mksound/mksound";

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // the first channel
};

// Decodes a whole file with vorbisfile; empty samples when it cannot be read.
Decoded Decode(const std::string& path)
{
    Decoded decoded;
    OggVorbis_File file;
    // When opening fails there is nothing to release, so this path returns without ov_clear.
    if (ov_fopen(path.c_str(), &file) != 0) {
        return decoded;
    }
    // -1 asks for the current logical bitstream, which right after opening is the first one.
    const vorbis_info* info = ov_info(&file, -1);
    decoded.rate = info->rate;
    decoded.channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    long count = 0;
    // The count is in samples per channel, at most 4096 here. Zero marks the end and a negative
    // value an error; both stop the loop, and what was decoded before an error is kept.
    while ((count = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        // The buffers behind pcm belong to vorbisfile and may be reused by the next read, so the
        // samples are copied at once.
        decoded.samples.insert(decoded.samples.end(), pcm[0], pcm[0] + count);
    }
    ov_clear(&file);
    return decoded;
}

// Largest absolute value in the half-open range from `from` to `to`. An empty range gives 0, and
// `to` must not exceed the size, as indexing is unchecked.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    float peak = 0;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

class MksoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(kMksound)) << "build the mksound target first: " << kMksound;
    }

    // Runs mksound with `arguments`, stdout and stderr into files; the exit code.
    int Run(const std::string& arguments)
    {
        // Both redirections truncate their files, so the text of one run cannot satisfy a check
        // meant for the next.
        const std::string command
            = "'" + kMksound + "' " + arguments + " >'" + dir.Str() + "/out' 2>'" + dir.Str() + "/err'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return TestSupport::ReadFile(dir.Path() / "out"); }
    std::string Err() const { return TestSupport::ReadFile(dir.Path() / "err"); }

    TempDir dir;
};

struct SoundCase {
    const char* file;
    double seconds;
    bool loop;
};

// A new entry is picked up by the content test and the repeat test alike. `seconds` is compared
// with the decoded length, and `loop` selects between the seam check and the fade check.
constexpr SoundCase kSounds[] = {
    { "sounds/sea_waves.ogg", 4.0, true },
    { "sounds/lamp_hum.ogg", 2.0, true },
    { "sounds/bell.ogg", 1.5, false },
    { "sounds/gulls.ogg", 6.0, true },
    { "sounds/drawer_open.ogg", 1.1, false },
    { "music/menu.ogg", 64.0, true },
    { "music/lighthouse.ogg", 24.0, true },
    { "sounds/door_open.ogg", 1.1, false },
    { "sounds/shelf_open.ogg", 1.1, false },
    { "sounds/lamp_motor.ogg", 2.0, true },
    { "sounds/tower_wind.ogg", 8.0, true },
    { "sounds/bubbles.ogg", 4.0, true },
    { "sounds/drip.ogg", 0.5, false },
    { "music/award.ogg", 1.5, false },
    { "music/places/yard.ogg", 64.0, true },
    { "music/places/study.ogg", 64.0, true },
    { "music/places/cellar.ogg", 64.0, true },
    { "music/places/lamp_room.ogg", 64.0, true },
    { "sounds/Objects/default_ISpy_solved.ogg", 0.9, false },
    { "sounds/Objects/default_key_taken.ogg", 1.1, false },
    { "sounds/Objects/default_key_solved.ogg", 1.5, false },
    { "sounds/Objects/default_apply_taken.ogg", 1.1, false },
    { "sounds/Objects/default_apply_wrong.ogg", 1.1, false },
    { "sounds/Objects/default_capture_solved.ogg", 1.5, false },
    { "sounds/locked.ogg", 0.6, false },
    { "sounds/lamp_refuse.ogg", 0.7, false },
    { "sounds/gear_set.ogg", 1.4, false },
    { "sounds/lens_fitted.ogg", 1.5, false },
    { "sounds/list_done.ogg", 3.0, false },
    { "sounds/puzzle_solved.ogg", 3.0, false },
    { "sounds/page_came.ogg", 1.1, false },
    { "sounds/gui/hint.ogg", 1.2, false },
    { "sounds/gui/shutter.ogg", 0.7, false },
};

TEST_F(MksoundTest, WritesEverySoundAsMonoVorbis)
{
    ASSERT_EQ(Run("'" + dir.Str() + "/data'"), 0) << Err();
    // One run writes the whole set, so its listing is read once and searched for each sound.
    const std::string listing = Out();
    for (const SoundCase& sound : kSounds) {
        SCOPED_TRACE(sound.file);
        // The colon and space after the name make sure that the complete path is matched, not just
        // the beginning of a longer one.
        EXPECT_NE(listing.find(std::string(sound.file) + ": "), std::string::npos) << listing;
        const std::filesystem::path path = dir.Path() / "data" / sound.file;
        // A fatal check, because decoding and measuring a missing file would only add misleading
        // failures. It ends the test at the first missing sound.
        ASSERT_TRUE(std::filesystem::exists(path));

        const Decoded decoded = Decode(path.string());
        ASSERT_FALSE(decoded.samples.empty());
        EXPECT_EQ(decoded.rate, 44100);
        EXPECT_EQ(decoded.channels, 1);
        const double expected = sound.seconds * 44100;
        // The tolerance is about 46 ms at 44100 Hz. For the 0.5 s drip, 22050 samples are expected
        // and 20002 to 24098 pass.
        EXPECT_NEAR(static_cast<double>(decoded.samples.size()), expected, 2048) << "one long block";
        const std::vector<float>& s = decoded.samples;
        const float peak = Peak(s, 0, s.size());
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LE(peak, 1.0f) << "not clipped";

        if (sound.loop) {
            // Joined well, the seam is a step like any between neighbours (here under 0.01 after
            // the codec); a tone or swell cut mid-period, or noise ends left unjoined, click with
            // a step several times larger.
            EXPECT_LT(std::fabs(s.front() - s.back()), 0.02f) << "click at the loop seam";
        } else {
            const std::size_t tail = 441; // 10 ms
            // The subtraction needs at least 441 samples; the shortest one-shot in the table, at
            // 0.5 s, has about 22050.
            EXPECT_LT(Peak(s, s.size() - tail, s.size()), 0.002f) << "fades to silence";
        }
    }
}

TEST_F(MksoundTest, TwoRunsWriteTheSameBytes)
{
    ASSERT_EQ(Run("'" + dir.Str() + "/a'"), 0) << Err();
    ASSERT_EQ(Run("'" + dir.Str() + "/b'"), 0) << Err();
    for (const SoundCase& sound : kSounds) {
        const std::string a = TestSupport::ReadFile(dir.Path() / "a" / sound.file);
        // Without this check two empty files would count as equal and the comparison below would
        // pass.
        EXPECT_FALSE(a.empty()) << sound.file;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the binary contents of both
        // files, as EXPECT_EQ would.
        EXPECT_TRUE(a == TestSupport::ReadFile(dir.Path() / "b" / sound.file)) << sound.file;
    }
}

TEST_F(MksoundTest, RefusesBadUse)
{
    EXPECT_EQ(Run(""), 2);
    EXPECT_NE(Err().find("usage: mksound <out-dir>"), std::string::npos);
    EXPECT_EQ(Run("'" + dir.Str() + "/a' '" + dir.Str() + "/b'"), 2);

    // An output folder that is a file: nothing can be written below it.
    const std::string blocker = dir.Write("blocker", "not a folder");
    // The arguments are well formed, so the exit code is 1 for the failed write rather than 2 for
    // wrong usage.
    EXPECT_EQ(Run("'" + blocker + "'"), 1);
    EXPECT_NE(Err().find("mksound: cannot write " + blocker + "/sounds/sea_waves.ogg"), std::string::npos)
        << Err();
}

} // namespace
