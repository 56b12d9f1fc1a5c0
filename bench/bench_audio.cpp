// The sound mixer: one second of 16 looping voices at 44.1 kHz stereo, each with its own volume,
// pan and pitch (BM_Mix16Voices), against a plain sum of the same 16 buffers without resampling,
// gain or pan (BM_MixCopy). The time per iteration is the share of one core that mixing takes:
// 10 ms per iteration is 1 % of real time.

#include "velk/framework/sound/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kFrames = Plat::kAudioRate; // one second
constexpr int kPull = 1024; // frames per device pull

// Two seconds of a mono 16-bit tone, a different one per voice.
std::shared_ptr<Fw::PcmBuffer> Tone(int voice)
{
    auto pcm = std::make_shared<Fw::PcmBuffer>();
    pcm->rate = voice % 2 == 0 ? 44100 : 22050;
    const int frames = pcm->rate * 2;
    pcm->bytes.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(3000 * std::sin(0.01 * (voice + 1) * i));
        std::memcpy(pcm->bytes.data() + 2 * i, &sample, 2);
    }
    return pcm;
}

void BM_Mix16Voices(benchmark::State& state)
{
    Fw::AudioMixer mixer;
    std::vector<std::unique_ptr<Fw::AudioVoice>> voices;
    for (int v = 0; v < kVoices; ++v) {
        voices.push_back(mixer.CreateVoice(Tone(v)));
        voices.back()->SetVolume(-100 * v);
        voices.back()->SetPan(v * 1250 - 10000);
        voices.back()->SetFrequency(
            static_cast<int>(voices.back()->GetFrequency() * std::pow(1.0594631, v - 8)));
        voices.back()->Play(true);
    }
    std::vector<std::int16_t> out(kPull * 2);
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += kPull) {
            mixer.Render(out.data(), std::min(kPull, kFrames - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix16Voices)->Unit(benchmark::kMillisecond);

void BM_MixCopy(benchmark::State& state)
{
    std::vector<std::vector<std::int16_t>> buffers;
    for (int v = 0; v < kVoices; ++v) {
        const auto pcm = Tone(v);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(kFrames) * 2);
        const std::size_t frames = pcm->FrameCount();
        for (int i = 0; i < kFrames; ++i) {
            std::int16_t sample;
            std::memcpy(&sample, pcm->bytes.data() + 2 * (static_cast<std::size_t>(i) % frames), 2);
            samples[2 * i] = samples[2 * i + 1] = sample;
        }
        buffers.push_back(std::move(samples));
    }
    std::vector<std::int32_t> sums(kPull * 2);
    std::vector<std::int16_t> out(kPull * 2);
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += kPull) {
            const int count = std::min(kPull, kFrames - done) * 2;
            std::fill(sums.begin(), sums.end(), 0);
            for (const auto& buffer : buffers) {
                const std::int16_t* in = buffer.data() + 2 * done;
                for (int i = 0; i < count; ++i) {
                    sums[i] += in[i];
                }
            }
            for (int i = 0; i < count; ++i) {
                out[i] = static_cast<std::int16_t>(std::clamp(sums[i], -32768, 32767));
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_MixCopy)->Unit(benchmark::kMillisecond);

} // namespace
