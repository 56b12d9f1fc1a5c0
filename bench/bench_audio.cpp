// The sound mixer: one second of 16 looping voices at 44.1 kHz stereo, each with its own volume,
// pan and pitch (BM_Mix16Voices), against a plain sum of the same 16 buffers without resampling,
// gain or pan (BM_MixCopy). The time per iteration is the share of one core that mixing takes:
// 10 ms per iteration is 1 % of real time.
//
// Music: a 60 s Ogg Vorbis track in a password-protected pak, loaded once, then played from its start
// and mixed through the music interface until it ends (BM_MusicStreamDecode), against vorbisfile
// alone decoding the same bytes from memory (BM_RawVorbisfileDecode), opened once and sought back
// to the start. The goal: ours within 5 % of the plain decode.

#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "tools/mksound/OggVorbisWriter.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/framework/sound/AudioMixer.h"
#include "velk/framework/sound/MixerMusicInterface.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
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

constexpr const char* kPakPassword = "Quorvin-Tide.7Kq_3x";

// 60 s of music-like sound: a few drifting partials over filtered noise, so that the codec has as
// much to do as with real music (a pure tone decodes unusually fast). Encoded once per run.
const std::string& MusicOgg(const TestSupport::TempDir& dir)
{
    static const std::string bytes = [&dir] {
        const int rate = 44100;
        std::vector<float> samples(static_cast<std::size_t>(rate) * 60);
        std::uint32_t noise = 0x1234567u;
        float low = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            low += 0.05f * ((static_cast<float>(noise) / 4294967296.0f - 0.5f) - low);
            double sum = 0;
            for (int p = 1; p <= 5; ++p) {
                sum += std::sin(2 * M_PI * (110.0 * p + 3 * std::sin(0.3 * p * t)) * t) / (p + 1);
            }
            samples[i] = static_cast<float>(0.3 * sum) + 0.8f * low;
        }
        const std::string path = dir.Str() + "/music.ogg";
        std::string error;
        if (!Mksound::WriteOggVorbis(path, samples, rate, error)) {
            return std::string();
        }
        std::ifstream in(path, std::ios::binary);
        return std::string { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }();
    return bytes;
}

void BM_MusicStreamDecode(benchmark::State& state)
{
    TestSupport::TempDir dir;
    const std::string& ogg = MusicOgg(dir);
    VFS::ZipWriter pak(dir.Str() + "/data.pak");
    if (ogg.empty() || !pak.Add("music/track.ogg", ogg, kPakPassword) || !pak.Finish()) {
        state.SkipWithError("cannot make the pak");
        return;
    }
    TestSupport::WorkingDirectory here(dir.Str());
    VFS::MP files(false);
    files.Mount("data.pak", kPakPassword);
    auto mixer = std::make_shared<Fw::AudioMixer>();
    Fw::MixerMusicInterface music(mixer);
    if (!music.LoadTrack(1, "music/track.ogg")) {
        state.SkipWithError("cannot load the track");
        return;
    }
    std::vector<std::int16_t> out(kPull * 2);
    for (auto _ : state) {
        music.PlayTrack(1, 0, true);
        while (music.IsTrackPlaying(1)) {
            mixer->Render(out.data(), kPull);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_MusicStreamDecode)->Unit(benchmark::kMillisecond);

// vorbisfile over the bytes in memory.
struct MemoryFile {
    const std::string* bytes;
    std::size_t position = 0;
};

std::size_t MemoryRead(void* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    const std::size_t bytes = std::min(size * count, file->bytes->size() - file->position);
    std::memcpy(buffer, file->bytes->data() + file->position, bytes);
    file->position += bytes;
    return size == 0 ? 0 : bytes / size;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0
        : whence == SEEK_CUR                    ? static_cast<ogg_int64_t>(file->position)
                                                : size;
    if (base + offset < 0 || base + offset > size) {
        return -1;
    }
    file->position = static_cast<std::size_t>(base + offset);
    return 0;
}

long MemoryTell(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

void BM_RawVorbisfileDecode(benchmark::State& state)
{
    TestSupport::TempDir dir;
    const std::string& ogg = MusicOgg(dir);
    const ov_callbacks callbacks = { MemoryRead, MemorySeek, nullptr, MemoryTell };
    MemoryFile file { &ogg };
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) {
        state.SkipWithError("cannot open the stream");
        return;
    }
    std::vector<char> out(kPull * 2 * 2);
    for (auto _ : state) {
        ov_pcm_seek(&vorbis, 0);
        int section = 0;
        while (ov_read(&vorbis, out.data(), static_cast<int>(out.size()), 0, 2, 1, &section) > 0) {
            benchmark::DoNotOptimize(out.data());
        }
    }
    ov_clear(&vorbis);
}
BENCHMARK(BM_RawVorbisfileDecode)->Unit(benchmark::kMillisecond);

} // namespace
