#include "velk/_tesk/scene/EngineRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(EngineRandomTest, SequenceAndRanges)
{
    RandomGenerator generator(1);
    EXPECT_EQ(generator.Next15(), 41);
    EXPECT_EQ(generator.Next15(), 18467);
    RandomGenerator unit(1);
    EXPECT_FLOAT_EQ(RandomUnit(unit), 41.0f / 32767.0f);
    RandomGenerator wide(1);
    EXPECT_EQ(RandomWide(wide), ((41u << 8 ^ 18467u) << 9) ^ 6334u);
    RandomGenerator range(1);
    EXPECT_FLOAT_EQ(RandomFloatInRange(range, 10, 20), 10 + 10 * (41.0f / 32767.0f));

    EngineRandom().seed = 1;
    EXPECT_EQ(NextRandom15(), 41);
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomInt(7, 6), 7); // no range: no division by zero
    for (int i = 0; i < 100; ++i) {
        const int n = RandomInt(-3, 3);
        EXPECT_GE(n, -3);
        EXPECT_LE(n, 3);
        const float f = RandomFloat(1, 2);
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 2);
    }
}

// The first seed at or after from whose next step yields value.
std::uint32_t SeedGiving(int value, std::uint32_t from = 0)
{
    for (std::uint32_t seed = from;; ++seed)
        if (int(((seed * 214013u + 2531011u) >> 16) & 0x7FFF) == value)
            return seed;
}

// The unit is the step's value times the float nearest 1/32767; a range is lo + unit × (hi − lo),
// either way round, one step per draw; generators do not share steps.
TEST(EngineRandomTest, FloatsInARange)
{
    constexpr float kStep = 1.0f / 32767.0f;
    RandomGenerator g(0);
    const float first = RandomFloatInRange(g, 0, 1);
    EXPECT_EQ(g.seed.load(), 2531011u);
    EXPECT_EQ(first, 38 * kStep);
    EXPECT_NEAR(first, 0.0011597f, 1e-7f);

    for (const int value : { 0, 513, 32767 }) {
        RandomGenerator at(SeedGiving(value));
        EXPECT_EQ(RandomUnit(at), float(value) * kStep) << value;
    }
    RandomGenerator top(SeedGiving(32767));
    EXPECT_EQ(RandomFloatInRange(top, -2.5f, 7.25f), 7.25f) << "the largest value gives hi exactly";
    RandomGenerator bottom(SeedGiving(0));
    EXPECT_EQ(RandomFloatInRange(bottom, -2.5f, 7.25f), -2.5f);

    RandomGenerator same(7);
    RandomGenerator reference(7);
    EXPECT_EQ(RandomFloatInRange(same, 3, 3), 3.0f);
    reference.Next15();
    EXPECT_EQ(same.seed.load(), reference.seed.load()) << "an empty range still takes one step";

    RandomGenerator down(SeedGiving(513));
    RandomGenerator up(SeedGiving(513));
    EXPECT_EQ(RandomFloatInRange(down, 1, 0), 1 - RandomUnit(up)) << "the range may be given high to low";

    RandomGenerator a(99);
    RandomGenerator b(99);
    RandomGenerator other(5);
    const float a1 = RandomFloatInRange(a, 0, 10);
    RandomFloatInRange(other, 0, 10);
    EXPECT_EQ(RandomFloatInRange(b, 0, 10), a1) << "draws from another generator do not shift this one";
}

// Particle systems built on loading threads draw from the engine-wide generator while the main
// thread draws frames: no step may be lost or taken twice.
TEST(EngineRandomTest, ConcurrentDrawsTakeEveryStepOnce)
{
    constexpr int kPerThread = 100000;
    EngineRandom().seed = 1;
    std::vector<int> drawn(2 * kPerThread);
    const auto draw = [](auto begin, auto end) { std::generate(begin, end, NextRandom15); };
    std::thread loader(draw, drawn.begin(), drawn.begin() + kPerThread);
    draw(drawn.begin() + kPerThread, drawn.end());
    loader.join();

    RandomGenerator reference(1);
    std::vector<int> expected(drawn.size());
    std::generate(expected.begin(), expected.end(), [&] { return reference.Next15(); });
    std::sort(drawn.begin(), drawn.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

} // namespace
