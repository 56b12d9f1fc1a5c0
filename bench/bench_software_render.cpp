// The software renderer's alpha blit against two baselines: pixman's OVER compositing of the same
// pixels and a plain copy of one frame. Goal: the blit costs no more than pixman's OVER and no more
// than twice the frame copy.
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/SoftwareRender.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

// Every pixel partly transparent (alpha 1 to 254) with varied colours: nothing can be copied or
// skipped, every pixel is blended.
std::vector<std::uint32_t> SourcePixels()
{
    std::vector<std::uint32_t> pixels(kPixels);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < kPixels; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t alpha = (i % kWidth + i / kWidth) % 254 + 1;
        pixels[i] = alpha << 24 | (seed >> 8);
    }
    return pixels;
}

// An opaque background, as an off-screen scene has.
std::vector<std::uint32_t> BackgroundPixels()
{
    std::vector<std::uint32_t> pixels(kPixels);
    for (std::size_t i = 0; i < kPixels; ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    return pixels;
}

std::uint32_t Premultiplied(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

void BM_SoftwareAlphaBlit(benchmark::State& state)
{
    const std::vector<std::uint32_t> pixels = SourcePixels();
    const std::vector<std::uint32_t> background = BackgroundPixels();
    boost::intrusive_ptr<Fw::MemoryImage> source(new Fw::MemoryImage);
    source->SetBits(pixels.data(), kWidth, kHeight, true);
    source->GetRunLengthAlpha(); // built once and kept, as for every image drawn more than once
    boost::intrusive_ptr<Fw::MemoryImage> target(new Fw::MemoryImage);
    target->Create(kWidth, kHeight);
    Fw::MemoryImageRender render(*target);
    std::memcpy(target->LockBits(false), background.data(), kPixels * 4);
    target->CheckAlpha();

    for (auto _ : state) {
        render.BlitImage(source.get(), 0, 0, { 0, 0, kWidth, kHeight });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels) * 4);
}
BENCHMARK(BM_SoftwareAlphaBlit)->Unit(benchmark::kMicrosecond);

void BM_PixmanOver(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels = SourcePixels();
    for (std::uint32_t& p : pixels)
        p = Premultiplied(p);
    std::vector<std::uint32_t> background = BackgroundPixels();
    pixman_image_t* source
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    pixman_image_t* target
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);

    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels) * 4);
    pixman_image_unref(target);
    pixman_image_unref(source);
}
BENCHMARK(BM_PixmanOver)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state)
{
    const std::vector<std::uint32_t> pixels = SourcePixels();
    std::vector<std::uint32_t> frame = BackgroundPixels();
    for (auto _ : state) {
        std::memcpy(frame.data(), pixels.data(), kPixels * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels) * 4);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

} // namespace
