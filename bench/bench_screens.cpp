// The game's own screens, built from the shipped demo (its packs in the build folder) on the
// OpenGL device at 1024 × 768, against the same pictures drawn as plain textured quads through
// SDL_Renderer's OpenGL back end in the same run.
//
// Screens: 0 the main menu with its slideshow; 1 the lighthouse's yard with the HUD and the
// hidden-object list; 2 the cellar with the flash light on, the pointer moving on a circle; 3 the
// diary open over the yard; 4 the ending cut-scene; 5 no screen at all, the frame's fixed cost
// (the clear, the present and the wait). BM_GameFrame/<screen> runs one frame as the
// game loop does: a fixed update, a variable update of 20 ms, the frame drawn through the widget
// tree and presented, and waits until it is drawn. BM_PlainQuads/<screen> draws what one such
// frame drew (the same textures, triangles, colours, blend kinds and clips) with
// SDL_RenderGeometry, reads a pixel back and presents.
// Both sides run the same cycle of frames: a screen is shown afresh every 300 frames (the ending
// every 200) outside the timing, and the plain side records those frames before its timing and
// draws them in turn. So the plain side draws what the game drew also while the screen changes, as the main
// menu does a third of the time when its slideshow cross-fades two pictures under a flash.
// The game neither draws nor presents a frame that repeats the one shown, and draws a frame that
// differs only within its damage: its frames of a screen that stands still (the yard and the diary
// here, where the clock stands and the clouds do not drift) cost the walk through the widget tree
// alone, while the plain side draws every frame whole.
// Both count cpu_ms, the processor time of the whole process per timed frame (the driver draws on
// threads of its own): × 60 it is the share of a core that 60 such frames a second cost.
// Goal: every BM_GameFrame/<screen> under 1.3 × the time of BM_PlainQuads/<screen>.
//
// Run as: bench_screens --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
//         --benchmark_report_aggregates_only=true (compare the medians).
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "PakPassword.h"
#include "game/App/GameApp.h"
#include "game/App/LocalizedDir.h"
#include "game/GAME/GameEvents.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/Hints/Orb.h"
#include "game/InLevel/Game_Board.h"
#include "game/ME/ParallaxBoard.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "support/TempDir.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Threads.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/sound/SoundManagerNull.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kStepUnits = 2.0f; // 20 ms
constexpr const char* kLocation = "lighthouse";
constexpr int kWarmUpFrames = 150; // 3 s: fades over, the ending's bars in and a caption showing
// 6 s: the main menu's slide shown for 4 s and changed for 2 s, the cellar's pointer one and a half
// times round.
constexpr int kCycleFrames = 300;
// The ending shown afresh after 4 s, before its 8 s are over.
constexpr int kEndingCycleFrames = 200;

enum Screen : int { kMainMenu, kYard, kCellar, kDiary, kEnding, kEmpty, kScreens };
const char* const kScreenNames[kScreens]
    = { "main menu", "yard", "cellar with the flash light", "diary open", "ending", "empty frame" };

// What the game has before its application object: its folders, its packs and its properties
// (without vsync: the frames are timed, not paced).
struct DemoFiles {
    DemoFiles()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        paths.userDataDir = home.Str() + "/";
        SetAppPaths(&paths);
        SetAppProps(&props);
        const TestSupport::WorkingDirectory build(QUORVIN_BINARY_DIR);
        mounted = files.Mount("data.pak", BuildDataPakPassword()) && files.Mount("localized.pak", "");
        props.LoadAll(GetLocalizedDir());
        props.Set("Render.VSync", false);
    }
    ~DemoFiles()
    {
        SetAppProps(nullptr);
        SetAppPaths(nullptr);
    }

    TestSupport::TempDir home;
    TestSupport::WorkingDirectory here { home.Str() };
    AppPaths paths;
    Velk::AppProps props;
    VFS::MP files { false };
    Plat::FakeMessageBox boxes { Plat::kMsgOk };
    Plat::FakeClock clock; // no pacing sleep is measured
    bool mounted = false;
};

// The game application with its display, as start-up leaves it (resources loaded, a player
// chosen), holding each screen ready to be put on the widget manager.
class ScreenGame : private DemoFiles, public GameApp {
public:
    ScreenGame()
    {
        // The silent sound manager the game starts with when no audio device opens: the
        // manifest's sounds load through it.
        mSoundManager = new Tesk::SoundManagerNull;
        ready = mounted && display.Init(nullptr, true) == Fw::ResultOk && InitResources();
        if (ready) {
            LoadingThreadBody();
            ready = GameResourcesLoaded() && GetProfileManager() != nullptr;
        }
        if (ready) {
            GetProfileManager()->CreateProfile("Bench", true);
            std::atomic<bool> stop { false };
            LoadProgress progress;
            progress.Bind(stop, 0, 0);
            mGameBoard = CreateGameBoard(kLocation, progress).release();
            progress.Unbind();
            ready = mGameBoard != nullptr;
        }
        if (ready) {
            mGameBoard->SetBounds(0, 0, kWidth, kHeight);
            mEnding = std::make_unique<ParallaxBoard>("PX_ending", false, 0.0f);
            mEnding->SetBounds(0, 0, kWidth, kHeight);
        }
    }
    ~ScreenGame() override
    {
        TakeOff();
        mEnding.reset();
        display.ReleaseAll();
    }

    // Puts the screen on the widget manager and runs it for a few seconds, so that its fades are
    // over. False when the screen cannot be shown.
    bool Show(Screen screen)
    {
        TakeOff();
        Fw::WidgetManager& widgets = *GetWidgetManager();
        switch (screen) {
        case kMainMenu:
            ShowMainMenu();
            break;
        case kYard:
        case kCellar:
        case kDiary:
            widgets.AddChild(mGameBoard);
            if (!JumpTo(screen == kCellar ? "cellar" : "yard"))
                return false;
            if (screen == kDiary)
                mGameBoard->ToggleDiary();
            if (screen == kCellar) {
                Orb* orb = mGameBoard->GetLocationBoard()->GetOrb();
                if (!orb)
                    return false;
                orb->SetFlashLight(true);
            }
            break;
        case kEnding:
            mEnding = std::make_unique<ParallaxBoard>("PX_ending", false, 0.0f);
            mEnding->SetBounds(0, 0, kWidth, kHeight);
            widgets.AddChild(mEnding.get());
            break;
        case kEmpty:
            break;
        default:
            return false;
        }
        mShown = screen;
        mFrames = 0;
        for (int i = 0; i < kWarmUpFrames; ++i)
            Step();
        return true;
    }

    // One frame as the game loop runs it, presented, and waited for.
    void Frame()
    {
        Step();
        DrawFrame(true);
        WaitForFrame();
    }

    // What one frame draws, drawn into recorder.
    void Record(TestSupport::RecordingRender& recorder)
    {
        Step();
        Graphics g(&recorder);
        DrawBeforeWidgets(g);
        GetWidgetManager()->DrawWidgets(g);
        DrawAfterWidgets(g);
    }

    ScreenGame(const ScreenGame&) = delete;
    ScreenGame& operator=(const ScreenGame&) = delete;

    Fw::DDInterface display { *this };
    bool ready = false;

private:
    void Step()
    {
        // In the cellar the pointer goes round a circle of 150 pixels in 4 s, the flash light
        // following it.
        if (mShown == kCellar) {
            const double a = 6.283185307 * double(mFrames % 200) / 200.0;
            GetWidgetManager()->MouseMove(int(512 + 150 * std::cos(a)), int(384 + 150 * std::sin(a)));
        }
        ++mFrames;
        DoFixedUpdate();
        VariableUpdate(kStepUnits);
        RunDeferredDeletions();
    }

    bool JumpTo(const std::string& level)
    {
        LocationBoard& location = *mGameBoard->GetLocationBoard();
        const auto current = [&] {
            const Level_Board* now = location.GetCurrentLevel();
            return now != nullptr && now->GetName() == level;
        };
        if (!current())
            location.JumpToLevel(GameEvent_JumpLevel(level, false, 0, -1.0f, 0.0f));
        for (int i = 0; i < 1000 && !current(); ++i)
            Step();
        return current();
    }

    void TakeOff()
    {
        Fw::WidgetManager& widgets = *GetWidgetManager();
        if (mGameBoard && mGameBoard->mParent) {
            if (mShown == kDiary)
                mGameBoard->ToggleDiary();
            if (mShown == kCellar)
                mGameBoard->GetLocationBoard()->GetOrb()->SetFlashLight(false);
            widgets.RemoveChild(mGameBoard);
        }
        RemoveMainScreen();
        if (mEnding && mEnding->mParent)
            widgets.RemoveChild(mEnding.get());
        RunDeferredDeletions();
    }

    void WaitForFrame()
    {
        std::shared_ptr<Plat::Surface> backBuffer;
        display.GetRenderer()->GetDevice()->GetBackBuffer(0, backBuffer);
        const Plat::DeviceRect pixel { 0, 0, 1, 1 };
        Plat::LockedRect locked;
        if (!Plat::DeviceFailed(backBuffer->LockRect(locked, &pixel, Plat::LockReadOnly)))
            backBuffer->UnlockRect();
    }

    std::unique_ptr<ParallaxBoard> mEnding;
    Screen mShown = kScreens;
    int mFrames = 0;
};

int CycleFrames(Screen screen)
{
    return screen == kEnding ? kEndingCycleFrames : kCycleFrames;
}

// The processor time of the whole process (the driver draws on threads of its own) per timed
// frame: × 60 gives the share of a core that 60 frames a second cost. Time between Pause and
// Resume is left out.
class ProcessorTime {
public:
    ProcessorTime() { mStart = Now(); }
    void Pause() { mPausedAt = Now(); }
    void Resume() { mStart += Now() - mPausedAt; }
    void Count(benchmark::State& state) const
    {
        const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["cpu_ms"] = (Now() - mStart) * 1000.0 / frames;
    }

private:
    static double Now()
    {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    double mStart = 0;
    double mPausedAt = 0;
};

ScreenGame* TheGame()
{
    static std::unique_ptr<ScreenGame> game = std::make_unique<ScreenGame>();
    return game->ready ? game.get() : nullptr;
}

// The game with the screen the benchmark's argument names shown, or null (the benchmark skipped).
ScreenGame* ShownGame(benchmark::State& state)
{
    ScreenGame* game = TheGame();
    const Screen screen = Screen(state.range(0));
    if (!game || !game->Show(screen)) {
        state.SkipWithError("the demo game or its screen cannot be shown on an OpenGL display");
        return nullptr;
    }
    state.SetLabel(kScreenNames[screen]);
    return game;
}

void BM_GameFrame(benchmark::State& state)
{
    ScreenGame* game = ShownGame(state);
    if (!game)
        return;
    // The first frame of a cycle is drawn untimed: it loads what the screen draws first.
    game->Frame();
    ProcessorTime cpu;
    int frames = 0;
    for (auto _ : state) {
        if (frames == CycleFrames(Screen(state.range(0)))) {
            state.PauseTiming();
            cpu.Pause();
            game->Show(Screen(state.range(0)));
            game->Frame();
            frames = 0;
            cpu.Resume();
            state.ResumeTiming();
        }
        game->Frame();
        ++frames;
    }
    cpu.Count(state);
}
BENCHMARK(BM_GameFrame)
    ->DenseRange(0, kScreens - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// One recorded draw as SDL_Renderer draws it.
struct PlainDraw {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool clipped = false;
    SDL_Rect clip {};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool lines = false;
};

SDL_BlendMode BlendOf(int drawMode)
{
    switch (drawMode & 7) {
    case 1:
        return SDL_BLENDMODE_ADD;
    case 3:
        return SDL_BLENDMODE_MOD;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

// Recorded frames as SDL draws them: one texture per image (its pixels as they were when first
// drawn), the primitives as triangles (lines as lines).
class PlainFrames {
public:
    explicit PlainFrames(SDL_Renderer* renderer)
        : mRenderer(renderer)
    {
    }
    ~PlainFrames()
    {
        for (const auto& [image, texture] : mTextures)
            SDL_DestroyTexture(texture);
    }
    PlainFrames(const PlainFrames&) = delete;
    PlainFrames& operator=(const PlainFrames&) = delete;

    // Adds the frame recorder holds as the next one.
    void Add(const TestSupport::RecordingRender& recorder)
    {
        std::vector<PlainDraw>& frame = mFrames.emplace_back();
        for (const TestSupport::RecordingRender::Call& call : recorder.calls) {
            PlainDraw draw;
            draw.texture = TextureOf(call.image);
            draw.blend = BlendOf(call.state.drawMode);
            if (call.clip) {
                draw.clipped = true;
                draw.clip = { int(call.clip->left), int(call.clip->top),
                    int(call.clip->right - call.clip->left), int(call.clip->bottom - call.clip->top) };
            }
            const float w = call.image ? float(call.image->GetWidth()) : 1.0f;
            const float h = call.image ? float(call.image->GetHeight()) : 1.0f;
            for (std::size_t i = 0; i < call.vertices.size(); ++i) {
                const auto at = call.Target(i);
                const std::uint32_t c = call.Color(i);
                draw.vertices.push_back({ { float(at.x), float(at.y) },
                    { Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24) },
                    { call.vertices[i].u / w, call.vertices[i].v / h } });
            }
            const int n = int(call.vertices.size());
            switch (call.kind) {
            case Velk::PrimQuadList:
                for (int q = 0; q + 3 < n; q += 4)
                    draw.indices.insert(draw.indices.end(), { q, q + 1, q + 2, q, q + 2, q + 3 });
                break;
            case Velk::PrimTriangleFan:
                for (int i = 1; i + 1 < n; ++i)
                    draw.indices.insert(draw.indices.end(), { 0, i, i + 1 });
                break;
            case Velk::PrimIndexedTriangleStrip:
                for (std::size_t i = 0; i + 2 < call.indices.size(); ++i)
                    draw.indices.insert(
                        draw.indices.end(), { call.indices[i], call.indices[i + 1], call.indices[i + 2] });
                break;
            default:
                draw.lines = true;
                break;
            }
            frame.push_back(std::move(draw));
        }
    }

    // Draws frame index modulo the frames added.
    void Draw(std::size_t index)
    {
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        if (mFrames.empty())
            return;
        for (const PlainDraw& draw : mFrames[index % mFrames.size()]) {
            SDL_RenderSetClipRect(mRenderer, draw.clipped ? &draw.clip : nullptr);
            if (draw.lines) {
                for (std::size_t i = 0; i + 1 < draw.vertices.size(); ++i) {
                    const SDL_Vertex& a = draw.vertices[i];
                    const SDL_Vertex& b = draw.vertices[i + 1];
                    SDL_SetRenderDrawColor(mRenderer, a.color.r, a.color.g, a.color.b, a.color.a);
                    SDL_RenderDrawLineF(mRenderer, a.position.x, a.position.y, b.position.x, b.position.y);
                }
                continue;
            }
            if (draw.texture)
                SDL_SetTextureBlendMode(draw.texture, draw.blend);
            else
                SDL_SetRenderDrawBlendMode(mRenderer, draw.blend);
            SDL_RenderGeometry(mRenderer, draw.texture, draw.vertices.data(), int(draw.vertices.size()),
                draw.indices.data(), int(draw.indices.size()));
        }
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }

    double DrawsPerFrame() const
    {
        std::size_t draws = 0;
        for (const std::vector<PlainDraw>& frame : mFrames)
            draws += frame.size();
        return mFrames.empty() ? 0.0 : double(draws) / double(mFrames.size());
    }

private:
    SDL_Texture* TextureOf(Fw::Image* image)
    {
        if (!image)
            return nullptr;
        if (auto found = mTextures.find(image); found != mTextures.end())
            return found->second;
        const int w = std::max(image->GetWidth(), 1);
        const int h = std::max(image->GetHeight(), 1);
        SDL_Texture* texture
            = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (const std::uint32_t* bits = image->LockBits(true))
            SDL_UpdateTexture(texture, nullptr, bits, w * 4);
        image->UnlockBits();
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        // The image is held while its texture is: no other image takes its address meanwhile.
        mTextures[image] = texture;
        mHeld.emplace_back(image);
        return texture;
    }

    SDL_Renderer* mRenderer;
    std::vector<std::vector<PlainDraw>> mFrames;
    std::map<Fw::Image*, SDL_Texture*> mTextures;
    std::vector<Fw::ImagePtr> mHeld;
};

void BM_PlainQuads(benchmark::State& state)
{
    ScreenGame* game = ShownGame(state);
    if (!game)
        return;

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
        kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        return;
    }
    {
        PlainFrames plain(renderer);
        // The cycle's frames as the game side draws them, after the untimed first one.
        for (int i = 0; i <= CycleFrames(Screen(state.range(0))); ++i) {
            TestSupport::RecordingRender recorder({ 0, 0, kWidth, kHeight });
            game->Record(recorder);
            if (i > 0)
                plain.Add(recorder);
        }
        const SDL_Rect pixel { 0, 0, 1, 1 };
        std::uint32_t sample = 0;
        std::size_t index = 0;
        auto frame = [&] {
            plain.Draw(index++);
            // Waits until the frame is drawn.
            SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &sample, 4);
            SDL_RenderPresent(renderer);
        };
        frame();
        index = 0;
        const ProcessorTime cpu;
        for (auto _ : state)
            frame();
        cpu.Count(state);
        benchmark::DoNotOptimize(sample);
        state.counters["draws"] = plain.DrawsPerFrame();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_PlainQuads)
    ->DenseRange(0, kScreens - 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace
