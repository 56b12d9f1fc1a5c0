// The main menu's slideshow against plain drawing, on the OpenGL device: two 1024 × 768 pictures
// (slides of the menu, read from PNG files as the menu reads them). BM_Slideshow draws one frame in
// the middle of a change: the next picture, then the current one on its 24 × 18 grid (rebuilt,
// rippled, shaded and grown) and the additive flash over it. BM_SlideQuad draws the same two
// pictures as two plain textured quads. Each frame is waited for, and timed by the clock: the
// drawing happens on the driver's threads. Goal: BM_Slideshow under 2 × the time of BM_SlideQuad.
//
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "GlBenchDisplay.h"
#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/FrontEnd/Mesh2GridManager.h"
#include "platform/fake/FakeClock.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with detail everywhere: colour bands that change along both axes.
std::string SlidePicture(int seed)
{
    TestSupport::PngFixture png;
    png.width = kWidth;
    png.height = kHeight;
    png.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            png.rows.push_back(std::uint8_t(x * (7 + seed)));
            png.rows.push_back(std::uint8_t(y * 3 + seed * 50));
            png.rows.push_back(std::uint8_t((x ^ y) + seed * 90));
        }
    return TestSupport::WritePngBytes(png);
}

VEInfo Slide(const char* path)
{
    VEInfo info;
    info.Read({ { "path", path }, { "pos", "512,384" }, { "show_time", "4" }, { "changing_time", "2" } });
    return info;
}

// The game application on an OpenGL display, in a folder holding the menu's two slides.
struct GlSlideshow {
    GlSlideshow()
    {
        folder.Write("mainmenu/sea.png", SlidePicture(0));
        folder.Write("mainmenu/cliff.png", SlidePicture(1));
        if (!gl.ready)
            return;
        show.SetSlides({ Slide("sea.png"), Slide("cliff.png") }, false);
        // Half-way through the first change.
        for (int step = 0; step < 250; ++step)
            show.Update(0.02f);
    }
    ~GlSlideshow() { show.SetSlides({}, false); }

    Fw::D3DInterface& Renderer() { return *gl.display.GetRenderer(); }

    // One frame of what draw draws; waits until the frame is drawn.
    void Frame(const std::function<void(Graphics&)>& draw)
    {
        Fw::D3DInterface& renderer = Renderer();
        renderer.BeginFrame(nullptr, 0xFF000000u);
        Graphics g(&renderer);
        draw(g);
        renderer.EndFrame();
        gl.WaitForFrame();
    }

    // The benchmark's frames; the first one, not measured, uploads the pictures.
    void Run(benchmark::State& state, const std::function<void(Graphics&)>& draw)
    {
        Frame(draw);
        for (auto _ : state)
            Frame(draw);
        const Fw::DrawStats stats = gl.display.GetDrawStats();
        state.counters["draw_calls"] = double(stats.textured.drawCalls) / double(state.iterations() + 1);
    }

    TestSupport::TempDir folder;
    TestSupport::WorkingDirectory cwd { folder.Str() };
    Plat::FakeClock clock; // the frame pacing's sleeps are not measured
    VFS::MP files { false };
    MemoryImageFactories images;
    GameApp app;
    GlBenchDisplay gl { app };
    Mesh2GridManager show;
};

void BM_Slideshow(benchmark::State& state)
{
    GlSlideshow scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    scene.Run(state, [&](Graphics& g) { scene.show.Draw(g); });
}
BENCHMARK(BM_Slideshow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_SlideQuad(benchmark::State& state)
{
    GlSlideshow scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    const Fw::ImagePtr sea = scene.app.LoadImage("./mainmenu/sea.png", false);
    const Fw::ImagePtr cliff = scene.app.LoadImage("./mainmenu/cliff.png", false);
    scene.Run(state, [&](Graphics&) {
        scene.Renderer().BlitImage(cliff.get(), 0, 0, { 0, 0, kWidth, kHeight });
        scene.Renderer().BlitImage(sea.get(), 0, 0, { 0, 0, kWidth, kHeight });
    });
}
BENCHMARK(BM_SlideQuad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
