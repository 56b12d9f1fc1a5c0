#include "game/Aquarium/FishManager.h"

#include "game/App/GameApp.h"
#include "game/Aquarium/AquariumRandom.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ImageFixtures.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

// The generator's state before any test drew from it: nothing draws before main.
const std::uint32_t gAquariumStateAtStart = AquariumRandom().seed.load();

// One area of the given rectangle and depth range holding fish of kind 1, count range (lo, hi).
AquariumSettings::Area OneKindArea(int x, int y, int w, int h, float zMin, float zMax, int lo, int hi)
{
    AquariumSettings::Area area;
    area.x = x;
    area.y = y;
    area.w = w;
    area.h = h;
    area.z[0] = zMin;
    area.z[1] = zMax;
    area.fish[1] = { lo, hi };
    return area;
}

class FishManagerTest : public ::testing::Test {
protected:
    FishManagerTest()
    {
        work.WritePng("swim.png", 64, 16, TestSupport::Opaque(0x3060A0));
        work.WritePng("turn.png", 64, 32, TestSupport::Opaque(0xA06030));
        settings.directory = work.Folder();
        AquariumSettings::FishDef def;
        def.path = "swim.png";
        def.pathturn = "turn.png";
        def.cols = 4;
        def.rows = 1;
        def.colsturn = 4;
        def.rowsturn = 2;
        def.fps = 8;
        settings.fishDefs[1] = def;
    }

    // The manager loaded from the settings and spawned from generator state `state`.
    FishManagerPtr Spawn(std::uint32_t state)
    {
        FishManagerPtr manager(new FishManager);
        manager->LoadFishDefinitions(settings);
        AquariumRandom().seed = state;
        manager->SpawnFish();
        return manager;
    }

    TestSupport::ResourceWorkspace work { "FishManagerTest" };
    AquariumSettings settings;
};

TEST_F(FishManagerTest, TheGeneratorStartsAtSevenAndEveryAquariumStepsOnFromTheLastDraw)
{
    EXPECT_EQ(gAquariumStateAtStart, 7u);
    AquariumRandom().seed = gAquariumStateAtStart;
    EXPECT_EQ(AquariumRandom().Next15(), 61);
    EXPECT_EQ(AquariumRandom().seed.load(), 7u * 214013u + 2531011u);
    EXPECT_EQ(AquariumRandom().Next15(), 17422);

    // The first fish of a game: x, y and z from the first three draws, facing from bit 17 of the
    // fourth state, its first duration from the fifth.
    settings.areas.push_back(OneKindArea(100, 200, 300, 50, 0.3f, 0.9f, 1, 1));
    const FishManagerPtr first = Spawn(gAquariumStateAtStart);
    ASSERT_EQ(first->GetFishCount(), 1);
    const Fish& fish = first->GetFish(0);
    EXPECT_NEAR(fish.GetX(), 100.5585f, 1e-3);
    EXPECT_NEAR(fish.GetY(), 226.5847f, 1e-3);
    EXPECT_NEAR(fish.GetDepth(), 0.5786f, 1e-4);
    EXPECT_TRUE(fish.IsFacingRight());
    EXPECT_NEAR(fish.GetDuration(), 0.94736f, 1e-4);
    EXPECT_EQ(fish.GetState()->Kind(), FishUpdater::kSail);
    EXPECT_EQ(fish.GetFps(), 0.0f);
    EXPECT_EQ(fish.GetSheet(), fish.GetSwimSheet());
    EXPECT_EQ(AquariumRandom().seed.load(), 3164688850u);

    // Another level's aquarium goes on from there: its first fish is the second fish the same
    // draws would have made in one aquarium.
    const FishManagerPtr second(new FishManager);
    second->LoadFishDefinitions(settings);
    second->SpawnFish();
    settings.areas.front().fish[1] = { 3, 3 };
    const FishManagerPtr both = Spawn(gAquariumStateAtStart);
    ASSERT_EQ(both->GetFishCount(), 3);
    // Facing right when bit 17 of the state is 0: the states of the three facing draws have bit
    // 17 (and bit 16) 0, both 1, then only bit 16.
    EXPECT_TRUE(both->GetFish(0).IsFacingRight());
    EXPECT_FALSE(both->GetFish(1).IsFacingRight());
    EXPECT_TRUE(both->GetFish(2).IsFacingRight());
    EXPECT_EQ(second->GetFish(0).GetX(), both->GetFish(1).GetX());
    EXPECT_EQ(second->GetFish(0).GetDepth(), both->GetFish(1).GetDepth());
}

TEST_F(FishManagerTest, CountsComeFromTheirRangesWithoutADrawForAFixedCount)
{
    // A fixed count draws nothing: an entry without a kind leaves the generator as it was.
    AquariumSettings::Area area = OneKindArea(0, 0, 10, 10, 0, 0, 3, 3);
    area.fish.clear();
    area.fish[7] = { 3, 3 };
    settings.areas = { area };
    EXPECT_EQ(Spawn(1234)->GetFishCount(), 0);
    EXPECT_EQ(AquariumRandom().seed.load(), 1234u);
    // A range draws once even without a kind: fish of kinds that failed to load do not change
    // what the other kinds get.
    settings.areas.front().fish[7] = { 2, 5 };
    Spawn(1234);
    RandomGenerator once(1234);
    once.Next15();
    EXPECT_EQ(AquariumRandom().seed.load(), once.seed.load());

    settings.areas = { OneKindArea(0, 0, 10, 10, 0, 0, 3, 3) };
    EXPECT_EQ(Spawn(99)->GetFishCount(), 3);

    // 2,5: two, three or four fish, never five.
    settings.areas = { OneKindArea(0, 0, 10, 10, 0, 0, 2, 5) };
    std::set<int> counts;
    for (std::uint32_t state = 0; state < 40; ++state) {
        counts.insert(Spawn(state * 7919u)->GetFishCount());
    }
    EXPECT_EQ(counts, (std::set<int> { 2, 3, 4 }));
}

TEST_F(FishManagerTest, AreasInFileOrderAndKindsInIdOrder)
{
    AquariumSettings::FishDef other = settings.fishDefs[1];
    other.fps = 3;
    settings.fishDefs[0] = other;
    AquariumSettings::Area wide = OneKindArea(500, 0, 100, 10, 0, 0, 1, 1);
    wide.fish[0] = { 2, 2 };
    settings.areas = { OneKindArea(0, 0, 0, 0, 0, 0, 1, 1), wide };
    const FishManagerPtr manager = Spawn(5);
    ASSERT_EQ(manager->GetFishCount(), 4);
    // An area of width 0 keeps its fish on its left edge.
    EXPECT_EQ(manager->GetFish(0).GetX(), 0.0f);
    EXPECT_EQ(manager->GetFish(0).GetKind().fps, 8.0f);
    EXPECT_EQ(manager->GetFish(1).GetKind().fps, 3.0f);
    EXPECT_EQ(manager->GetFish(2).GetKind().fps, 3.0f);
    EXPECT_EQ(manager->GetFish(3).GetKind().fps, 8.0f);
    EXPECT_GE(manager->GetFish(3).GetX(), 500.0f);

    manager->Clear();
    EXPECT_EQ(manager->GetFishCount(), 0);
    EXPECT_TRUE(manager->GetKinds().empty());
    EXPECT_EQ(manager->ScaleForDepth(3), 1.0f);
}

TEST_F(FishManagerTest, SheetsGetTheirCelGridsAndAKindWhoseSheetIsMissingIsReported)
{
    AquariumSettings::FishDef missing = settings.fishDefs[1];
    missing.pathturn = "no_such_turn.png";
    settings.fishDefs[2] = missing;
    settings.areas = { OneKindArea(0, 0, 10, 10, 0, 0, 1, 1) };
    settings.areas.front().fish[2] = { 4, 4 };
    const FishManagerPtr manager = Spawn(3);
    ASSERT_EQ(manager->GetKinds().size(), 1u);
    const FishKindRecord& kind = manager->GetKinds().at(1);
    EXPECT_EQ(kind.swimSheet->mCols, 4);
    EXPECT_EQ(kind.swimSheet->mRows, 1);
    EXPECT_EQ(kind.turnSheet->mCols, 4);
    EXPECT_EQ(kind.turnSheet->mRows, 2);
    EXPECT_EQ(kind.fps, 8.0f);
    EXPECT_EQ(manager->GetFishCount(), 1);
    Debug::FlushLog();
    const std::string log = work.log.Content();
    EXPECT_NE(log.find("gameobjects.xml: Aquarium -> FishDef 2: can't load "), std::string::npos) << log;
    EXPECT_NE(log.find("no_such_turn.png: the file does not exist"), std::string::npos) << log;
}

// A fish picture that is there but cannot be read is told in one box, with the reason its loader
// gave; each broken sheet of a kind is named.
TEST_F(FishManagerTest, ABrokenFishPictureIsToldInOneBoxWithItsLoadersReason)
{
    Plat::FakeMessageBox boxes;
    GameApp app;
    for (const char* text : { "text.png", "words.png" }) {
        work.Write(text, "not a picture");
    }
    for (const char* empty : { "empty.png", "blank.png" }) {
        work.Write(empty, "");
    }
    const struct {
        const char* swim;
        const char* turn;
        std::vector<std::string> faults;
    } cases[] = {
        { "text.png", "turn.png", { "text.png: not a PNG file (wrong signature)" } },
        { "swim.png", "empty.png", { "empty.png: the file is empty" } },
        { "words.png", "blank.png",
            { "words.png: not a PNG file (wrong signature)", "blank.png: the file is empty" } },
        { "missing.png", "turn.png", { "missing.png: the file does not exist" } },
    };
    for (int id = 0; id < 4; ++id) {
        const auto& c = cases[id];
        SCOPED_TRACE(c.swim + std::string(" ") + c.turn);
        AquariumSettings::FishDef broken = settings.fishDefs[1];
        broken.path = c.swim;
        broken.pathturn = c.turn;
        settings.fishDefs = { { id + 2, broken } };
        const std::size_t shown = boxes.Boxes().size();
        FishManagerPtr manager(new FishManager);
        manager->LoadFishDefinitions(settings);
        EXPECT_TRUE(manager->GetKinds().empty());
        ASSERT_EQ(boxes.Boxes().size(), shown + c.faults.size());
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_EQ(boxes.Boxes()[shown + i].text,
                ShownPath(work.Folder()) + "gameobjects.xml: Aquarium -> FishDef " + std::to_string(id + 2)
                    + ": can't load " + ShownPath(work.Folder()) + c.faults[i]
                    + "; no fish of it swim\n\n\n     Continue showing errors?");
        }
    }
}

TEST_F(FishManagerTest, AHundredThousandFishAreCutToTheLimitAndReported)
{
    settings.areas
        = { OneKindArea(0, 0, 400, 100, 0, 1, 100000, 100000), OneKindArea(0, 0, 400, 100, 0, 1, 5, 5) };
    const FishManagerPtr manager = Spawn(11);
    EXPECT_EQ(manager->GetFishCount(), FishManager::kMaxFish);
    Debug::FlushLog();
    const std::string log = work.log.Content();
    EXPECT_NE(log.find("gameobjects.xml: Aquarium: 100005 fish are asked for; only 1000 are made"),
        std::string::npos)
        << log;
}

// A location loading behind the loading screen makes its fish while the main thread goes on
// drawing (and, in a level being left, stepping) fish of its own: both draw from the one generator.
TEST_F(FishManagerTest, FishAreMadeOnALoadingThreadWhileTheMainThreadSwimsOthers)
{
    settings.areas = { OneKindArea(0, 0, 600, 300, -2, -1, 40, 40) };
    const FishManagerPtr shown = Spawn(21);
    FishManagerPtr loaded;
    std::thread loader([&] {
        for (int i = 0; i < 20; ++i) {
            loaded = new FishManager;
            loaded->LoadFishDefinitions(settings);
            loaded->SpawnFish();
        }
    });
    TestSupport::RecordingRender renderer;
    Tesk::DrawSortVisitor visitor;
    for (int frame = 0; frame < 200; ++frame) {
        shown->Update(0.02f);
        visitor.Begin(0, {});
        shown->Accept(visitor);
        visitor.Sort();
        renderer.calls.clear();
        visitor.Render(renderer);
    }
    loader.join();
    EXPECT_EQ(loaded->GetFishCount(), 40);
    EXPECT_EQ(renderer.calls.size(), 40u);
}

struct DepthCase {
    float fov;
    float z1;
    float z;
    float scale;
    int drawnWidth; // of a 16-pixel cel; 0: not drawn
};

class FishDepthTest : public FishManagerTest, public ::testing::WithParamInterface<DepthCase> { };

TEST_P(FishDepthTest, ScaleFromDepthAndTheDrawnSizeCutToWholeTimes)
{
    const DepthCase& c = GetParam();
    settings.fov = c.fov;
    settings.z1 = c.z1;
    settings.areas = { OneKindArea(200, 100, 0, 0, c.z, c.z, 1, 1) };
    const FishManagerPtr manager = Spawn(1);
    ASSERT_EQ(manager->GetFishCount(), 1);
    EXPECT_NEAR(manager->ScaleForDepth(c.z), c.scale, 1e-5);
    EXPECT_NEAR(manager->GetFish(0).GetScale(), c.scale, 1e-5);

    Tesk::DrawSortVisitor visitor;
    visitor.Begin(0, {});
    manager->Accept(visitor);
    visitor.Sort();
    TestSupport::RecordingRender renderer;
    visitor.Render(renderer);
    if (c.drawnWidth == 0) {
        EXPECT_TRUE(renderer.calls.empty());
        return;
    }
    ASSERT_EQ(renderer.calls.size(), 1u);
    const TestSupport::RecordingRender::Call& call = renderer.calls[0];
    // Centred on the fish's place; cel 0 of the swim sheet.
    const float left = call.Target(0).x;
    const float right = call.Target(2).x;
    EXPECT_EQ(std::abs(right - left), float(c.drawnWidth));
    EXPECT_EQ((left + right) / 2, 200.0f);
    EXPECT_EQ(call.Target(2).y - call.Target(0).y, float(c.drawnWidth));
    EXPECT_EQ(call.vertices[2].u - call.vertices[0].u, 16.0f);
    EXPECT_EQ(call.image, manager->GetFish(0).GetSwimSheet().get());
}

INSTANTIATE_TEST_SUITE_P(Cases, FishDepthTest,
    ::testing::Values(DepthCase { 1.0f, 0.0f, 5.0f, 1.0f, 16 }, DepthCase { 1.0f, 3.0f, -40.0f, 1.0f, 16 },
        DepthCase { 0.5f, 0.0f, 1.0f, 2.0f, 32 }, DepthCase { 0.5f, 0.0f, -1.0f, 0.5f, 0 },
        DepthCase { 0.5f, -1.0f, 1.99f, 1.98618f, 16 }, DepthCase { 2.0f, 1.0f, -3.0f, 4.0f, 64 },
        // Beyond the largest float the scale stops there; the fish is still drawn (cut to a
        // size the renderer can take).
        DepthCase { 0.001f, 0.0f, 1000.0f, FLT_MAX, 16 * 1024 }));

TEST_F(FishManagerTest, AFishFacingLeftIsDrawnMirrored)
{
    settings.areas = { OneKindArea(300, 50, 0, 0, 0, 0, 1, 1) };
    const FishManagerPtr manager = Spawn(1);
    ASSERT_EQ(manager->GetFishCount(), 1);
    Fish& fish = manager->GetFish(0);
    auto draw = [&] {
        Tesk::DrawSortVisitor visitor;
        visitor.Begin(0, {});
        manager->Accept(visitor);
        visitor.Sort();
        TestSupport::RecordingRender renderer;
        visitor.Render(renderer);
        return renderer.calls.at(0);
    };
    if (!fish.IsFacingRight()) {
        fish.TurnAround();
    }
    fish.SetFrame(2.7f);
    const auto right = draw();
    fish.TurnAround();
    const auto left = draw();
    // The same cel (2, the integer part of the frame), its left edge drawn on the right.
    EXPECT_EQ(right.vertices[0].u, 32.0f);
    EXPECT_EQ(left.vertices[0].u, 32.0f);
    EXPECT_EQ(right.Target(0).x, 292.0f);
    EXPECT_EQ(left.Target(0).x, 308.0f);
    // A frame past the sheet's end shows its last cel, never one outside the sheet.
    fish.SetFrame(9.0f);
    EXPECT_EQ(draw().vertices[0].u, 48.0f);
}

} // namespace
