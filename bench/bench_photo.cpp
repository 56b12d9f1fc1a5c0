// The photo camera's capture against writing the same pictures with libpng alone, on the OpenGL
// device. BM_PhotoCapture takes one scene photo of a 1024 × 768 level picture: the scene rendered
// into the camera's render target, read back, the 256 × 192 thumbnail drawn by the software
// renderer, and both PNG files written (by the camera's writer thread, waited for).
// BM_LibpngWrite writes the same two pictures with libpng directly, on the calling thread.
// Goal: BM_PhotoCapture under 1.3 × BM_LibpngWrite.
// BM_PhotoCaptureStall measures only the longer of the two main-thread updates that take the photo:
// the one that renders the scene and the next one, which reads it back (the files are written
// meanwhile and waited for outside the measurement). Goal: under one frame of the demo's 100 frames
// per second, 10 ms.
//
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "GlBenchDisplay.h"
#include "game/App/GameApp.h"
#include "game/PhotoAlbum/PhotoCamera.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "platform/fake/FakeClock.h"
#include "support/DeviceFixtures.h"
#include "support/TempDir.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = PhotoSettings::kPhotoWidth;
constexpr int kHeight = PhotoSettings::kPhotoHeight;

// A level picture with detail everywhere, so that the PNG encoder has real work.
std::uint32_t LevelPixel(int x, int y)
{
    return 0xFF000000u | std::uint32_t((x * 7 + y) & 0xFF) << 16 | std::uint32_t((y * 3) & 0xFF) << 8
        | std::uint32_t((x ^ y) & 0xFF);
}

// The game application on an OpenGL display, a level scene of one full-screen picture and a
// camera storing into a temporary folder.
struct PhotoScene {
    PhotoScene()
    {
        if (!gl.ready)
            return;
        auto* sprite = new Tesk::SGxSprite(TestSupport::MakeImage(kWidth, kHeight, LevelPixel));
        sprite->position = Vector3(kWidth / 2, kHeight / 2, 0);
        scene->AddChild(sprite);
        camera.mRenderer = gl.display.GetRenderer();
        camera.Load(&settings);
    }
    ~PhotoScene() { scene->Clear(); }

    // Runs the camera from the flash through the capture (one update) and the read-back (the
    // next update); the writer may still be writing. The longer of the two updates, in seconds.
    double Capture()
    {
        camera.Shoot(scene.get(), nullptr);
        const auto start = std::chrono::steady_clock::now();
        camera.Update(camera.mFlashTime);
        const auto captured = std::chrono::steady_clock::now();
        camera.Update(camera.mWhiteTime);
        const auto readBack = std::chrono::steady_clock::now();
        return std::max(std::chrono::duration<double>(captured - start).count(),
            std::chrono::duration<double>(readBack - captured).count());
    }
    // The rest of the sequence back to idle, once the files are written.
    void Finish()
    {
        camera.GetWriter().Wait();
        camera.Dismiss();
        camera.Update(camera.mFadeTime);
    }

    Plat::FakeClock clock;
    VFS::MP files { false };
    GameApp app;
    GlBenchDisplay gl { app };
    TestSupport::TempDir folder;
    PhotoSettings settings { folder.Str() + "/" };
    Tesk::SGxVecGroupPtr scene { new Tesk::SGxVecGroup };
    PhotoCamera camera;
};

void BM_PhotoCapture(benchmark::State& state)
{
    PhotoScene photo;
    if (!photo.gl.ready) {
        state.SkipWithError(photo.gl.error.c_str());
        return;
    }
    photo.Capture();
    photo.Finish();
    for (auto _ : state) {
        photo.Capture();
        photo.Finish();
    }
}
BENCHMARK(BM_PhotoCapture)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_PhotoCaptureStall(benchmark::State& state)
{
    PhotoScene photo;
    if (!photo.gl.ready) {
        state.SkipWithError(photo.gl.error.c_str());
        return;
    }
    photo.Capture();
    photo.Finish();
    for (auto _ : state) {
        state.SetIterationTime(photo.Capture());
        photo.Finish();
    }
}
BENCHMARK(BM_PhotoCaptureStall)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

// One 8-bit RGBA PNG of 0xAARRGGBB pixels with libpng's default settings.
bool WriteWithLibpng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_bgr(png);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
            PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(
                png, reinterpret_cast<png_const_bytep>(pixels.data() + std::size_t(y) * std::size_t(width)));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

void BM_LibpngWrite(benchmark::State& state)
{
    std::vector<std::uint32_t> photo(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            photo[std::size_t(y) * kWidth + std::size_t(x)] = LevelPixel(x, y);
    std::vector<std::uint32_t> thumb(256 * 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            thumb[std::size_t(y) * 256 + std::size_t(x)] = LevelPixel(x * 4, y * 4);
    TestSupport::TempDir folder;
    for (auto _ : state) {
        if (!WriteWithLibpng(folder.Str() + "/thumb.png", thumb, 256, 192)
            || !WriteWithLibpng(folder.Str() + "/photo.png", photo, kWidth, kHeight)) {
            state.SkipWithError("libpng cannot write");
            return;
        }
    }
}
BENCHMARK(BM_LibpngWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
