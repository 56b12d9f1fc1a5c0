// The aquarium at full load: BM_Aquarium runs one 20 ms step of 500 fish (their behaviour states,
// frames and moves) and draws them, depth-sorted, into the recording renderer. BM_StaticSprites
// draws 500 sprites that do nothing, through the same sorting pass and renderer: the floor that
// the fish's own work adds to. Each reports nanoseconds per fish (or sprite); the goal is an
// aquarium within 1.5 times the static sprites.
#include "game/Aquarium/AquariumRandom.h"
#include "game/Aquarium/FishManager.h"
#include "support/ImageFixtures.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxSprite.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kFishCount = 500;
constexpr float kStep = 0.02f;

using Clock = std::chrono::steady_clock;

// A swim sheet of 4 cels and a turn sheet of 4 x 2, as the demo's fish have.
FishKindRecord BenchKind()
{
    Fw::ImagePtr swim = TestSupport::MakeFilled(192, 20, TestSupport::Opaque(0x5070A0));
    swim->mCols = 4;
    Fw::ImagePtr turn = TestSupport::MakeFilled(192, 40, TestSupport::Opaque(0xA07050));
    turn->mCols = 4;
    turn->mRows = 2;
    return FishKindRecord { swim, turn, 10 };
}

AquariumSettings::Area BenchArea()
{
    AquariumSettings::Area area;
    area.x = 50;
    area.y = 50;
    area.w = 900;
    area.h = 650;
    area.z[0] = -3;
    area.z[1] = -1;
    return area;
}

void ReportPerItem(benchmark::State& state, long long items, Clock::time_point start)
{
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.counters["ns_per_fish"] = items > 0 ? ns / static_cast<double>(items) : 0.0;
}

// One frame's draw of the tree: collect, sort by depth, render.
void DrawTree(Tesk::SGxNode& tree, Tesk::DrawSortVisitor& visitor, TestSupport::RecordingRender& renderer)
{
    renderer.calls.clear();
    visitor.Begin(kStep, {});
    tree.Accept(visitor);
    visitor.Sort();
    visitor.Render(renderer);
    visitor.Reset();
}

void BM_Aquarium(benchmark::State& state)
{
    AquariumRandom().seed = 7;
    const FishKindRecord kind = BenchKind();
    const AquariumSettings::Area area = BenchArea();
    const FishManagerPtr tank(new FishManager);
    for (int i = 0; i < kFishCount; ++i) {
        tank->AddChild(new Fish(*tank, kind, area));
    }
    Tesk::DrawSortVisitor visitor;
    TestSupport::RecordingRender renderer;
    long long fish = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        tank->Update(kStep);
        DrawTree(*tank, visitor, renderer);
        fish += kFishCount;
    }
    ReportPerItem(state, fish, start);
}
BENCHMARK(BM_Aquarium);

void BM_StaticSprites(benchmark::State& state)
{
    RandomGenerator random(7);
    const FishKindRecord kind = BenchKind();
    const AquariumSettings::Area area = BenchArea();
    const Tesk::SGxVecGroupPtr group(new Tesk::SGxVecGroup);
    for (int i = 0; i < kFishCount; ++i) {
        boost::intrusive_ptr<Tesk::SGxSprite> sprite(new Tesk::SGxSprite(kind.swimSheet));
        sprite->position = Vector3(RandomFloatInRange(random, float(area.x), float(area.x + area.w)),
            RandomFloatInRange(random, float(area.y), float(area.y + area.h)),
            RandomFloatInRange(random, area.z[0], area.z[1]));
        group->AddChild(sprite);
    }
    Tesk::DrawSortVisitor visitor;
    TestSupport::RecordingRender renderer;
    long long sprites = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        DrawTree(*group, visitor, renderer);
        sprites += kFishCount;
    }
    ReportPerItem(state, sprites, start);
}
BENCHMARK(BM_StaticSprites);

} // namespace
