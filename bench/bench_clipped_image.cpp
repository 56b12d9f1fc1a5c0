// The clipped overlay's window: each frame the pointer moves, and the 1024 x 768 picture is
// composed through the 128 x 128 mask into the window image. Baseline: pixman composing the same
// part of the same picture through the same mask (an a8 mask, a premultiplied source, OVER).
// Goal: the overlay costs no more than pixman.
#include "game/Hints/ClippedImage.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// MaskLevel writes half of this side as 64, so the two change together. It is also the byte stride
// of the a8 mask, which pixman needs to be a multiple of 4.
constexpr int kMask = 128;

// Unpremultiplied ARGB. Alpha runs from 1 to 255 along x + y and wraps: (254, 0) gives 255, (255,
// 0) gives 1. No pixel is fully transparent, and the hashed colour leaves no flat areas.
std::uint32_t PicturePixel(int x, int y)
{
    const std::uint32_t alpha = std::uint32_t(1 + (x + y) % 255);
    return alpha << 24 | ((std::uint32_t(x) * 2654435761u >> 8 ^ std::uint32_t(y) * 40503u) & 0xFFFFFFu);
}

// White with a soft round hole, as the game's masks are.
std::uint8_t MaskLevel(int x, int y)
{
    const int dx = x - kMask / 2;
    const int dy = y - kMask / 2;
    const int d2 = dx * dx + dy * dy;
    // The level grows with the squared distance: 0 at the centre, 1024 * 255 / 4096 = 63 at 32
    // pixels out, 255 from 64 pixels on.
    return std::uint8_t(d2 >= 64 * 64 ? 255 : d2 * 255 / (64 * 64));
}

// The callback is a plain function pointer, so a lambda passed here cannot capture.
std::string Png(int width, int height, std::uint32_t (*pixel)(int, int))
{
    TestSupport::PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unpacks ARGB into the R, G, B, A byte order of PNG rows.
            const std::uint32_t p = pixel(x, y);
            f.rows.insert(f.rows.end(),
                { std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24) });
        }
    }
    return TestSupport::WritePngBytes(f);
}

void BM_ClippedImageWindow(benchmark::State& state)
{
    TestSupport::ResourceWorkspace work("ClippedImageBench");
    work.files.SetExternalSearch(true);
    TestSupport::WorkingDirectory here(work.Folder());
    work.Write("front.png", Png(kWidth, kHeight, PicturePixel));
    work.Write("mask.png", Png(kMask, kMask, [](int x, int y) {
        const std::uint32_t level = MaskLevel(x, y);
        // Opaque grey: the level is repeated in red, green and blue.
        return 0xFF000000u | level << 16 | level << 8 | level;
    }));
    boost::intrusive_ptr<ClippedImage> overlay(new ClippedImage("front.png", "mask", 512, 384, 0, 0));
    // Both pictures must be on disk by now.
    overlay->LoadImages();
    overlay->SetWindowShown(true);
    float x = 300;
    for (auto _ : state) {
        x = x == 300 ? 301 : 300; // the pointer moves every frame
        overlay->FollowCursor(x, 300);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kMask * kMask);
}
BENCHMARK(BM_ClippedImageWindow)->Unit(benchmark::kMicrosecond);

void BM_PixmanMaskComposite(benchmark::State& state)
{
    std::vector<std::uint32_t> front(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = PicturePixel(x, y);
            const std::uint32_t a = p >> 24;
            // Premultiplies with rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. The
            // result never passes 255, so no channel spills into its neighbour.
            auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
            front[std::size_t(y) * kWidth + std::size_t(x)] = a << 24 | channel(16) | channel(8) | channel(0);
        }
    }
    std::vector<std::uint8_t> mask(std::size_t(kMask) * kMask);
    for (int y = 0; y < kMask; ++y) {
        for (int x = 0; x < kMask; ++x) {
            mask[std::size_t(y) * kMask + std::size_t(x)] = MaskLevel(x, y);
        }
    }
    std::vector<std::uint32_t> window(std::size_t(kMask) * kMask);
    // Pixman works directly on the vectors' memory, so they must outlive the images and not be
    // resized.
    pixman_image_t* source
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, front.data(), kWidth * 4);
    pixman_image_t* maskImage = pixman_image_create_bits(
        PIXMAN_a8, kMask, kMask, reinterpret_cast<std::uint32_t*>(mask.data()), kMask);
    pixman_image_t* target
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kMask, kMask, window.data(), kMask * 4);
    // The pointer's 300 less half the mask is 236, so 236 and 237 match the 300 and 301 of the
    // overlay's run.
    int x = 236;
    for (auto _ : state) {
        x = x == 236 ? 237 : 236;
        pixman_image_composite32(PIXMAN_OP_OVER, source, maskImage, target, x, 236, 0, 0, 0, 0, kMask, kMask);
        benchmark::ClobberMemory();
    }
    // Counts mask pixels, 16384 per frame, as the overlay's run does, so the two rates compare
    // directly.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kMask * kMask);
    pixman_image_unref(target);
    pixman_image_unref(maskImage);
    pixman_image_unref(source);
}
BENCHMARK(BM_PixmanMaskComposite)->Unit(benchmark::kMicrosecond);

} // namespace
