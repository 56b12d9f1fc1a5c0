/*
 * Drives a SceneFade by hand and checks its colour, remaining time and running state. Each test
 * builds its own fade, picks a direction with FadeIn or FadeOut, then passes time through
 * StepColour, so no state carries over between tests. With kClear, kDim and one second, alpha
 * should be 150 times the seconds faded in.
 */
#include "game/ME/SceneFade.h"

#include <gtest/gtest.h>

namespace {

const Tesk::Color kClear(0, 0, 0, 0);
const Tesk::Color kDim(0, 0, 0, 150);

// Steps of 20 ms, as the main loop gives them.
void RunFor(SceneFade& fade, float seconds)
{
    // Adding 0.5 before the cut to int rounds to the nearest step, so a quotient just under 15 for
    // 0.3 s still gives 15 steps.
    for (int i = 0, n = int(seconds / 0.02f + 0.5f); i < n; ++i)
        fade.StepColour(0.02f);
}

TEST(SceneFadeTest, HalfwayThroughASecondTheDimmerIsHalfDrawn)
{
    SceneFade fade(kClear, kDim, 1.0f);
    EXPECT_FALSE(fade.IsRunning());
    fade.FadeIn();
    RunFor(fade, 0.5f);
    EXPECT_EQ(fade.GetCurrentColor().a, 75);
    // 1.1 s in all, past the end: alpha must stop at 150, not go on to 165.
    RunFor(fade, 0.6f);
    EXPECT_EQ(fade.GetCurrentColor().a, 150);
    EXPECT_TRUE(fade.IsRunning()) << "a completed fade-in keeps drawing";
}

TEST(SceneFadeTest, TurnedBackAfterAThirdOfTheWayItTakesAThirdToReturn)
{
    SceneFade fade(kClear, kDim, 1.0f);
    fade.FadeIn();
    RunFor(fade, 0.3f);
    fade.FadeOut();
    // The way back costs the time already spent, 0.3 s, not the 0.7 s that were left.
    EXPECT_NEAR(fade.GetRemaining(), 0.3f, 1e-4);
    RunFor(fade, 0.28f);
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_GT(fade.GetCurrentColor().a, 0);
    // 14 steps left about 0.02 s; two more pass the end whatever the float rounding.
    RunFor(fade, 0.04f);
    EXPECT_FALSE(fade.IsRunning()) << "drawing stops at the start colour";
    EXPECT_EQ(fade.GetCurrentColor(), kClear);
}

TEST(SceneFadeTest, RepeatedTurnsChangeNothing)
{
    SceneFade fade(kClear, kDim, 1.0f);
    fade.FadeOut(); // idle and fading out already
    EXPECT_FALSE(fade.IsRunning());
    fade.FadeIn();
    RunFor(fade, 0.4f);
    fade.FadeIn();
    EXPECT_NEAR(fade.GetRemaining(), 0.6f, 1e-4) << "the second fade-in restarted the way";
    RunFor(fade, 0.6f);
    EXPECT_EQ(fade.GetCurrentColor(), kDim);
    fade.Reset();
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_EQ(fade.GetCurrentColor(), kClear);
}

TEST(SceneFadeTest, AChannelGoingDownHoldsThenJumpsAtTheEnd)
{
    SceneFade fade(Tesk::Color(0, 0, 0, 200), Tesk::Color(0, 0, 0, 100), 1.0f);
    fade.FadeIn();
    RunFor(fade, 0.5f);
    // An even blend would give 150 here.
    EXPECT_EQ(fade.GetCurrentColor().a, 200);
    RunFor(fade, 0.52f);
    EXPECT_EQ(fade.GetCurrentColor().a, 100);
}

// A fade without a duration has no rate to divide by: it arrives at once, either way.
TEST(SceneFadeTest, NoDurationJumpsToTheEnd)
{
    for (const float seconds : { 0.0f, -1.0f }) {
        SceneFade fade(kClear, kDim, seconds);
        fade.FadeIn();
        EXPECT_EQ(fade.GetCurrentColor(), kDim) << seconds;
        fade.StepColour(0.02f);
        EXPECT_EQ(fade.GetCurrentColor(), kDim) << seconds;
        EXPECT_TRUE(fade.IsRunning()) << seconds;
        fade.FadeOut();
        fade.StepColour(0.02f);
        EXPECT_EQ(fade.GetCurrentColor(), kClear) << seconds;
        EXPECT_FALSE(fade.IsRunning()) << seconds;
    }
}

TEST(SceneFadeTest, NeverTakesTheMouse)
{
    SceneFade fade(kClear, kDim, 1.0f);
    fade.FadeIn();
    EXPECT_FALSE(fade.IsOpaqueAt(512, 384));
}

} // namespace
