/*
 * Tests the sound manager with real sound files and a real mixer but no audio device. Files go
 * through the manager to sources, sources hand out voices, and the test pulls the mixed output
 * itself to measure loudness. Two clocks run apart: rendering moves the playback on, while
 * manager.Update steps the fades and takes back ended voices. A test that waits for a voice to end
 * and return needs both.
 */
#include "velk/framework/sound/DSoundManager.h"

#include "support/ScopedLog.h"
#include "support/SoundFixtures.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace TestSupport;

class DSoundManagerTest : public ::testing::Test {
protected:
    DSoundManagerTest()
    {
        WriteSineOgg(Path("tone.ogg"), 1.0, 22050, 1000);
        // The same name exists as a wave and as an Ogg file with different rates, 11025 and 22050,
        // so the rate of the loaded sound tells which file was chosen.
        log.Dir().Write("both.wav",
            WaveFile({ { "fmt ", WaveFormat(1, 1, 11025, 16) }, { "data", SineBytes(0.1, 11025, 1000) } }));
        WriteSineOgg(Path("both.ogg"), 0.5, 22050, 1000);
        log.Dir().Write("only.wav",
            WaveFile({ { "fmt ", WaveFormat(1, 1, 44100, 16) }, { "data", SineBytes(1.0, 44100, 1000) } }));
    }

    std::string Path(const std::string& name) const { return log.Dir().Str() + "/" + name; }

    Fw::DSoundInstance* Play(const char* name, bool loop = true)
    {
        Fw::SoundSourcePtr source = manager.GetSound(Path(name));
        // Keeps the source alive for the whole test; dropping its last reference would take back
        // the voice that is returned.
        sources.push_back(source);
        return source ? static_cast<Fw::DSoundInstance*>(source->Play(loop, false)) : nullptr;
    }

    // RMS of the left channel over `frames` rendered frames.
    double Rms(int frames)
    {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        mixer->Render(out.data(), frames);
        double sum = 0;
        for (int i = 0; i < frames; ++i) {
            sum += static_cast<double>(out[2 * i]) * out[2 * i];
        }
        return std::sqrt(sum / frames);
    }

    ScopedLog log { "DSoundManagerTest" };
    VFS::MP files { false };
    std::shared_ptr<Fw::AudioMixer> mixer = std::make_shared<Fw::AudioMixer>();
    Fw::DSoundManager manager { mixer };
    // Declared last and so destroyed first: the sources go while the manager and the mixer still
    // exist.
    std::vector<Fw::SoundSourcePtr> sources;
};

TEST_F(DSoundManagerTest, LoadsOggBeforeWave)
{
    const Fw::SoundSourcePtr tone = manager.GetSound(Path("tone"));
    ASSERT_NE(tone, nullptr);
    // 22050 frames of one 16-bit channel are 44100 bytes; the wave file below has 44100 frames and
    // so 88200 bytes.
    EXPECT_EQ(tone->GetDataSize(), 44100u);
    EXPECT_NE(manager.GetSound(Path("tone.ogg")), tone) << "the same file by another path: loaded again";

    const Fw::SoundSourcePtr both = manager.GetSound(Path("both"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(static_cast<Fw::DSoundSource&>(*both).GetPcm()->rate, 22050) << "the Ogg file wins";
    const Fw::SoundSourcePtr wave = manager.GetSound(Path("only"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetDataSize(), 88200u);
    EXPECT_EQ(manager.GetSound(Path("absent")), nullptr);
}

TEST_F(DSoundManagerTest, PitchAndPan)
{
    Fw::DSoundInstance* voice = Play("tone");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->GetBaseFrequency(), 22050);
    const struct {
        float semitones;
        int hertz;
    } pitches[] = { { 12, 44100 }, { -60, 689 }, { -100, 100 }, { 0, 100 } };
    for (const auto& p : pitches) {
        voice->SetPitch(p.semitones);
        EXPECT_EQ(voice->GetFrequency(), p.hertz) << p.semitones;
    }
    // Counted from the base frequency, not from the current 100: 22050 + 1000.
    voice->ShiftFrequency(1000);
    EXPECT_EQ(voice->GetFrequency(), 23050);

    const struct {
        float pan;
        int value;
    } pans[] = { { -1, -10000 }, { 0.5f, 5000 }, { 2, 10000 }, { 0, 0 } };
    // Pan is scaled by 10000 and limited to that, so 2 gives the same as 1.
    for (const auto& p : pans) {
        voice->SetPan(p.pan);
        EXPECT_EQ(voice->GetPanValue(), p.value) << p.pan;
    }
}

TEST_F(DSoundManagerTest, VolumesReachTheMixer)
{
    Fw::DSoundInstance* voice = Play("only");
    ASSERT_NE(voice, nullptr);
    const double full = Rms(4410);
    EXPECT_GT(full, 10000);
    voice->SetVolume(0.5f); // -605 hundredths of a decibel
    EXPECT_NEAR(Rms(4410) / full, std::pow(10.0, -605 / 2000.0), 0.005);
    // 0.04 is about -28 dB, under the limit at which a voice goes silent altogether.
    manager.SetVolume(0.04f);
    EXPECT_EQ(Rms(4410), 0.0) << "below -20 dB is silence";
    manager.SetVolume(1.0f);
    voice->FadeOut(1.0f);
    // Half of the 1 s fade from 0.5 leaves 0.25. The second half below reaches 0 and stops the
    // voice.
    manager.Update(0.5f);
    EXPECT_NEAR(Rms(4410) / full, std::pow(10.0, Fw::VolumeToDB(0.25f) / 2000.0), 0.005);
    manager.Update(0.5f);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(Rms(4410), 0.0);
}

TEST_F(DSoundManagerTest, OnceOnlyVoicesEndAndReturn)
{
    Fw::SoundSourcePtr source = manager.GetSound(Path("both"));
    // With true as second argument the caller gets no instance back, although a voice is playing
    // as the count shows. The manager takes it back by itself.
    EXPECT_EQ(source->Play(false, true), nullptr);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 1);
    // The mixer renders 44100 frames a second, so 22050 are the 0.5 s of the sound, with 10 more
    // to pass its end.
    Rms(22050 + 10);
    manager.Update(0.02f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0) << "0.5 s played out and was taken back";
}

// A loading thread loads and drops sources while the main thread starts, fades, steps and ends
// voices, some of them of the same sources: the last reference, on either thread, takes back the
// voices of its source.
TEST_F(DSoundManagerTest, SourcesDroppedOnAThreadWhileVoicesPlay)
{
    // Held to the end of the test, so the loading thread can't end the voices of this source by
    // dropping it.
    const Fw::SoundSourcePtr kept = manager.GetSound(Path("both"));
    ASSERT_NE(kept, nullptr);
    const char* names[] = { "tone", "only" };
    std::atomic<bool> loading { true };
    std::thread loader([&] {
        for (int round = 0; round < 40; ++round)
            EXPECT_NE(manager.GetSound(Path(names[round % 2])), nullptr) << round;
        loading = false;
    });
    Fw::SoundInstance* voice = nullptr;
    int rounds = 0;
    // At least four rounds run even when the loader is done early, so both names and both volumes
    // are used.
    while (loading.load() || rounds < 4) {
        // A voice handed out stays with the caller until it is released, even when its fade has
        // ended, so it goes back before the next one is taken.
        if (voice)
            voice->ReleaseInstance();
        voice = kept->Play(false, false);
        // Shorter than the 0.02 s update step, so the fade is over within the same round.
        if (voice)
            voice->FadeOut(0.01f);
        // The reference ends with this statement. If it is the last one, the voice just started is
        // taken back at once, possibly while the loader works on the same file.
        if (const Fw::SoundSourcePtr shared = manager.GetSound(Path(names[rounds % 2])))
            shared->Play(false, true);
        manager.SetVolume(rounds % 2 == 0 ? 0.5f : 1.0f);
        Rms(512);
        manager.Update(0.02f);
        ++rounds;
    }
    // The counts below hold only after the loader has dropped its last source.
    loader.join();
    if (voice)
        voice->ReleaseInstance();
    manager.Update(0.02f);
    EXPECT_EQ(manager.GetActiveInstanceCount(), 0) << "every voice ended and went back";
    EXPECT_EQ(kept->GetInstanceCount(), 0);
}

TEST_F(DSoundManagerTest, WithoutDeviceNothingLoads)
{
    // The typed null selects the constructor that takes a window. The file "tone" does exist, so
    // the null source comes from the missing device.
    Fw::DSoundManager none(static_cast<Plat::Window*>(nullptr));
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_EQ(none.GetSound(Path("tone")), nullptr);
}

// The content error report of the test below.
std::vector<std::string> gSoundReports;

// A sound file that is there but does not decode reaches the content error report, and so does a
// sound that the content names and that is not there.
TEST_F(DSoundManagerTest, BadFilesAreReportedAndGiveNoSound)
{
    // The wave header is well formed and only the sample format is one that is not played, so the
    // report has to name the format tag.
    log.Dir().Write("bad.wav", WaveFile({ { "fmt ", WaveFormat(3, 1, 22050, 32) }, { "data", "xxxx" } }));
    ASSERT_TRUE(WriteSineOgg(Path("whole.ogg"), 1.0, 22050, 440));
    const std::string ogg = ReadFile(Path("whole.ogg"));
    // The first half keeps a valid start, so the fault shows only when the end of the stream is
    // looked for.
    log.Dir().Write("cut.ogg", ogg.substr(0, ogg.size() / 2));
    gSoundReports.clear();
    const Tesk::ContentErrorReport before
        = Tesk::SetContentErrorReport([](const std::string& text) { gSoundReports.push_back(text); });
    EXPECT_EQ(manager.GetSound(Path("bad")), nullptr);
    EXPECT_EQ(manager.GetSound(Path("cut")), nullptr);
    EXPECT_EQ(manager.GetSound(Path("missing")), nullptr);
    Tesk::SetContentErrorReport(before);
    // In the order of the requests. The two damaged files appear with their normalized path, the
    // missing one in quotes with the path as asked for plus ".ogg".
    const std::vector<std::string> expected = {
        "Sound not loaded: " + VFS::Normalize(Path("bad.wav"), "")
            + ": format tag 3 (only 1, PCM, is played); it stays silent",
        "Sound not loaded: " + VFS::Normalize(Path("cut.ogg"), "")
            + ": the stream has no end (the file is cut short); it stays silent",
        "Sound not loaded: \"" + Path("missing.ogg") + "\": the file is missing; it stays silent",
    };
    EXPECT_EQ(gSoundReports, expected);
}

TEST_F(DSoundManagerTest, SystemVolumeIsTheMasterGain)
{
    manager.SetSystemVolume(0.5f);
    EXPECT_FLOAT_EQ(Plat::GetMasterGain(), 0.5f);
    EXPECT_FLOAT_EQ(manager.GetSystemVolume(), 0.5f);
    // The master gain is shared by the whole process; left at 0.5 it would halve the levels other
    // tests measure.
    manager.SetSystemVolume(1.0f);
}

} // namespace
