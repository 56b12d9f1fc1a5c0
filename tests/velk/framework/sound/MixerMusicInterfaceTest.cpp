/*
 * Drives the music mixer without an audio device: the fixture writes short WAV, Ogg, MPEG and
 * module files, loads them under numeric track ids and pulls the mixed samples out of AudioMixer
 * itself. What was heard is then measured, the level as an RMS and the amount of tone as a count
 * of zero crossings. Rendering moves a track's position on, while fades and slides move by calls
 * of Update, so a test steps the two separately. Further tests cover the reports for missing,
 * damaged and cut files, a track inside a pak, a loader thread and the real device.
 */
#include "velk/framework/sound/MixerMusicInterface.h"

#include "support/MusicFixtures.h"
#include "support/ScopedLog.h"
#include "support/SoundFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace TestSupport;
using Fw::MixerMusicInterface;
using State = Fw::MusicChannel::State;

// The RMS of a sine is its peak divided by the square root of two: 16383.5 / 1.41421 gives about
// 11585.
constexpr double kHalfScaleSineRms = 0.5 * 32767 / M_SQRT2;

struct Mixed {
    double rms = 0; // of the left channel
    // A 1 kHz tone rises through zero once a cycle, so this count is the number of milliseconds of
    // tone that were heard, whatever their volume.
    int risingZeroCrossings = 0;
};

class MixerMusicInterfaceTest : public ::testing::Test {
protected:
    MixerMusicInterfaceTest()
    {
        // A 1 kHz sine at half of full scale, at another rate than the device's.
        log.Dir().Write("tone.wav",
            WaveFile({ { "fmt ", WaveFormat(1, 1, 22050, 16) }, { "data", SineBytes(1.0, 22050, 1000) } }));
        // The same tone at the same rate as the WAV, so that one set of expected numbers serves
        // both files.
        WriteSineOgg(Path("tone.ogg"), 1.0, 22050, 1000);
        // 100 frames of 384 samples at 44100 Hz, about 0.87 seconds.
        log.Dir().Write("tone.mp3", MpegLayerOneFrames(100));
        log.Dir().Write("song.mod", SilentThenNoteModule());
    }

    std::string Path(const std::string& name) const { return log.Dir().Str() + "/" + name; }

    bool Load(int id, const std::string& name) { return music.LoadTrack(id, Path(name).c_str()); }

    // Renders `seconds` in device-sized pulls, as the audio thread makes them.
    Mixed Render(double seconds)
    {
        // 44100 is the mixer's output rate: 0.5 seconds are 22050 frames of two interleaved
        // samples each.
        const int frames = static_cast<int>(seconds * 44100);
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        // The last pull is shorter when the length is no multiple of 1024: 22050 frames are 21
        // pulls of 1024 and one of 546. The offset doubles because each frame holds a left and a
        // right sample.
        for (int done = 0; done < frames; done += 1024) {
            mixer->Render(out.data() + 2 * done, std::min(1024, frames - done));
        }
        Mixed mixed;
        double sum = 0;
        for (int i = 0; i < frames; ++i) {
            // Samples are squared as doubles, since a handful of loud 16-bit squares would already
            // overflow an int sum.
            sum += static_cast<double>(out[2 * i]) * out[2 * i];
            // The comparison adds 0 or 1. The test for i > 0 comes first and keeps the first frame
            // from reading before the buffer. Silence counts nothing, because a crossing needs a
            // negative sample before it.
            mixed.risingZeroCrossings += i > 0 && out[2 * i - 2] < 0 && out[2 * i] >= 0;
        }
        // Divides by the frame count, so the length asked for must come to at least one frame.
        mixed.rms = std::sqrt(sum / frames);
        return mixed;
    }

    std::string Log()
    {
        // Flushed first, so that lines still buffered are part of the content read back.
        Debug::FlushLog();
        return log.Content();
    }

    // Only for an id that is loaded: an unknown id gives an empty optional, which must not be
    // dereferenced. VolumeOf has the same condition.
    State StateOf(int id) { return music.GetTrackState(id)->state; }
    float VolumeOf(int id) { return music.GetTrackState(id)->volume; }

    ScopedLog log { "MixerMusicInterfaceTest" };
    VFS::MP files { false };
    // Shared with the interface, so that Render can pull from the very mixer the tracks play into.
    // It must stay declared before music, whose initializer uses it, because members are built in
    // the order of their declaration.
    std::shared_ptr<Fw::AudioMixer> mixer = std::make_shared<Fw::AudioMixer>();
    MixerMusicInterface music { mixer };
};

TEST_F(MixerMusicInterfaceTest, StreamsAreResampledAndMixedAtTheirVolume)
{
    // Both files go through the same id, so each pass has to end with the unload; an id still in
    // use would refuse the second file.
    for (const char* name : { "tone.wav", "tone.ogg" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Load(1, name));
        music.PlayTrack(1, 0, false);
        EXPECT_TRUE(music.IsTrackPlaying(1));
        Mixed mixed = Render(0.5);
        // Half a second of 1 kHz is 500 cycles. Were the 22050 Hz samples passed on unconverted,
        // the tone would run at double speed and give 1000.
        EXPECT_NEAR(mixed.risingZeroCrossings, 500, 3) << "1 kHz at the device's rate";
        EXPECT_NEAR(mixed.rms, kHalfScaleSineRms, kHalfScaleSineRms * 0.03);

        music.SetTrackVolume(1, 0.505f); // whole hundredths: 0.50
        EXPECT_NEAR(Render(0.2).rms, kHalfScaleSineRms * 0.5, kHalfScaleSineRms * 0.03);
        music.SetVolume(0.5f);
        // The two volumes multiply: 0.5 for the track times 0.5 for everything is a quarter of the
        // level.
        EXPECT_NEAR(Render(0.2).rms, kHalfScaleSineRms * 0.25, kHalfScaleSineRms * 0.03) << "global volume";
        // The global volume does not belong to the track and would otherwise halve the levels
        // measured in the next pass.
        music.SetVolume(1.0f);

        music.StopTrack(1);
        EXPECT_FALSE(music.IsTrackPlaying(1));
        EXPECT_EQ(Render(0.1).rms, 0);
        music.UnloadTrack(1);
        EXPECT_FALSE(music.GetTrackState(1));
    }
}

TEST_F(MixerMusicInterfaceTest, LoopingAndOnceOnly)
{
    ASSERT_TRUE(Load(1, "tone.wav"));
    music.PlayTrack(1, 0, false);
    // The tone lasts one second, so this runs over the loop point twice. A pause at either one
    // would cost crossings: 5 ms of silence are already 5 of them.
    EXPECT_NEAR(Render(2.5).risingZeroCrossings, 2500, 5) << "loops without a gap";
    EXPECT_TRUE(music.IsTrackPlaying(1));

    music.PlayTrack(1, 0, true);
    // The tone fills one second of the 1.5 and the rest is silence. The track leaves the playing
    // state through rendering alone, with no Update in between.
    EXPECT_NEAR(Render(1.5).risingZeroCrossings, 1000, 3) << "plays once";
    EXPECT_FALSE(music.IsTrackPlaying(1));

    // Offset -1 plays on from where the track is; a byte offset starts there.
    music.PlayTrack(1, 0, true);
    Render(0.5);
    music.StopTrack(1);
    music.PlayTrack(1, -1, true);
    // Half a second was played before the stop, so 500 cycles are left; starting over would give
    // 1000.
    EXPECT_NEAR(Render(1.0).risingZeroCrossings, 500, 3);
    // The offset is 33075 of 44100 bytes, an odd number that falls inside a 2-byte sample; the
    // tolerance below has room for rounding it to a whole frame. A quarter of a second remains,
    // 250 cycles.
    music.PlayTrack(1, 22050 * 2 * 3 / 4, true); // three quarters in
    EXPECT_NEAR(Render(1.0).risingZeroCrossings, 250, 3);
}

TEST_F(MixerMusicInterfaceTest, MpegStreamsAndModulesAreMixed)
{
    ASSERT_TRUE(Load(1, "tone.mp3"));
    ASSERT_TRUE(Load(2, "song.mod"));
    music.PlayTrack(1, 0, false);
    // Only a floor is checked, as the MPEG frames are not the sine whose level is known.
    EXPECT_GT(Render(0.2).rms, 1000);
    music.StopTrack(1);

    // Order 0 is a silent row, order 1 strikes the note.
    music.PlayTrack(2, 0, false);
    EXPECT_LT(Render(0.1).rms, 10);
    // For a module the second argument is an order and not a byte offset. The track is still
    // playing here, and the call moves it to order 1 at once.
    music.PlayTrack(2, 1, false);
    const double loud = Render(0.1).rms;
    EXPECT_GT(loud, 1000);

    // Amplification 0.5 plays the module as written; 1.0 doubles it. Streams have none.
    music.SetTrackAmplify(2, 1.0f);
    // Started again at the same order, so that the same stretch of the note is compared with the
    // first measurement.
    music.PlayTrack(2, 1, false);
    EXPECT_NEAR(Render(0.1).rms, 2 * loud, loud * 0.05);
    music.SetTrackAmplify(2, 0.5f);

    music.PlayTrack(2, 1, true);
    // From order 1 there is one row of 120 ms and a tail of about 100 ms, so half a second is well
    // past the end of the song.
    Render(0.5);
    EXPECT_FALSE(music.IsTrackPlaying(2)) << "the song ended";
    music.PlayTrack(2, 1, false);
    Render(0.5);
    EXPECT_TRUE(music.IsTrackPlaying(2)) << "a looping module starts over";
}

TEST_F(MixerMusicInterfaceTest, FadesRunInSteps)
{
    ASSERT_TRUE(Load(1, "tone.ogg"));
    music.FadeInTrack(1, 0, 0.05f, false);
    EXPECT_TRUE(music.IsTrackPlaying(1));
    EXPECT_EQ(VolumeOf(1), 0.0f) << "a new track starts silent";
    // 19 steps of 0.05 reach about 0.95, still short of the maximum.
    for (int step = 0; step < 19; ++step) {
        music.Update();
    }
    EXPECT_LT(VolumeOf(1), 1.0f);
    music.Update();
    // One step more than the arithmetic needs: twenty additions of 0.05 in float may end a hair
    // below 1. The exact comparison after it holds because the fade stops on the maximum itself.
    music.Update();
    EXPECT_EQ(VolumeOf(1), 1.0f) << "the maximum after 20 steps of 0.05";
    // A rate of 0 means that no fade is running; reaching the maximum ends the fade by itself.
    EXPECT_EQ(music.GetTrackState(1)->fadeRate, 0.0f);

    // Without the stop flag a faded track plays on silently; with it, it stops.
    music.FadeOutTrack(1, false, 0.25f);
    // Four steps of 0.25 bring the volume from 1 to 0; the fifth shows that it does not go below.
    for (int step = 0; step < 5; ++step) {
        music.Update();
    }
    EXPECT_EQ(VolumeOf(1), 0.0f);
    EXPECT_TRUE(music.IsTrackPlaying(1));
    EXPECT_EQ(Render(0.1).rms, 0);

    // At volume 0 a fade-out starts no fade but records the stop flag.
    music.FadeOutTrack(1, true, 0.25f);
    EXPECT_EQ(music.GetTrackState(1)->fadeRate, 0.0f);
    EXPECT_TRUE(music.GetTrackState(1)->stopWhenFaded);

    music.PlayTrack(1, 0, false);
    music.FadeOutTrack(1, true, 0.25f);
    for (int step = 0; step < 5; ++step) {
        music.Update();
    }
    EXPECT_FALSE(music.IsTrackPlaying(1));

    // The maximum volume lowers a louder track only.
    struct Case {
        float volume, max, after;
    };
    for (const Case& c : { Case { 0.8f, 0.5f, 0.5f }, Case { 0.2f, 0.5f, 0.2f } }) {
        // The maximum is raised first, so that the limit of the case before does not act on the
        // volume set here.
        music.SetTrackMaxVolume(1, 1.0f);
        music.SetTrackVolume(1, c.volume);
        music.SetTrackMaxVolume(1, c.max);
        EXPECT_EQ(VolumeOf(1), c.after);
    }

    // A fade-out of everything reaches silent tracks too.
    music.StopTrack(1);
    music.ResumeTrack(1);
    music.FadeOutAllTracks(true, 0.1f);
    music.Update();
    EXPECT_FALSE(music.IsTrackPlaying(1));
}

TEST_F(MixerMusicInterfaceTest, SlidesMoveTowardsTheirTarget)
{
    ASSERT_TRUE(Load(1, "tone.ogg"));
    music.PlayTrack(1, 0, false);
    music.SlideTrackVolume(1, 0.5f, 0.2f);
    music.Update();
    // The first step goes from 1.0 to 0.8. The next two would reach 0.6 and 0.4, but the slide
    // ends on its target of 0.5.
    EXPECT_FLOAT_EQ(VolumeOf(1), 0.8f);
    music.Update();
    music.Update();
    EXPECT_EQ(VolumeOf(1), 0.5f) << "stops at the target";
    music.SlideTrackVolume(1, 0.0f, 0.5f);
    music.Update();
    music.Update();
    EXPECT_EQ(VolumeOf(1), 0.0f);
    EXPECT_TRUE(music.IsTrackPlaying(1)) << "a slide to silence does not stop";
    // A target above the maximum is held to it: two steps of 0.5 go from 0 to 1, and the third
    // adds nothing.
    music.SlideTrackVolume(1, 2.0f, 0.5f);
    music.Update();
    music.Update();
    music.Update();
    EXPECT_EQ(VolumeOf(1), 1.0f) << "at most the maximum";
}

TEST_F(MixerMusicInterfaceTest, PauseAndResumeAllGoByState)
{
    ASSERT_TRUE(Load(1, "tone.wav"));
    ASSERT_TRUE(Load(2, "tone.ogg"));
    ASSERT_TRUE(Load(3, "tone.mp3"));
    music.PlayTrack(1, 0, false);
    music.PlayTrack(2, 0, false);
    music.PauseTrack(2);
    // At this point one track plays, one is already paused and one was never started, so each
    // state meets the calls for all tracks.
    music.PauseAllTracks();
    EXPECT_EQ(StateOf(1), State::Paused);
    EXPECT_EQ(StateOf(2), State::Paused);
    EXPECT_EQ(StateOf(3), State::Stopped);
    EXPECT_EQ(Render(0.1).rms, 0);
    music.ResumeAllTracks();
    EXPECT_EQ(StateOf(1), State::Playing);
    // Track 2 was paused on its own before the call for all, yet it resumes with the rest: only
    // the current state counts, not which call paused it.
    EXPECT_EQ(StateOf(2), State::Playing);
    EXPECT_EQ(StateOf(3), State::Stopped) << "a stopped track stays stopped";

    // A paused track goes on where it was.
    music.StopAllTracks();
    music.PlayTrack(1, 0, true);
    Render(0.6);
    music.PauseTrack(1);
    // Rendering goes on during the pause but must not use up the track: 0.4 seconds remain, so 400
    // cycles follow. Had the position moved on, only 100 would be left.
    Render(0.3);
    music.ResumeTrack(1);
    EXPECT_NEAR(Render(1.0).risingZeroCrossings, 400, 3);
}

TEST_F(MixerMusicInterfaceTest, UnknownIdsAndTakenIds)
{
    // Id 7 was never loaded. These calls are ignored and leave no track behind, as the empty state
    // below shows.
    music.PlayTrack(7, 0, false);
    music.FadeInTrack(7, 0, 0.1f, false);
    music.SetTrackVolume(7, 1.0f);
    music.UnloadTrack(7);
    EXPECT_FALSE(music.IsTrackPlaying(7));
    EXPECT_FALSE(music.GetTrackState(7));

    ASSERT_TRUE(Load(1, "tone.wav"));
    EXPECT_FALSE(Load(1, "tone.ogg")) << "the id holds another track";
    EXPECT_NE(Log().find(Path("tone.ogg") + ": not loaded, track 1 already holds " + Path("tone.wav")),
        std::string::npos);

    // Without a mixer the interface stays uninitialized and refuses even a file that loads
    // elsewhere.
    MixerMusicInterface silent { nullptr };
    EXPECT_FALSE(silent.IsInitialized());
    EXPECT_FALSE(silent.LoadTrack(1, Path("tone.wav").c_str()));
}

// The content error report of the test below.
std::vector<std::string> gMusicReports;

// Music that is missing, or there but cannot be played, when it loads or as it plays, reaches the
// content error report.
TEST_F(MixerMusicInterfaceTest, BadMusicIsReportedAndStaysSilent)
{
    // Damage some seconds into a longer stream.
    WriteSineOgg(Path("long.ogg"), 20.0, 22050, 1000);
    std::string ogg = ReadFile(Path("long.ogg"));
    // Overwrites 64 bytes without changing the length, so the beginning and the last page stay
    // whole. The file therefore loads, and the damage is met only while it plays.
    ogg.replace(ogg.size() / 2, 64, 64, '\x5A');
    log.Dir().Write("broken.ogg", ogg);
    log.Dir().Write("broken.xm", "This is no tracker module, only a line of text.");
    // The list lives outside the tests because the callback captures nothing; reports of an
    // earlier test have to go first.
    gMusicReports.clear();
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gMusicReports.push_back(text); });

    EXPECT_FALSE(Load(1, "missing.ogg"));
    EXPECT_FALSE(Load(1, "broken.xm"));
    ASSERT_TRUE(Load(1, "broken.ogg"));
    music.PlayTrack(1, 0, false);
    EXPECT_GT(Render(1.0).rms, 1000) << "the good start plays";
    // The damage lies about ten seconds in; with the second already rendered this reaches
    // thirteen.
    Render(12.0);
    music.Update();
    EXPECT_FALSE(music.IsTrackPlaying(1));
    music.PlayTrack(1, 0, false);
    EXPECT_EQ(Render(0.5).rms, 0) << "stays silent";
    Tesk::SetContentErrorReport(before);

    const std::string starts[] = {
        "Music: \"" + Path("missing.ogg") + "\": the file is missing",
        "Music: " + Path("broken.xm") + ": not a tracker module that can be played",
        "Music: " + Path("broken.ogg") + ": damaged Ogg Vorbis data",
    };
    // The reports come in the order of the faults, and there is one for each file: playing the
    // damaged track again adds no fourth.
    ASSERT_EQ(gMusicReports.size(), std::size(starts)) << testing::PrintToString(gMusicReports);
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        EXPECT_TRUE(gMusicReports[i].starts_with(starts[i])) << gMusicReports[i];
        EXPECT_TRUE(gMusicReports[i].ends_with("; the track stays silent")) << gMusicReports[i];
    }
}

// Music cut short plays up to the cut and then ends (or starts again when it loops); its author is
// told of the cut.
TEST_F(MixerMusicInterfaceTest, MusicCutShortPlaysUpToTheCutAndIsReported)
{
    // Pages of about four seconds: the half holds the first ones whole.
    WriteSineOgg(Path("long.ogg"), 20.0, 22050, 1000);
    const std::string ogg = ReadFile(Path("long.ogg"));
    log.Dir().Write("cut.ogg", ogg.substr(0, ogg.size() / 2));
    const std::string wav = ReadFile(Path("tone.wav"));
    // The header takes 44 bytes and the whole file 44144, so 22072 bytes of samples remain, 11036
    // frames or half a second. The chunk header still announces all 44100 bytes.
    log.Dir().Write("cut.wav", wav.substr(0, 44 + wav.size() / 2));
    gMusicReports.clear();
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gMusicReports.push_back(text); });
    ASSERT_TRUE(Load(1, "cut.ogg"));
    ASSERT_TRUE(Load(2, "cut.wav"));
    // Both reports are there before anything plays: a cut is found while loading, and the load
    // still succeeds.
    EXPECT_EQ(gMusicReports,
        std::vector<std::string>({ "Music: " + Path("cut.ogg")
                + ": the stream has no end (the file is cut short); the track plays up to the cut",
            "Music: " + Path("cut.wav")
                + ": the \"data\" chunk runs past the end of the file (the file is cut short); the track "
                  "plays up to the cut" }));

    music.PlayTrack(1, 0, true);
    // Eleven seconds are more than the half file holds, so the track comes to its end. The bounds
    // are wide because the cut falls back to the end of a page.
    const Mixed ogg1 = Render(11.0);
    EXPECT_GT(ogg1.risingZeroCrossings, 3000) << "the pages before the cut play";
    EXPECT_LT(ogg1.risingZeroCrossings, 10000) << "up to the cut";
    EXPECT_FALSE(music.IsTrackPlaying(1));
    music.UnloadTrack(1);

    music.PlayTrack(2, 0, true);
    EXPECT_NEAR(Render(1.0).risingZeroCrossings, 500, 3) << "half a second, up to the cut";
    EXPECT_FALSE(music.IsTrackPlaying(2));
    music.PlayTrack(2, 0, false);
    // The half second is played three times over.
    EXPECT_NEAR(Render(1.5).risingZeroCrossings, 1500, 5) << "looping over what there is";
    EXPECT_TRUE(music.IsTrackPlaying(2));
    // Steps the music once more before the reports are counted, after both tracks have run into
    // their cuts.
    music.Update();
    Tesk::SetContentErrorReport(before);
    EXPECT_EQ(gMusicReports.size(), 2U) << "playing up to the cut is no further fault";
}

TEST_F(MixerMusicInterfaceTest, OggFromAPasswordProtectedPak)
{
    WriteSineOgg(Path("theme.ogg"), 1.0, 22050, 1000);
    const std::string ogg = ReadFile(Path("theme.ogg"));
    VFS::ZipWriter pak(Path("data.pak"));
    ASSERT_TRUE(pak.Add("music/theme.ogg", ogg, "Quorvin-Tide.7Kq_3x"));
    ASSERT_TRUE(pak.Finish()) << pak.Error();
    // The pak and the track are named by relative paths from here on. The loose theme.ogg lies in
    // no music directory, so the track can only come out of the pak.
    WorkingDirectory here(log.Dir().Str());
    ASSERT_TRUE(files.Mount("data.pak", "Quorvin-Tide.7Kq_3x"));

    ASSERT_TRUE(music.LoadTrack(1, "music/theme.ogg"));
    music.PlayTrack(1, 0, false);
    const Mixed mixed = Render(0.5);
    EXPECT_NEAR(mixed.risingZeroCrossings, 500, 3);
    EXPECT_NEAR(mixed.rms, kHalfScaleSineRms, kHalfScaleSineRms * 0.03);
}

// A location-loading thread loads (and a stopped load unloads) tracks while the main thread steps,
// fades and queries the music, as the game does while a location loads.
TEST_F(MixerMusicInterfaceTest, TracksLoadOnAThreadWhileTheMainThreadSteps)
{
    constexpr int kTracks = 16;
    // Atomic because the loader thread writes it while the main thread polls it.
    std::atomic<bool> loading { true };
    std::thread loader([&] {
        // Odd ids are Ogg files. Every fourth track, 3, 7, 11 and 15, is unloaded right away,
        // which leaves 12 of the 16.
        for (int id = 0; id < kTracks; ++id) {
            EXPECT_TRUE(Load(id, id % 2 == 0 ? "tone.wav" : "tone.ogg")) << id;
            if (id % 4 == 3)
                music.UnloadTrack(id);
        }
        loading = false;
    });
    int steps = 0;
    // The second condition guarantees one step even if the loader has finished before the loop is
    // reached.
    while (loading.load() || steps == 0) {
        // Track 0 may not be loaded yet in the first steps; the call then does nothing.
        music.FadeInTrack(0, 0, 0.05f, false);
        music.Update();
        music.SetVolume(steps % 2 == 0 ? 0.5f : 1.0f);
        music.FadeOutAllTracks(false, 0.05f);
        music.IsTrackPlaying(steps % kTracks);
        ++steps;
    }
    // Joined before the final check, so that no track is still coming or going.
    loader.join();
    for (int id = 0; id < kTracks; ++id)
        EXPECT_EQ(music.GetTrackState(id).has_value(), id % 4 != 3) << id;
}

// The program's one audio device (a silent one under SDL_AUDIODRIVER=dummy) pulls from its own
// thread while the main thread loads, plays, fades and unloads.
TEST(MixerMusicInterfaceDeviceTest, PlaysWhileTheDeviceThreadPulls)
{
    ScopedLog log { "MixerMusicInterfaceDeviceTest" };
    VFS::MP files { false };
    WriteSineOgg(log.Dir().Str() + "/tone.ogg", 1.0, 22050, 1000);
    log.Dir().Write("song.mod", SilentThenNoteModule());
    // Built without a mixer argument, it uses the program's device, so nothing here calls Render.
    MixerMusicInterface music;
    ASSERT_TRUE(music.IsInitialized());
    ASSERT_TRUE(music.LoadTrack(1, (log.Dir().Str() + "/tone.ogg").c_str()));
    ASSERT_TRUE(music.LoadTrack(2, (log.Dir().Str() + "/song.mod").c_str()));
    for (int round = 0; round < 5; ++round) {
        music.FadeInTrack(1, 0, 0.2f, false);
        music.PlayTrack(2, 1, false);
        for (int step = 0; step < 10; ++step) {
            music.Update();
            // Ten steps with these pauses give the device thread at least 50 ms a round to pull
            // while the fade-in runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        music.PauseAllTracks();
        music.ResumeAllTracks();
        music.FadeOutAllTracks(true, 0.5f);
        music.Update();
        music.Update();
        // Two steps of 0.5 take even a full volume to silence; the third is spare. The stop flag
        // then ends the tracks, as checked after the last round.
        music.Update();
    }
    EXPECT_FALSE(music.IsTrackPlaying(1));
    music.UnloadAllTracks();
}

} // namespace
