// One frame of the demo's closing cut-scene against the same pictures drawn as a plain scene, on
// the OpenGL device (the software renderer draws no filled shapes, which the letterbox bars are).
// Each frame is waited for, and timed by the clock. BM_BoardFrame advances the cut-scene widget by
// one update step of 20 ms (its movie: the letterbox bars, the scene with the sea and the turning
// lamp, the captions) and draws it (black under the scene, the scene depth-sorted, the skip panel).
// BM_PlainSceneFrame draws the sea and the lamp as two sprites of a plain scene group over a black
// fill. Both run in the middle of the scene: the bars in, a caption on screen.
// Goal: BM_BoardFrame under 1.5 × the time of BM_PlainSceneFrame.
//
// Reads the staged demo (build/data/demo-staged) as loose files. Runs headless on the offscreen
// video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER names another.
#include "game/App/GameApp.h"
#include "game/App/MemoryImageFactories.h"
#include "game/ME/ParallaxBoard.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/FakeSoundManager.h"
#include "support/GameResourceManager.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr float kStepUnits = 2.0f; // 20 ms
constexpr int kWarmUpSteps = 150; // 3 s: the bars in, the first caption showing

class BenchApp : public GameApp {
public:
    using GameApp::SetResourceManager;
};

// The staged demo with its resources "App.Init" and "Game" loaded, on an OpenGL display.
struct Demo {
    Demo()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        props.Set("Render.VSync", false);
        SetAppProps(&props);
        files.SetExternalSearch(true);
        ok = display.Init(nullptr, true) == Fw::ResultOk
            && resources->ParseResourcesFile("./localized/en/properties/resources.xml")
            && resources->LoadResources("App.Init") && resources->LoadResources("Game");
        app.SetResourceManager(resources.get());
    }
    ~Demo()
    {
        app.SetResourceManager(nullptr);
        display.ReleaseAll();
        SetAppProps(nullptr);
    }

    std::unique_ptr<ParallaxBoard> StartedBoard()
    {
        auto board = std::make_unique<ParallaxBoard>("PX_ending", false, 0.0f);
        board->SetBounds(0, 0, 1024, 768);
        for (int i = 0; i < kWarmUpSteps; ++i)
            board->Advance(kStepUnits);
        return board;
    }

    // One frame drawn by draw; waits until the frame is drawn.
    void Frame(const std::function<void(Graphics&)>& draw)
    {
        Fw::D3DInterface& renderer = *display.GetRenderer();
        renderer.BeginFrame(nullptr, 0xFF000000u);
        {
            Graphics g(&renderer);
            draw(g);
        }
        renderer.EndFrame();
        std::shared_ptr<Plat::Surface> backBuffer;
        renderer.GetDevice()->GetBackBuffer(0, backBuffer);
        const Plat::DeviceRect pixel { 0, 0, 1, 1 };
        Plat::LockedRect locked;
        if (!Plat::DeviceFailed(backBuffer->LockRect(locked, &pixel, Plat::LockReadOnly)))
            backBuffer->UnlockRect();
    }

    TestSupport::ScopedLog log { "bench_cutscene" };
    TestSupport::WorkingDirectory cwd { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Plat::FakeClock clock; // the frame pacing's sleeps are not measured
    Velk::AppProps props;
    VFS::MP files { true };
    MemoryImageFactories images;
    Plat::FakeMessageBox boxes;
    TestSupport::FakeSoundManager sounds;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
    BenchApp app;
    Fw::DDInterface display { app };
    bool ok = false;
};

void BM_BoardFrame(benchmark::State& state)
{
    Demo demo;
    if (!demo.ok) {
        state.SkipWithError("no OpenGL display, or the staged demo's resources do not load");
        return;
    }
    std::unique_ptr<ParallaxBoard> board = demo.StartedBoard();
    const auto frame = [&](Graphics& g) {
        board->Advance(kStepUnits);
        board->Draw(g);
    };
    demo.Frame(frame);
    int steps = 0;
    for (auto _ : state) {
        // The scene plays 8 s: start again before it ends, outside the timing.
        if (++steps == 200) {
            state.PauseTiming();
            board = demo.StartedBoard();
            steps = 0;
            state.ResumeTiming();
        }
        demo.Frame(frame);
    }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Draws a group through the scene-hosting widgets' depth-sorted drawing.
struct PlainScene : Tesk::SGxWidgetBase { };

void BM_PlainSceneFrame(benchmark::State& state)
{
    Demo demo;
    if (!demo.ok) {
        state.SkipWithError("no OpenGL display, or the staged demo's resources do not load");
        return;
    }
    GameApp& app = demo.app;
    Tesk::SGxVecGroupPtr group = new Tesk::SGxVecGroup;
    Tesk::SGxSpritePtr sea = new Tesk::SGxSprite(app.LoadImage("./pxs/PX_ending/sea.jpg", false));
    sea->position = Vector3(512, 384, -10);
    Fw::ImagePtr lampImage = app.LoadImage("./pxs/PX_ending/lamp.png", false);
    lampImage->mCols = 8;
    Tesk::SGxSpritePtr lamp = new Tesk::SGxSprite(lampImage, true);
    lamp->position = Vector3(820, 300, -20);
    lamp->AddParam(new Tesk::SGxSpriteScale(1.4f, 1.4f));
    group->AddChild(sea);
    group->AddChild(lamp);
    PlainScene scene;
    const auto frame = [&](Graphics& g) {
        lamp->cel = (lamp->cel + 1) % 8;
        g.SetColor(Tesk::Color(0, 0, 0, 255));
        g.FillRect(0, 0, 1024, 768);
        g.SetColor(Tesk::Color::White);
        scene.sceneTime = kStepUnits;
        scene.DrawNodeTree(g, group.get());
    };
    demo.Frame(frame);
    for (auto _ : state)
        demo.Frame(frame);
}
BENCHMARK(BM_PlainSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
