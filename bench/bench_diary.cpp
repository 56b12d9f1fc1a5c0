// The diary's page turn against flat pages, on the OpenGL device. BM_PageTurn draws one frame of
// the open book in the middle of a turn: the left page lying flat with the turning page's shadow
// strip on it, the turning page warped onto its standing quadrilateral (a projective transform)
// with its shading fan, and the page it uncovers lying flat on the right. BM_FlatPages draws the
// same book at rest: the two pages lying flat. Each frame is waited for, and timed by the clock.
// Goal: BM_PageTurn under 2 × the time of BM_FlatPages.
//
// Runs headless on the offscreen video driver (Mesa's software OpenGL) unless SDL_VIDEODRIVER
// names another.
#include "GlBenchDisplay.h"
#include "game/App/GameApp.h"
#include "game/Diary/DiarySheet.h"
#include "platform/fake/FakeClock.h"
#include "support/DeviceFixtures.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The pages area of the demo's diary: two pages of 400 x 520 around the spine at x = 512.
const Fw::TRect<int> kArea { 112, 124, 800, 520 };

// Paper with ruled lines and a margin: detail everywhere.
std::uint32_t BookPixel(int x, int y)
{
    if (y % 18 == 0)
        return 0xFF7090C0u;
    if (x % 400 == 60)
        return 0xFFC03030u;
    return 0xFF000000u | std::uint32_t(0xE0 + (x * 7 + y) % 24) << 16 | 0xD800u | 0xB8u;
}

// The game application on an OpenGL display with a book of three sheets: page A on the back of
// sheet 0, B and C on sheet 1, D on the front of sheet 2.
struct BookScene {
    BookScene()
    {
        if (!gl.ready)
            return;
        book = TestSupport::MakeImage(800, 520, BookPixel);
        for (int i = 0; i < 3; ++i)
            sheets.push_back(new DiarySheet(kArea, i, 255, 255));
        sheets[0]->mBackPage = Place(true);
        sheets[1]->mFrontPage = Place(false);
        sheets[1]->mBackPage = Place(true);
        sheets[2]->mFrontPage = Place(false);
        for (const DiarySheetPtr& sheet : sheets)
            group->AddChild(sheet);
    }
    ~BookScene()
    {
        group->Clear();
        sheets.clear();
        book.reset();
    }

    PagePtr Place(bool back)
    {
        PagePtr page(new Page("page", "none.xml"));
        page->Place({ back ? 400 : 0, 260, 400, 520 }, 0, book.get());
        return page;
    }

    // Sheet 1 at position p, the stack rules applied as the diary does each frame of a turn.
    void Lay(float p)
    {
        sheets[0]->SetP(-1);
        sheets[1]->SetP(p);
        sheets[2]->SetP(1);
        for (const DiarySheetPtr& sheet : sheets)
            sheet->SetShade(0);
        ApplyStackRules(sheets);
    }

    // One frame of the book; waits until the frame is drawn.
    void Frame()
    {
        Fw::D3DInterface& renderer = *gl.display.GetRenderer();
        renderer.BeginFrame(nullptr, 0xFF000000u);
        Tesk::DrawSortVisitor visitor;
        visitor.Begin(0, Tesk::SGxContext());
        group->Accept(visitor);
        visitor.Sort();
        visitor.Render(renderer);
        visitor.Reset();
        renderer.EndFrame();
        gl.WaitForFrame();
    }

    // The benchmark's frames; the first one, not measured, uploads the book and lets the driver
    // prepare its shaders. Counts the draw calls per frame, to show the pages were drawn whole.
    void Run(benchmark::State& state)
    {
        Frame();
        for (auto _ : state)
            Frame();
        const Fw::DrawStats stats = gl.display.GetDrawStats();
        state.counters["draw_calls"]
            = double(stats.textured.drawCalls + stats.untextured.drawCalls) / double(state.iterations() + 1);
    }

    Plat::FakeClock clock; // the frame pacing's sleeps are not measured
    VFS::MP files { false };
    GameApp app;
    GlBenchDisplay gl { app };
    Fw::ImagePtr book;
    std::vector<DiarySheetPtr> sheets;
    Tesk::SGxVecGroupPtr group { new Tesk::SGxVecGroup };
};

void BM_PageTurn(benchmark::State& state)
{
    BookScene scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    scene.Lay(-0.4f);
    scene.Run(state);
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_FlatPages(benchmark::State& state)
{
    BookScene scene;
    if (!scene.gl.ready) {
        state.SkipWithError(scene.gl.error.c_str());
        return;
    }
    scene.Lay(1);
    scene.Run(state);
}
BENCHMARK(BM_FlatPages)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
