/*
 * Tests the software mixer by its output: a tone of known level and pitch is given to voices,
 * rendered by hand and measured. Root mean square shows volume, pan and clipping of the sum, and
 * zero crossings show the playback frequency. Rendering is also what moves the voices on, so the
 * number of frames pulled serves as the clock. The last test lets a second thread render while
 * voices come and go.
 */
#include "velk/framework/sound/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Fw::AudioMixer;
using Fw::PcmBuffer;

// One second of a 1 kHz sine at 44100 Hz, 16-bit, at half of full scale.
std::shared_ptr<PcmBuffer> Tone(int channels = 1, int bits = 16)
{
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels;
    pcm->bits = bits;
    pcm->rate = 44100;
    for (int i = 0; i < 44100; ++i) {
        // The peak is about 16384 and the RMS about 11585. One second holds 1000 whole periods, so
        // a looped tone joins its own start without a jump.
        const double value = 0.5 * std::sin(2 * M_PI * 1000.0 * i / 44100.0);
        for (int c = 0; c < channels; ++c) {
            if (bits == 16) {
                const auto sample = static_cast<std::int16_t>(std::lrint(value * 32767));
                std::uint8_t bytes[2];
                std::memcpy(bytes, &sample, 2);
                pcm->bytes.insert(pcm->bytes.end(), bytes, bytes + 2);
            } else {
                // 8-bit samples are unsigned with silence at 128, unlike the signed 16-bit ones
                // above.
                pcm->bytes.push_back(static_cast<std::uint8_t>(std::lrint(128 + value * 127)));
            }
        }
    }
    return pcm;
}

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Splits the interleaved output into its two sides. Voices keep their position between calls, so a
// second call continues where the first ended.
Stereo Render(AudioMixer& mixer, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    // Several device-sized pulls, as the audio thread makes them.
    for (int done = 0; done < frames; done += 1000) {
        // A frame is two samples, hence the doubled offset. 4410 frames become four pulls of 1000
        // and a last one of 410.
        mixer.Render(out.data() + 2 * done, std::min(1000, frames - done));
    }
    Stereo result;
    for (int i = 0; i < frames; ++i) {
        result.left.push_back(out[2 * i]);
        result.right.push_back(out[2 * i + 1]);
    }
    return result;
}

// The samples must not be empty, as the mean divides by their number.
double MixRms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Counts one crossing per period. The first sample has no predecessor, so a tone starting at 0
// loses its first crossing; the callers allow for that with a tolerance.
int RisingZeroCrossings(const std::vector<float>& samples)
{
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        count += samples[i - 1] < 0 && samples[i] >= 0;
    }
    return count;
}

TEST(AudioMixerTest, VolumeInHundredthsOfDecibels)
{
    AudioMixer mixer;
    auto voice = mixer.CreateVoice(Tone());
    voice->Play(true);
    const double full = MixRms(Render(mixer, 4410).left);
    EXPECT_NEAR(full, 0.5 * 32767 / std::sqrt(2.0), 50.0) << "a full-scale-half sine";
    voice->SetVolume(-600);
    const double lower = MixRms(Render(mixer, 4410).left);
    // -600 is -6 dB, a factor of 10^-0.3 or about 0.501.
    EXPECT_NEAR(lower / full, std::pow(10.0, -600.0 / 2000.0), 0.005);
    voice->SetVolume(Fw::kSilenceDb100);
    EXPECT_EQ(MixRms(Render(mixer, 441).left), 0.0);
}

TEST(AudioMixerTest, PanSilencesTheOtherSide)
{
    const struct {
        int pan;
        bool leftHeard;
        bool rightHeard;
    } cases[] = { { -10000, true, false }, { 0, true, true }, { 10000, false, true } };
    for (const auto& c : cases) {
        AudioMixer mixer;
        auto voice = mixer.CreateVoice(Tone());
        voice->SetPan(c.pan);
        voice->Play(true);
        const Stereo out = Render(mixer, 4410);
        EXPECT_EQ(MixRms(out.left) > 1000, c.leftHeard) << c.pan;
        EXPECT_EQ(MixRms(out.right) > 1000, c.rightHeard) << c.pan;
        // Picks the side that should be silent and wants exact zero there. With pan 0 both sides
        // are heard, so the right one is picked and must not be zero.
        EXPECT_EQ(MixRms(c.leftHeard ? out.right : out.left) == 0.0, !(c.leftHeard && c.rightHeard)) << c.pan;
    }
}

TEST(AudioMixerTest, FrequencyResamples)
{
    AudioMixer mixer;
    auto voice = mixer.CreateVoice(Tone());
    EXPECT_EQ(voice->GetFrequency(), 44100);
    voice->Play(true);
    EXPECT_NEAR(RisingZeroCrossings(Render(mixer, 44100).left), 1000, 2);
    // Twelve semitone steps double 44100 to about 88200. The one-second tone then runs through
    // twice in the rendered second, which works because it loops.
    voice->SetFrequency(static_cast<int>(44100 * std::pow(1.0594631f, 12.0f)));
    EXPECT_NEAR(RisingZeroCrossings(Render(mixer, 44100).left), 2000, 4)
        << "12 semitones up: twice the frequency";
    // A frequency that is too low is raised to the minimum, not refused.
    voice->SetFrequency(1);
    EXPECT_EQ(voice->GetFrequency(), Fw::kMinFrequency);
}

TEST(AudioMixerTest, LoopingPlaysOnAndOnceStops)
{
    AudioMixer mixer;
    auto looped = mixer.CreateVoice(Tone());
    looped->Play(true);
    // 1.5 s of a 1 s tone, so the end has been passed once.
    Render(mixer, 44100 + 22050);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_GT(MixRms(Render(mixer, 4410).left), 10000) << "still sounding after its end";

    // Created but not yet started, so the silence measured next also covers a voice that was never
    // played.
    auto once = mixer.CreateVoice(Tone());
    looped->Stop();
    EXPECT_EQ(MixRms(Render(mixer, 4410).left), 0.0) << "a stopped voice is silent";
    once->Play(false);
    // 100 frames more than the tone has, to get past its end.
    Render(mixer, 44100 + 100);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(MixRms(Render(mixer, 4410).left), 0.0);
}

TEST(AudioMixerTest, EightBitAndStereoSoundsPlayAlike)
{
    for (const auto& [channels, bits] : { std::pair { 2, 16 }, std::pair { 1, 8 } }) {
        AudioMixer mixer;
        auto voice = mixer.CreateVoice(Tone(channels, bits));
        voice->Play(true);
        const Stereo out = Render(mixer, 4410);
        // The tolerance is wider than in the volume test because 8-bit steps are coarse, about 258
        // on the 16-bit scale.
        EXPECT_NEAR(MixRms(out.left), 0.5 * 32767 / std::sqrt(2.0), 200.0) << channels << " " << bits;
        EXPECT_NEAR(MixRms(out.right), MixRms(out.left), 1.0);
    }
}

TEST(AudioMixerTest, VoicesAddUpAndClip)
{
    AudioMixer mixer;
    std::vector<std::unique_ptr<Fw::AudioVoice>> voices;
    // Four tones at half of full scale, in step with one another, add up to twice full scale.
    for (int i = 0; i < 4; ++i) {
        voices.push_back(mixer.CreateVoice(Tone()));
        voices.back()->Play(true);
    }
    const Stereo out = Render(mixer, 441);
    float peak = 0;
    for (float s : out.left) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GE(peak, 32767.0f) << "twice full scale is clipped, not wrapped";
    // The negative limit of 16 bits is -32768, so the absolute peak may be one above 32767.
    EXPECT_LE(peak, 32768.0f);
}

TEST(AudioMixerTest, MasterGainScalesEverything)
{
    AudioMixer mixer;
    auto voice = mixer.CreateVoice(Tone());
    voice->Play(true);
    const double full = MixRms(Render(mixer, 4410).left);
    // The gain belongs to the platform layer, not to this mixer, and outlives the test. It is set
    // back to 1 before the check so that later tests measure at full level.
    Plat::SetMasterGain(0.25f);
    const double quarter = MixRms(Render(mixer, 4410).left);
    Plat::SetMasterGain(1.0f);
    EXPECT_NEAR(quarter / full, 0.25, 0.002);
}

// The audio thread renders while the main thread makes, changes and drops voices.
TEST(AudioMixerThreadsTest, VoicesChangeWhileTheAudioThreadRenders)
{
    AudioMixer mixer;
    const auto tone = Tone();
    std::atomic<bool> done { false };
    std::thread audio([&] {
        std::vector<std::int16_t> out(512);
        while (!done) {
            mixer.Render(out.data(), 256);
        }
    });
    for (int i = 0; i < 300; ++i) {
        // The voice is destroyed at the end of each pass while the other thread may be rendering
        // it. All the voices share one buffer.
        auto voice = mixer.CreateVoice(tone);
        // Over the 300 passes volume runs from 0 to -2900, pan from -7500 to 7450 and frequency
        // from 22050 to 51950.
        voice->SetVolume(-(i % 30) * 100);
        voice->SetPan(i * 50 - 7500);
        voice->SetFrequency(22050 + i * 100);
        const bool looped = i % 2 == 0;
        voice->Play(looped);
        // A once-only voice may already have ended on the audio thread.
        if (looped) {
            EXPECT_TRUE(voice->IsPlaying());
        }
        voice->Stop();
    }
    // Must come before the join, or the rendering loop would never end.
    done = true;
    audio.join();
}

} // namespace
