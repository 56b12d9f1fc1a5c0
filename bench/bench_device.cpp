// The device renderer against SDL's own 2D renderer on the same OpenGL: 2000 alpha-blended 64 × 64
// sprites from 8 textures per 1024 × 768 frame, the textures changing from one sprite to the next
// (as in a depth-sorted scene), each frame presented and waited for. Goal: the device renderer
// costs no more than SDL_Renderer's OpenGL back end.
//
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "platform/fake/FakeClock.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kTextures = 8;
constexpr int kSide = 64;

// A soft disc in one of eight colours: opaque inside, transparent outside, partly transparent at
// the rim.
std::vector<std::uint32_t> SpritePixels(int k)
{
    std::vector<std::uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double d = std::hypot(x - 31.5, y - 31.5);
            const double a = std::clamp((30 - d) / 8, 0.0, 1.0);
            const std::uint32_t rgb = 0x203040u * std::uint32_t(k + 1) ^ 0x80FF40u;
            pixels[std::size_t(y * kSide + x)]
                = std::uint32_t(std::lround(a * 255)) << 24 | (rgb & 0xFFFFFFu);
        }
    }
    return pixels;
}

struct Placement {
    int texture;
    int x;
    int y;
};

std::vector<Placement> Scene()
{
    std::vector<Placement> scene;
    std::uint32_t seed = 2024;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int((seed >> 8) % (kWidth - kSide));
        seed = seed * 1664525u + 1013904223u;
        const int y = int((seed >> 8) % (kHeight - kSide));
        scene.push_back({ i % kTextures, x, y });
    }
    return scene;
}

void UseOffscreenVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

class BenchHost final : public Fw::DisplayHost {
public:
    int GetAppWidth() const override { return kWidth; }
    int GetAppHeight() const override { return kHeight; }
    void SetCurrentRenderer(Velk::RenderInterface*) override { }
};

void BM_GlSprites(benchmark::State& state)
{
    UseOffscreenVideo();
    Plat::FakeClock clock; // the frame pacing's sleeps are not measured
    Velk::AppProps props;
    props.Set("Render.VSync", false);
    SetAppProps(&props);
    BenchHost host;
    Fw::DDInterface display(host);
    if (display.Init(nullptr, true) != Fw::ResultOk) {
        SetAppProps(nullptr);
        state.SkipWithError(("no OpenGL device: " + display.mErrorText).c_str());
        return;
    }
    Fw::D3DInterface& renderer = *display.GetRenderer();
    std::vector<Fw::ImagePtr> textures;
    for (int k = 0; k < kTextures; ++k) {
        textures.emplace_back(new Fw::DDImage);
        const std::vector<std::uint32_t> pixels = SpritePixels(k);
        textures.back()->SetBits(pixels.data(), kSide, kSide, true);
    }
    const std::vector<Placement> scene = Scene();
    std::shared_ptr<Plat::Surface> backBuffer;
    const Plat::DeviceRect pixel { 0, 0, 1, 1 };
    auto frame = [&] {
        renderer.BeginFrame(nullptr, 0xFF000000);
        for (const Placement& p : scene)
            renderer.BlitImage(textures[std::size_t(p.texture)].get(), p.x, p.y, { 0, 0, kSide, kSide });
        renderer.EndFrame();
        // Waits until the frame is drawn.
        renderer.GetDevice()->GetBackBuffer(0, backBuffer);
        Plat::LockedRect locked;
        if (!Plat::DeviceFailed(backBuffer->LockRect(locked, &pixel, Plat::LockReadOnly)))
            backBuffer->UnlockRect();
    };
    // The first frame uploads the textures and lets the driver prepare its shaders.
    frame();
    for (auto _ : state)
        frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
    // Device draw calls and textured pixels per frame, to show the frames were drawn whole.
    const Fw::DrawStats stats = display.GetDrawStats();
    const double frames = double(state.iterations() + 1);
    state.counters["draw_calls"] = double(stats.textured.drawCalls) / frames;
    state.counters["pixels"] = double(stats.textured.pixels) / 2 / frames;
    textures.clear();
    display.ReleaseAll();
    SetAppProps(nullptr);
}
BENCHMARK(BM_GlSprites)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SdlRendererSprites(benchmark::State& state)
{
    UseOffscreenVideo();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Linear filtering, as the device renderer samples at the frame's start.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
        kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (int k = 0; k < kTextures; ++k) {
        SDL_Texture* texture
            = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        const std::vector<std::uint32_t> pixels = SpritePixels(k);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures.push_back(texture);
    }
    const std::vector<Placement> scene = Scene();
    const SDL_Rect pixel { 0, 0, 1, 1 };
    std::uint32_t sample = 0;
    auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placement& p : scene) {
            const SDL_Rect destination { p.x, p.y, kSide, kSide };
            SDL_RenderCopy(renderer, textures[std::size_t(p.texture)], nullptr, &destination);
        }
        // Waits until the frame is drawn.
        SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &sample, 4);
        SDL_RenderPresent(renderer);
    };
    frame();
    for (auto _ : state)
        frame();
    benchmark::DoNotOptimize(sample);
    state.SetItemsProcessed(state.iterations() * kSprites);
    for (SDL_Texture* texture : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SdlRendererSprites)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
