// The level transition's ripple against plain drawing, on the OpenGL device: a picture of the old
// level (captured by the transition into its 1024 × 768 render target) over the new level's
// 1024 × 768 picture. BM_TransitionFrame draws one frame in the middle of a ripple transition: the
// new level's picture, then the transition (the picture on its 16 × 20 grid, deformed and shaded,
// and the white flash added over the screen). BM_TwoScreenQuads draws the same two pictures as two
// plain textured quads. Each frame is waited for, and timed by the clock: the drawing happens on
// the driver's threads. Goal: BM_TransitionFrame under 2 × the time of BM_TwoScreenQuads.
//
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "GlBenchDisplay.h"
#include "game/App/GameApp.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/TransitionLevel.h"
#include "platform/fake/FakeClock.h"
#include "support/DeviceFixtures.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = TransitionLevel::kWidth;
constexpr int kHeight = TransitionLevel::kHeight;

// Two pictures with detail everywhere: colour bands that change along both axes.
std::uint32_t OldPixel(int x, int y)
{
    return 0xFF000000u | std::uint32_t((x * 7) & 0xFF) << 16 | std::uint32_t((y * 3) & 0xFF) << 8 | 0x40u;
}

std::uint32_t NewPixel(int x, int y)
{
    return 0xFF000000u | 0x300000u | std::uint32_t((x + y) & 0xFF) << 8 | std::uint32_t((x ^ y) & 0xFF);
}

// The game application on an OpenGL display: its renderer is the display's, as once the window
// exists. The old level shows its picture; the new level's picture is drawn as it is.
struct GlScene {
    GlScene()
    {
        if (!gl.ready)
            return;
        oldPicture = TestSupport::MakeImage(kWidth, kHeight, OldPixel);
        newPicture = TestSupport::MakeImage(kWidth, kHeight, NewPixel);
        auto* sprite = new Tesk::SGxSprite(oldPicture);
        sprite->position = Vector3(kWidth / 2, kHeight / 2, 0);
        oldLevel.GetSceneGroup()->AddChild(sprite);
    }
    ~GlScene()
    {
        transition.Reset();
        oldPicture.reset();
        newPicture.reset();
    }

    Fw::D3DInterface& Renderer() { return *gl.display.GetRenderer(); }

    // One frame: what draw adds over the new level's picture; waits until the frame is drawn.
    void Frame(const std::function<void(Graphics&)>& draw)
    {
        Fw::D3DInterface& renderer = Renderer();
        renderer.BeginFrame(nullptr, 0xFF000000u);
        renderer.BlitImage(newPicture.get(), 0, 0, { 0, 0, kWidth, kHeight });
        Graphics g(&renderer);
        draw(g);
        renderer.EndFrame();
        gl.WaitForFrame();
    }

    // The benchmark's frames; the first one, not measured, uploads the pictures and lets the driver
    // prepare its shaders. Counts the textured draw calls per frame, to show they were drawn whole.
    void Run(benchmark::State& state, const std::function<void(Graphics&)>& draw)
    {
        Frame(draw);
        for (auto _ : state)
            Frame(draw);
        const Fw::DrawStats stats = gl.display.GetDrawStats();
        state.counters["draw_calls"] = double(stats.textured.drawCalls) / double(state.iterations() + 1);
    }

    Plat::FakeClock clock; // the frame pacing's sleeps are not measured
    VFS::MP files { false };
    GameApp app;
    GlBenchDisplay gl { app };
    Level_Board oldLevel { "old", nullptr };
    TransitionLevel transition;
    Fw::ImagePtr oldPicture;
    Fw::ImagePtr newPicture;
};

void BM_TransitionFrame(benchmark::State& state)
{
    GlScene scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    // A ripple of one second from the screen's centre, half-way through.
    GameEvent_JumpLevel jump("new", false, 0, 1.0f, 0);
    jump.jump_effect_type = 1;
    jump.jump_effect_pos_x = kWidth / 2;
    jump.jump_effect_pos_y = kHeight / 2;
    scene.transition.Start(&scene.oldLevel, jump);
    float half = 0.5f;
    scene.transition.Update(half);
    if (!scene.transition.GetPicture()) {
        state.SkipWithError("the transition captured no picture");
        return;
    }
    scene.Run(state, [&](Graphics& g) { scene.transition.Draw(g); });
}
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_TwoScreenQuads(benchmark::State& state)
{
    GlScene scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    scene.Run(state, [&](Graphics&) {
        scene.Renderer().BlitImage(scene.oldPicture.get(), 0, 0, { 0, 0, kWidth, kHeight });
    });
}
BENCHMARK(BM_TwoScreenQuads)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
