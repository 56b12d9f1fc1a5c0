#include "velk/_tesk/scene/EngineRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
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
