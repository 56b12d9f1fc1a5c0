/*
 * Checks the seeded generator from three sides: the fixed numbers it yields, the scaling of a draw
 * to a float, and its behaviour when it is reset or used by two threads. Each draw advances the
 * state by one step, so the order of the calls decides which value an assertion sees. The state
 * test resets the generator returned by ParticleGenerator() before relying on it.
 */
#include "velk/_tesk/particles/ParticleRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using Tesk::ParticleRandom;

TEST(ParticleRandomTest, SequencesOfBothSeedsAreFixed)
{
    ParticleRandom first(Tesk::kParticleGeneratorSeed);
    for (int expected : { 61, 17422, 15215, 7040, 15521, 6516 })
        EXPECT_EQ(first.Next15(), expected);

    ParticleRandom second(Tesk::kSecondParticleGeneratorSeed);
    for (int expected : { 13660, 15332, 2054, 27748 })
        EXPECT_EQ(second.Next15(), expected);
}

TEST(ParticleRandomTest, UnitAndUniformScaleOneStep)
{
    // Unit takes the first step, 61, and the Uniform calls take the next two. Reversed bounds are
    // allowed: 5 - 10 * 0.4643 is about 0.357.
    ParticleRandom generator(Tesk::kParticleGeneratorSeed);
    EXPECT_FLOAT_EQ(generator.Unit(), 61.0f / 32767.0f);
    EXPECT_FLOAT_EQ(generator.Uniform(10, 20), 10 + 10 * (17422.0f / 32767.0f));
    EXPECT_FLOAT_EQ(generator.Uniform(5, -5), 5 - 10 * (15215.0f / 32767.0f));
}

TEST(ParticleRandomTest, SettingTheStateRepeatsTheSequence)
{
    ParticleRandom& generator = Tesk::ParticleGenerator();
    generator.SetState(Tesk::kParticleGeneratorSeed);
    const int a = generator.Next15();
    const int b = generator.Next15();
    generator.SetState(Tesk::kParticleGeneratorSeed);
    EXPECT_EQ(generator.Next15(), a);
    EXPECT_EQ(generator.Next15(), b);
    EXPECT_EQ(a, 61);
}

// Loading threads create particle systems (which draw from the generator) while the main thread
// updates others: no step may be lost or taken twice.
TEST(ParticleRandomTest, ConcurrentDrawsTakeEveryStepOnce)
{
    constexpr int kPerThread = 100000;
    ParticleRandom shared(Tesk::kParticleGeneratorSeed);
    std::vector<int> a(kPerThread);
    std::vector<int> b(kPerThread);
    std::thread ta([&] { std::generate(a.begin(), a.end(), [&] { return shared.Next15(); }); });
    std::thread tb([&] { std::generate(b.begin(), b.end(), [&] { return shared.Next15(); }); });
    ta.join();
    tb.join();

    ParticleRandom reference(Tesk::kParticleGeneratorSeed);
    std::vector<int> expected(2 * kPerThread);
    std::generate(expected.begin(), expected.end(), [&] { return reference.Next15(); });
    // The interleaving of the threads varies, so only the sorted values can be compared; sorting
    // keeps repeated values and thus their counts.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(a, expected);
    EXPECT_EQ(shared.GetState(), reference.GetState());
}

} // namespace
