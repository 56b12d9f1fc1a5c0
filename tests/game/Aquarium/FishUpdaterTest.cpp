#include "game/Aquarium/FishUpdater.h"

#include "game/Aquarium/AquariumRandom.h"
#include "game/Aquarium/FishManager.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr float kFrameStep = 0.02f;

// The generator state whose next draw is 32767, the largest: a random float in [lo, hi] then
// comes out as hi exactly.
std::uint32_t StateBeforeTheLargestDraw()
{
    constexpr std::uint32_t a = 214013u;
    std::uint32_t inverse = a; // Newton's steps double the correct low bits: 3, 6, 12, 24, 48
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - a * inverse;
    }
    return (0x7FFF0000u - 2531011u) * inverse;
}

// A tank of one kind of fish, its swim sheet 4 x 1 cels, its turn sheet of the given grid, in an
// area from x 0 to 1000 (no manager settings: every fish has scale 1).
class FishUpdaterTest : public ::testing::Test {
protected:
    void MakeKind(float fps, int turnCols = 4, int turnRows = 2)
    {
        Fw::ImagePtr swim = TestSupport::MakeFilled(64, 16, TestSupport::Opaque(0x2050A0));
        swim->mCols = 4;
        Fw::ImagePtr turn = TestSupport::MakeFilled(64, 32, TestSupport::Opaque(0xA05020));
        turn->mCols = static_cast<std::uint16_t>(turnCols);
        turn->mRows = static_cast<std::uint16_t>(turnRows);
        kind = FishKindRecord { swim, turn, fps };
        area.w = 1000;
        area.h = 100;
    }
    // A new fish of the kind at x, facing as asked, added to the tank.
    Fish& Add(float x, bool facingRight)
    {
        FishPtr fish(new Fish(*tank, kind, area));
        fish->MoveBy(x - fish->GetX(), 0);
        if (fish->IsFacingRight() != facingRight) {
            fish->TurnAround();
        }
        tank->AddChild(fish);
        return *fish;
    }
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrameStep)); ++i) {
            tank->Update(kFrameStep);
        }
    }
    // Enters a state as the fish's own state would, holding it through the call.
    static void Enter(Fish& fish, int kind)
    {
        const FishUpdaterPtr state = fish.GetState();
        state->GoTo(fish, kind);
    }

    FishManagerPtr tank { new FishManager };
    FishKindRecord kind;
    AquariumSettings::Area area;
};

TEST_F(FishUpdaterTest, TheRateEasesAtTwentyPerSecondAndTheRateIsTheSpeed)
{
    MakeKind(12);
    Fish& fish = Add(100, true);
    fish.SetDuration(100);
    Run(0.58f);
    EXPECT_LT(fish.GetFps(), 12.0f);
    Run(0.04f);
    EXPECT_EQ(fish.GetFps(), 12.0f);
    // Sailing at full rate: 60 units a second, frames advancing 12 a second within the sheet.
    float x = fish.GetX();
    Run(1.0f);
    EXPECT_NEAR(fish.GetX() - x, 60.0f, 0.01f);
    EXPECT_GE(fish.GetFrame(), 0.0f);
    EXPECT_LT(fish.GetFrame(), 4.0f);

    // Idling: down to a quarter, 3, in 0.45 s, then 15 units a second, for 5 to 7 s.
    Enter(fish, FishUpdater::kIdle);
    ASSERT_EQ(fish.GetState()->Kind(), FishUpdater::kIdle);
    EXPECT_GE(fish.GetDuration(), 5.0f);
    EXPECT_LE(fish.GetDuration(), 7.0f);
    Run(0.44f);
    EXPECT_GT(fish.GetFps(), 3.0f);
    Run(0.02f);
    EXPECT_EQ(fish.GetFps(), 3.0f);
    x = fish.GetX();
    Run(1.0f);
    EXPECT_NEAR(fish.GetX() - x, 15.0f, 0.01f);

    // Staying: the rate goes to 1, a drift of 5 units a second; Stay never picks Stay again.
    Enter(fish, FishUpdater::kStay);
    ASSERT_EQ(fish.GetState()->Kind(), FishUpdater::kStay);
    EXPECT_GE(fish.GetDuration(), 2.0f);
    EXPECT_LE(fish.GetDuration(), 4.0f);
    Run(0.2f);
    EXPECT_EQ(fish.GetFps(), 1.0f);
    x = fish.GetX();
    Run(1.0f);
    EXPECT_NEAR(fish.GetX() - x, 5.0f, 0.01f);
    EXPECT_EQ(fish.GetState()->GetWeight(FishUpdater::kStay), 0.0f);
}

TEST_F(FishUpdaterTest, AFourByTwoTurnSheetAtEightFpsTurnsTheFishInOneSecondThenItIdles)
{
    MakeKind(8);
    area.w = 100;
    Fish& fish = Add(99.9f, true);
    fish.SetDuration(100);
    fish.SetFps(8);
    tank->Update(kFrameStep); // over the right edge
    ASSERT_EQ(fish.GetState()->Kind(), FishUpdater::kTurn);
    EXPECT_EQ(fish.GetSheet(), fish.GetTurnSheet());
    EXPECT_EQ(fish.GetFrame(), 0.0f);
    EXPECT_EQ(fish.GetFps(), 8.0f);
    const float x = fish.GetX();
    Run(0.96f);
    EXPECT_EQ(fish.GetState()->Kind(), FishUpdater::kTurn);
    EXPECT_TRUE(fish.IsFacingRight());
    EXPECT_EQ(fish.GetX(), x); // a turning fish does not move
    Run(0.06f);
    EXPECT_EQ(fish.GetState()->Kind(), FishUpdater::kIdle);
    EXPECT_FALSE(fish.IsFacingRight());
    EXPECT_LT(fish.GetVelocityX(), 0.0f);
    EXPECT_EQ(fish.GetSheet(), fish.GetSwimSheet());
    EXPECT_GE(fish.GetDuration(), 5.0f);
    EXPECT_LE(fish.GetDuration(), 7.0f);
    Run(1.0f);
    EXPECT_LT(fish.GetX(), x);
}

TEST_F(FishUpdaterTest, AKindOfRateZeroDriftsOnlyWhileStayingAndStaysInItsTurn)
{
    MakeKind(0);
    area.w = 100;
    Fish& fish = Add(50, true);
    fish.SetDuration(100);
    Run(1.0f);
    EXPECT_EQ(fish.GetX(), 50.0f); // sailing at rate 0
    Enter(fish, FishUpdater::kStay);
    fish.SetDuration(100);
    Run(11.0f); // drifting at 5 a second: over the edge at 100
    ASSERT_EQ(fish.GetState()->Kind(), FishUpdater::kTurn);
    const float x = fish.GetX();
    Run(30.0f);
    EXPECT_EQ(fish.GetState()->Kind(), FishUpdater::kTurn);
    EXPECT_EQ(fish.GetFrame(), 0.0f);
    EXPECT_EQ(fish.GetSheet(), fish.GetTurnSheet());
    EXPECT_EQ(fish.GetX(), x);
}

TEST_F(FishUpdaterTest, AFishMadeFacingLeftOnItsLeftEdgeTurnsAtItsFirstMove)
{
    MakeKind(8);
    area.x = 300;
    area.w = 0;
    // Fish of an area of width 0 start on its left edge; find a state that makes one face left.
    FishPtr fish;
    for (std::uint32_t state = 1; !fish || fish->IsFacingRight(); ++state) {
        AquariumRandom().seed = state;
        fish = new Fish(*tank, kind, area);
    }
    tank->AddChild(fish);
    EXPECT_EQ(fish->GetX(), 300.0f);
    tank->Update(kFrameStep);
    EXPECT_EQ(fish->GetState()->Kind(), FishUpdater::kTurn);
}

TEST_F(FishUpdaterTest, SailAfterSailKeepsItsStateAndRateWithANewDuration)
{
    MakeKind(12);
    Fish& fish = Add(500, true);
    Run(0.3f);
    const FishUpdaterPtr sail = fish.GetState();
    const float fps = fish.GetFps();
    std::set<float> durations;
    for (int i = 0; i < 10; ++i) {
        Enter(fish, FishUpdater::kSail);
        EXPECT_EQ(fish.GetState(), sail);
        EXPECT_EQ(fish.GetFps(), fps);
        EXPECT_EQ(fish.GetElapsed(), 0.0f);
        EXPECT_GE(fish.GetDuration(), 1.0f);
        EXPECT_LE(fish.GetDuration(), 1.5f);
        durations.insert(fish.GetDuration());
    }
    EXPECT_GT(durations.size(), 1u);
}

TEST_F(FishUpdaterTest, ADrawEqualToTheTotalWeightPicksNothingAndTheFishPicksAgain)
{
    MakeKind(8);
    Fish& fish = Add(500, true);
    const FishUpdaterPtr sail = fish.GetState();
    fish.SetDuration(0.01f);
    AquariumRandom().seed = StateBeforeTheLargestDraw();
    tank->Update(kFrameStep); // time up, and the draw is the total
    EXPECT_EQ(fish.GetState(), sail);
    EXPECT_EQ(fish.GetElapsed(), fish.GetDuration());
    AquariumRandom().seed = 12345;
    tank->Update(kFrameStep); // picks again, with an ordinary draw
    EXPECT_TRUE(fish.GetState() != sail || fish.GetElapsed() < fish.GetDuration());

    // After a turn: the fish turns round, finds nothing, and at its next update turns round once
    // more before it picks (Idle). Alone in its tank: no other fish draws in between.
    tank->Clear();
    area.w = 100;
    Fish& turner = Add(99.9f, true);
    turner.SetFps(8);
    tank->Update(kFrameStep);
    ASSERT_EQ(turner.GetState()->Kind(), FishUpdater::kTurn);
    turner.SetFrame(7.99f);
    AquariumRandom().seed = StateBeforeTheLargestDraw();
    tank->Update(kFrameStep);
    EXPECT_EQ(turner.GetState()->Kind(), FishUpdater::kTurn);
    EXPECT_FALSE(turner.IsFacingRight());
    tank->Update(kFrameStep);
    EXPECT_EQ(turner.GetState()->Kind(), FishUpdater::kIdle);
    EXPECT_TRUE(turner.IsFacingRight());
}

// A state whose weights are all 0.
class WeightlessUpdater : public FishUpdaterFrame {
public:
    WeightlessUpdater() { mWeights = {}; }
};

TEST_F(FishUpdaterTest, WeightsOfEachStateAndThePickTheyMake)
{
    MakeKind(8);
    Fish& fish = Add(500, true);
    using W = std::array<float, 4>;
    auto weights = [&fish] {
        const FishUpdater& state = *fish.GetState();
        return W { state.GetWeight(0), state.GetWeight(1), state.GetWeight(2), state.GetWeight(3) };
    };
    EXPECT_EQ(weights(), (W { 0.8f, 1.0f, 1.5f, 1.0f })); // Sail
    Enter(fish, FishUpdater::kIdle);
    EXPECT_EQ(weights(), (W { 0.8f, 1.0f, 1.5f, 1.0f }));
    Enter(fish, FishUpdater::kStay);
    EXPECT_EQ(weights(), (W { 0.0f, 1.0f, 1.5f, 1.0f }));
    Enter(fish, FishUpdater::kTurn);
    EXPECT_EQ(weights(), (W { 0.0f, 1.0f, 0.0f, 0.0f }));

    // From a turn only Idle is picked; from Stay never Stay; from Sail each kind in time.
    std::set<int> fromTurn;
    std::set<int> fromStay;
    std::set<int> fromSail;
    FishUpdaterPtr stay(new FishUpdaterStay(fish));
    FishUpdaterPtr sail(new FishUpdaterSail(fish));
    for (std::uint32_t state = 0; state < 200; ++state) {
        AquariumRandom().seed = state * 104729u;
        fromTurn.insert(fish.GetState()->PickNext());
        fromStay.insert(stay->PickNext());
        fromSail.insert(sail->PickNext());
    }
    EXPECT_EQ(fromTurn, (std::set<int> { FishUpdater::kIdle }));
    EXPECT_EQ(fromStay, (std::set<int> { FishUpdater::kIdle, FishUpdater::kSail, FishUpdater::kTurn }));
    EXPECT_EQ(fromSail,
        (std::set<int> { FishUpdater::kStay, FishUpdater::kIdle, FishUpdater::kSail, FishUpdater::kTurn }));
    // No weight at all: Sail, without a draw.
    AquariumRandom().seed = 77;
    EXPECT_EQ(WeightlessUpdater().PickNext(), FishUpdater::kSail);
    EXPECT_EQ(AquariumRandom().seed.load(), 77u);
    // A kind that is none leaves the fish as it is.
    const FishUpdaterPtr turn = fish.GetState();
    Enter(fish, 7);
    EXPECT_EQ(fish.GetState(), turn);
}

TEST(WrapToRangeTest, FramesComeBackIntoTheSheet)
{
    struct Case {
        float value;
        float count;
        float wrapped;
    };
    for (const Case& c : { Case { 2.5f, 4, 2.5f }, Case { 4.0f, 4, 0.0f }, Case { 9.25f, 4, 1.25f },
             Case { -0.5f, 4, 3.5f }, Case { -8.0f, 4, 0.0f }, Case { 3.0f, 0, 0.0f },
             Case { 3.0f, -2, 0.0f }, Case { 1e30f, 4, 0.0f }, Case { 5.0f, 1, 0.0f } }) {
        const float wrapped = WrapToRange(0, c.value, c.count);
        EXPECT_NEAR(wrapped, c.wrapped, 1e-5) << c.value << " in " << c.count;
        EXPECT_TRUE(c.count <= 0 || (wrapped >= 0 && wrapped < c.count)) << c.value;
    }
}

} // namespace
