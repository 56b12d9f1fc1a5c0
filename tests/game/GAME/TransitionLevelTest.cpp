// The level transition's timing and its drawing formulas: slides eased in and out, the ripple's
// fade and flash around two thirds of the time, and the ripple grid whose border stays in place.
#include "game/GAME/TransitionLevel.h"

#include "game/Profile/PendingEvents.h"
#include "game/Settings/GameSettings.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// seconds is the effect time of the jump; a negative value leaves the duration to the game
// setting.
GameEvent_JumpLevel Jump(float seconds, int side = 0)
{
    GameEvent_JumpLevel jump("study", false, 0, seconds, 0);
    jump.side = side;
    return jump;
}

// Updates of dt until the transition stops; the number of updates it took.
int UpdatesUntilDone(TransitionLevel& transition, float dt)
{
    // The limit of 1000 updates turns a transition that never stops into a wrong count instead of
    // an endless loop.
    int updates = 0;
    while (transition.IsRunning() && updates < 1000) {
        // A fresh copy for each call, so that a change to the argument could not carry over into
        // the next update. Update must return true even in the call that ends the transition, and
        // false when idle.
        float step = dt;
        EXPECT_TRUE(transition.Update(step));
        ++updates;
    }
    return updates;
}

TEST(TransitionLevelTest, DurationFromTheJumpOrTheGameSetting)
{
    GameSettings settings = GameSettings::Current();
    settings.TransitionLevelTime = 1.0f;
    GameSettings::SetCurrent(settings);
    TransitionLevel transition;
    float dt = 0.1f;
    EXPECT_FALSE(transition.Update(dt)) << "idle";

    // With -1 the setting of 1 s applies: four updates of 0.25 s reach the end and the fifth ends
    // it. 0.5 s takes two and one more. Zero is a duration of its own, not a request for the
    // setting, and starts at its end, so one update is enough.
    const struct {
        float effectTime;
        float duration;
        int updates; // of 0.25 s: the one that reaches the end, then the one that ends it
    } cases[] = { { -1.0f, 1.0f, 5 }, { 0.5f, 0.5f, 3 }, { 0.0f, 0.0f, 1 } };
    for (const auto& c : cases) {
        // A start from no level (the location's start) runs all the same.
        transition.Start(nullptr, Jump(c.effectTime));
        EXPECT_TRUE(transition.IsRunning());
        EXPECT_FLOAT_EQ(transition.GetDuration(), c.duration);
        EXPECT_EQ(UpdatesUntilDone(transition, 0.25f), c.updates) << c.effectTime;
        // The next case starts the same object again and relies on this.
        EXPECT_FLOAT_EQ(transition.GetTime(), 0) << "reset at the end";
    }
    transition.Start(nullptr, Jump(1.0f));
    dt = 5.0f;
    transition.Update(dt);
    // A time of 1 and not 0 also shows that the update which reaches the end does not yet end the
    // transition.
    EXPECT_FLOAT_EQ(transition.GetTime(), 1.0f) << "time stays within the duration";
}

TEST(TransitionLevelTest, SlideOffsets)
{
    const float a = 1024.0f * 7 / 27; // s = 3p^2 - 2p^3 at p = 1/3 is 7/27, at 2/3 it is 20/27
    const float b = 1024.0f * 20 / 27;
    // The old and the new picture stay one screen apart: for side 3 the old one leaves to the left
    // and newX is oldX + 1024, for side 1 it is oldX - 1024. Sides 2 and 4 do the same vertically
    // with 768; at p = 0.5 the easing gives exactly half, 384. An unknown side such as 5 moves
    // nothing.
    const struct {
        int side;
        float p;
        TransitionLevel::SlideOffsets expected;
    } cases[] = {
        { 3, 1.0f / 3, { -a, 0, 1024 - a, 0 } },
        { 3, 2.0f / 3, { -b, 0, 1024 - b, 0 } },
        { 3, 1.0f, { -1024, 0, 0, 0 } },
        { 1, 1.0f / 3, { a, 0, a - 1024, 0 } },
        { 2, 1.0f, { 0, 768, 0, 0 } },
        { 4, 0.5f, { 0, -384, 0, 384 } },
        { 5, 0.5f, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        const TransitionLevel::SlideOffsets got = TransitionLevel::Slide(c.side, c.p);
        EXPECT_NEAR(got.oldX, c.expected.oldX, 0.01f) << c.side << " " << c.p;
        EXPECT_NEAR(got.oldY, c.expected.oldY, 0.01f) << c.side << " " << c.p;
        EXPECT_NEAR(got.newX, c.expected.newX, 0.01f) << c.side << " " << c.p;
        EXPECT_NEAR(got.newY, c.expected.newY, 0.01f) << c.side << " " << c.p;
    }
}

TEST(TransitionLevelTest, RippleFadeAndFlash)
{
    // The phase runs twice from 0 to 1: over the first two thirds as p * 1.5, then over the last
    // third, where 5/6 is halfway. At exactly 2/3 the first part still applies, hence phase 1 and
    // full flash. Half of 255 is cut to 127 on the way up; on the way down alpha and flash are 255
    // - 127 = 128.
    const struct {
        float p;
        float phase;
        int alpha;
        int flash;
    } cases[] = { { 0, 0, 255, 0 }, { 1.0f / 3, 0.5f, 255, 127 }, { 2.0f / 3, 1.0f, 255, 255 },
        { 5.0f / 6, 0.5f, 128, 128 }, { 1.0f, 1.0f, 0, 0 } };
    for (const auto& c : cases) {
        const TransitionLevel::RippleShade shade = TransitionLevel::Ripple(c.p);
        EXPECT_NEAR(shade.phase, c.phase, 1e-4f) << c.p;
        EXPECT_EQ(shade.alpha, c.alpha) << c.p;
        EXPECT_EQ(shade.flash, c.flash) << c.p;
    }
}

TEST(TransitionLevelTest, RippleGridKeepsItsBorderAndShadesEveryVertex)
{
    // These count cells, so the grid has 17 by 21 vertices, stored row by row; vertex (i, j) is at
    // i * (cols + 1) + j.
    constexpr int cols = 16;
    constexpr int rows = 20;
    std::vector<Velk::TriVertex> grid;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j)
            grid.push_back({ float(j) * 64, float(i) * 38.4f, 0, 0, 0x80FFFFFFu });
    const std::vector<Velk::TriVertex> before = grid;
    // The centre of a ripple at (512, 384) is the grid's centre (8, 10).
    const float q = 0.5f;
    // The centre is passed in cells, not pixels: 512 / 1024 * 16 = 8 and 384 / 768 * 20 = 10.
    TransitionLevel::DeformGrid(grid.data(), cols, rows, 512.0f / 1024 * cols, 384.0f / 768 * rows, q, 1);
    const float amplitude = std::fabs(std::sin(0.6f * q) * 20) + 2;
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
            const Velk::TriVertex& v = grid[std::size_t(i * (cols + 1) + j)];
            const Velk::TriVertex& old = before[std::size_t(i * (cols + 1) + j)];
            const float dx = float(j - 8);
            const float dy = float(i - 10);
            // The 0.1 keeps the division below from dividing by zero at the centre, where dx and
            // dy are 0 and nothing moves.
            const float r = std::sqrt(dx * dx + dy * dy) + 0.1f;
            const bool border = i == 0 || j == 0 || i == rows || j == cols;
            // Vertices move along the line through the centre. One cell to its right, r is 1.1 and
            // the amplitude about 7.91, which gives a shift of about 5.8 pixels. The border gets
            // 0, so the picture's outline keeps its place.
            const float k = border ? 0 : amplitude * std::cos(0.6f * r + 10 * q) / r;
            EXPECT_NEAR(v.x, old.x + dx * k, 1e-3f) << i << "," << j;
            EXPECT_NEAR(v.y, old.y + dy * k, 1e-3f) << i << "," << j;
            // The cosine keeps the grey between 146 and 254, so it fits a byte and cannot spill
            // into the next channel. The vertex's own alpha, 0x80, is kept, and the border is
            // shaded too.
            const std::uint32_t c = std::uint32_t(int(std::cos(9 * q - 1.2f * r) * 54 + 200));
            EXPECT_EQ(v.color, 0x80000000u | c << 16 | c << 8 | c) << i << "," << j;
        }
    }
    EXPECT_FLOAT_EQ(grid[std::size_t(10 * (cols + 1) + 8)].x, before[std::size_t(10 * (cols + 1) + 8)].x)
        << "the centre itself does not move";
}

} // namespace
