#include "game/GAME/MisclickPenalty.h"

#include "velk/_tesk/scene/EngineRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;

// Clicks on nothing at (x, y), one frame apart; true when one of them started a penalty.
bool QuickClicks(MisclickPenalty& penalty, int count, float x = 100.0f, float y = 100.0f)
{
    bool started = false;
    for (int i = 0; i < count; ++i) {
        penalty.Update(kFrame);
        started = penalty.OnClick(x, y) || started;
    }
    return started;
}

TEST(MisclickPenaltyTest, SixQuickMissesStartAPenaltyFiveDoNot)
{
    MisclickPenalty penalty;
    EXPECT_FALSE(QuickClicks(penalty, 5));
    EXPECT_FALSE(penalty.IsRunning());
    EXPECT_EQ(penalty.GetClickCount(), 4); // the first click only opened the window
    EXPECT_TRUE(QuickClicks(penalty, 1));
    EXPECT_TRUE(penalty.IsRunning());
    EXPECT_EQ(penalty.GetPenaltyTime(), 0.0f);
}

TEST(MisclickPenaltyTest, ClicksCountOnlyWithinASecondOfTheWindowsOpening)
{
    MisclickPenalty penalty;
    QuickClicks(penalty, 3);
    EXPECT_EQ(penalty.GetClickCount(), 2);
    penalty.Update(2.0f);
    // The first click after the pause reopens the window without counting; the count survives.
    EXPECT_FALSE(QuickClicks(penalty, 1));
    EXPECT_EQ(penalty.GetClickCount(), 2);
    EXPECT_FALSE(QuickClicks(penalty, 2));
    EXPECT_TRUE(QuickClicks(penalty, 1));

    // Two clicks in the same frame: the window opened in this very frame does not count the second.
    MisclickPenalty sameFrame;
    sameFrame.Update(kFrame);
    sameFrame.OnClick(10, 10);
    sameFrame.OnClick(10, 10);
    EXPECT_EQ(sameFrame.GetClickCount(), 0);
}

TEST(MisclickPenaltyTest, AHitResetsTheCount)
{
    MisclickPenalty penalty;
    QuickClicks(penalty, 5);
    penalty.ResetClicks();
    EXPECT_EQ(penalty.GetClickCount(), 0);
    EXPECT_FALSE(QuickClicks(penalty, 5));
    EXPECT_TRUE(QuickClicks(penalty, 1));
}

TEST(MisclickPenaltyTest, TheTargetLiesInTheOppositeQuarterAndTheCursorStartsAtThePointer)
{
    for (unsigned seed : { 1u, 7u, 12345u, 99999u }) {
        EngineRandom().seed = seed;
        MisclickPenalty penalty;
        ASSERT_TRUE(QuickClicks(penalty, 6));
        EXPECT_GE(penalty.GetTargetX(), 512.0f);
        EXPECT_LE(penalty.GetTargetX(), 1023.0f);
        EXPECT_GE(penalty.GetTargetY(), 384.0f);
        EXPECT_LE(penalty.GetTargetY(), 767.0f);
        int x = 100;
        int y = 100;
        EXPECT_FALSE(penalty.ApplyToCursor(x, y));
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 100);
    }
    EngineRandom().seed = 1;
    MisclickPenalty lowerRight;
    ASSERT_TRUE(QuickClicks(lowerRight, 6, 900.0f, 700.0f));
    EXPECT_LE(lowerRight.GetTargetX(), 511.0f);
    EXPECT_LE(lowerRight.GetTargetY(), 383.0f);
}

// The wandering path of a penalty started at (x, y), as the cursor points of every frame; when
// shiftAt is reached the player moves the mouse 50 pixels right.
std::vector<std::pair<int, int>> Path(float x, float y, int shiftAt = -1)
{
    EngineRandom().seed = 3;
    MisclickPenalty penalty;
    QuickClicks(penalty, 6, x, y);
    std::vector<std::pair<int, int>> path;
    int cx = static_cast<int>(x);
    int cy = static_cast<int>(y);
    for (int frame = 0; penalty.IsRunning(); ++frame) {
        penalty.Update(kFrame);
        if (frame == shiftAt) {
            cx += 50;
        }
        penalty.ApplyToCursor(cx, cy);
        path.emplace_back(cx, cy);
    }
    return path;
}

TEST(MisclickPenaltyTest, ThePathStaysOnScreenForFourSecondsAndFollowsTheMouse)
{
    for (const auto& [x, y] : std::vector<std::pair<float, float>> {
             { 100, 100 }, { 1, 1 }, { 1023, 767 }, { 500, 400 }, { 1000, 10 } }) {
        const auto path = Path(x, y);
        EXPECT_NEAR(static_cast<double>(path.size()), 200.0, 1.0);
        for (const auto& [px, py] : path) {
            ASSERT_GE(px, 0);
            ASSERT_LE(px, 1023);
            ASSERT_GE(py, 0);
            ASSERT_LE(py, 767);
        }
    }
    const auto still = Path(300, 300);
    const auto shifted = Path(300, 300, 10);
    ASSERT_EQ(still.size(), shifted.size());
    for (size_t i = 11; i < still.size(); ++i) {
        const int expected = std::min(still[i].first + 50, 1023);
        EXPECT_NEAR(shifted[i].first, expected, 1) << i;
        EXPECT_EQ(shifted[i].second, still[i].second) << i;
    }
}

TEST(MisclickPenaltyTest, ThePenaltyEndsAfterFourSecondsAndAllowsANewCount)
{
    MisclickPenalty penalty;
    QuickClicks(penalty, 6);
    int x = 100;
    int y = 100;
    penalty.Update(3.5f);
    EXPECT_FALSE(penalty.ApplyToCursor(x, y));
    penalty.Update(0.5f);
    EXPECT_TRUE(penalty.ApplyToCursor(x, y));
    EXPECT_FALSE(penalty.IsRunning());
    EXPECT_EQ(penalty.GetClickCount(), 0);
    const int endX = x;
    EXPECT_FALSE(penalty.ApplyToCursor(x, y)); // no penalty: the point stays
    EXPECT_EQ(x, endX);
}

} // namespace
