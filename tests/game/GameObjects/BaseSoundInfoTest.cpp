/*
 * Checks how the volume, pan and pitch ranges of a sound turn into the values used for one play,
 * and how unplayable ranges are put right. PickRandomValues draws from the engine's shared
 * generator, so the tests seed it just before a draw and compare with a second generator given the
 * same seed. That works only for the first draw after seeding, which makes the order volume, pan,
 * pitch part of what is tested. ClampRanges is checked for its result, the repaired bounds and the
 * log line.
 */
#include "game/GameObjects/BaseSoundInfo.h"

#include "game/GameObjects/ObjectSoundInfo.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The value a seeded generator draws between two bounds: low + r / 32767 × (high − low).
float Expected(std::uint32_t seed, float a, float b)
{
    // Both ends can be reached: r = 0 gives the lower bound and r = 32767 the higher. Taking the
    // smaller bound as the start lets the two come in either order.
    RandomGenerator random(seed);
    const float r = static_cast<float>(random.Next15());
    return std::fmin(a, b) + r / 32767.0f * (std::fmax(a, b) - std::fmin(a, b));
}

TEST(BaseSoundInfoTest, VolumeRangeTable)
{
    // For volume a negative maximum means "no range", and 0 is already a real bound. So 0.3 with
    // -0.01 stays at 0.3, but 0.3 with 0 draws between 0 and 0.3.
    const struct {
        const char* name;
        float min, max;
        bool drawn; // from the range, or the min each time
    } cases[] = {
        { "one value", 0.5f, -1.0f, false },
        { "range", 0.2f, 0.6f, true },
        { "range given high first", 0.6f, 0.2f, true },
        { "max just below 0: no range", 0.3f, -0.01f, false },
        { "max 0: a range down to silence", 0.3f, 0.0f, true },
    };
    for (const auto& c : cases) {
        ObjectSoundInfo sound("surf");
        sound.volume = { c.min, c.max, 0.0f };
        for (std::uint32_t seed : { 1u, 99u, 12345u }) {
            EngineRandom().seed = seed;
            sound.PickRandomValues(true);
            const float expected = c.drawn ? Expected(seed, c.min, c.max) : c.min;
            EXPECT_FLOAT_EQ(sound.volume.current, expected) << c.name << " seed " << seed;
            // Without a range both limits shrink to the minimum, so the value has to equal it.
            EXPECT_GE(sound.volume.current, std::fmin(c.min, c.drawn ? c.max : c.min)) << c.name;
            EXPECT_LE(sound.volume.current, std::fmax(c.min, c.drawn ? c.max : c.min)) << c.name;
        }
    }
}

TEST(BaseSoundInfoTest, PanAbsentIsCentreAndPitchDrawnOnlyWithItsFlag)
{
    ObjectSoundInfo sound("surf");
    // The "no range" marker for pan is -2, since -1 is a valid pan.
    EXPECT_EQ(sound.pan.max, -2.0f);
    sound.pan_coeff = 1.0f;
    EngineRandom().seed = 5;
    sound.PickRandomValues(true);
    EXPECT_EQ(sound.pan.current, 0.0f) << "no pan given: the centre";

    sound.pan = { -1.0f, 1.0f, 0.25f };
    sound.PickRandomValues(false);
    EXPECT_EQ(sound.pan.current, 0.25f) << "without pan the pan is left";
    EngineRandom().seed = 5;
    // The default volume has no range and uses up no number, so pan gets the first draw of seed 5.
    sound.PickRandomValues(true);
    EXPECT_FLOAT_EQ(sound.pan.current, Expected(5, -1.0f, 1.0f));

    sound.pitch = { -2.0f, 3.0f, 0.0f };
    sound.PickRandomValues(true);
    EXPECT_EQ(sound.pitch.current, -2.0f) << "two bounds without the range flag: the min";
    sound.pitch_rand = true;
    EngineRandom().seed = 8;
    // False also skips the pan, whose range of -1 to 1 would otherwise take the first number of
    // seed 8.
    sound.PickRandomValues(false);
    EXPECT_FLOAT_EQ(sound.pitch.current, Expected(8, -2.0f, 3.0f))
        << "no volume range: the pitch draws first";
}

TEST(BaseSoundInfoTest, ClampRangesLogsNamingTheOwner)
{
    TestSupport::ScopedLog log("BaseSoundInfoTest");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The markers -1 for volume and -2 for pan must come through unclamped: a volume maximum of -1
    // raised to 0 would turn a fixed volume into a range down to silence. A pitch maximum is
    // limited only when the range flag is set.
    const struct {
        const char* name;
        SoundRange volume, pan, pitch;
        bool pitchRand;
        SoundRange wantVolume, wantPan, wantPitch;
        const char* logged; // nullptr: no change
    } cases[] = {
        { "playable", { 0.2f, 0.6f }, { -1, 1 }, { 0, -1 }, false, { 0.2f, 0.6f }, { -1, 1 }, { 0, -1 },
            nullptr },
        { "no-range markers stay", { 1, -1 }, { 0, -2 }, { 0, -1 }, false, { 1, -1 }, { 0, -2 }, { 0, -1 },
            nullptr },
        { "loud", { 3, -1 }, { 0, -2 }, { 0, -1 }, false, { 1, -1 }, { 0, -2 }, { 0, -1 },
            "volume out of range" },
        { "reversed", { 0.6f, 0.2f }, { 0, -2 }, { 0, -1 }, false, { 0.2f, 0.6f }, { 0, -2 }, { 0, -1 },
            "volume range given high end first" },
        { "wide pan", { 1, -1 }, { -3, 2 }, { 0, -1 }, false, { 1, -1 }, { -1, 1 }, { 0, -1 },
            "pan out of range" },
        { "pitch far out", { 1, -1 }, { 0, -2 }, { 90, -1 }, false, { 1, -1 }, { 0, -2 }, { 24, -1 },
            "pitch out of range" },
        { "pitch range far out", { 1, -1 }, { 0, -2 }, { -100, 100 }, true, { 1, -1 }, { 0, -2 }, { -24, 24 },
            "pitch out of range" },
        { "not a number", { nan, -1 }, { 0, -2 }, { 0, -1 }, false, { 0, -1 }, { 0, -2 }, { 0, -1 },
            "volume out of range" },
    };
    for (const auto& c : cases) {
        // The case name serves as the sound's name, so each expected log line can come only from
        // its own case, although the log is shared by the whole loop.
        ObjectSoundInfo sound(c.name);
        sound.volume = c.volume;
        sound.pan = c.pan;
        sound.pitch = c.pitch;
        sound.pitch_rand = c.pitchRand;
        EXPECT_EQ(sound.ClampRanges("yard.gulls"), c.logged != nullptr) << c.name;
        EXPECT_EQ(sound.volume.min, c.wantVolume.min) << c.name;
        EXPECT_EQ(sound.volume.max, c.wantVolume.max) << c.name;
        EXPECT_EQ(sound.pan.min, c.wantPan.min) << c.name;
        EXPECT_EQ(sound.pan.max, c.wantPan.max) << c.name;
        EXPECT_EQ(sound.pitch.min, c.wantPitch.min) << c.name;
        EXPECT_EQ(sound.pitch.max, c.wantPitch.max) << c.name;
        if (c.logged) {
            // The log has to be flushed before its content is read, or the new line might not be
            // there yet.
            Debug::FlushLog();
            EXPECT_NE(log.Content().find(std::string("yard.gulls: sound '") + c.name + "': " + c.logged),
                std::string::npos)
                << c.name << "\n"
                << log.Content();
        }
    }
}

} // namespace
