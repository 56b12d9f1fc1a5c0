// The demo's ambient track of the yard, read from the staged demo files with its generated sounds,
// played by the real sound manager into a mixer that is read back.

#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/sound/DSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Each pass of the loop advances the ambient track first, then the sound manager, and only then
// renders, so what the mixer gives back already holds that step's changes. The track's own list of
// playing entries is read after the render.
TEST(YardAmbientTrackTest, PlaysTheSurfAndTheGullsAlwaysAndNowAndThenABell)
{
    TestSupport::ScopedLog log("YardAmbientTrackTest");
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files(true);
    auto mixer = std::make_shared<Fw::AudioMixer>();
    Fw::DSoundManager sounds(mixer);
    // It holds a pointer to sounds, so it is declared after it and destroyed before it.
    Tesk::AmbientSoundManager ambient(&sounds);
    // A fixed seed keeps the track's random choices the same from run to run.
    EngineRandom().seed = 3;

    const Tesk::AmbientTrackPtr track = ambient.LoadTrack("locations/lighthouse/yard/AmbientTrack.amb.xml");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->GetEntries().size(), 4u);
    // The counts below go by index: 1 is the gulls, and 2 and 3 count as bells.
    ASSERT_EQ(track->GetEntries()[1].path, "gulls");
    for (const auto& entry : track->GetEntries()) {
        EXPECT_NE(entry.sound, nullptr) << entry.path;
    }

    track->FadeIn(1.0f);
    // 441 stereo pairs for 10 ms, which is 44,100 a second.
    std::vector<std::int16_t> out(441 * 2);
    double first = 0;
    int bells = 0;
    int gullsMissing = 0;
    // 40 s of frames of 10 ms.
    for (int frame = 0; frame < 4000; ++frame) {
        ambient.UpdateAll(0.01f);
        sounds.Update(0.01f);
        mixer->Render(out.data(), 441);
        if (frame < 100) {
            for (std::int16_t s : out) {
                first += std::fabs(s);
            }
        }
        const std::vector<int> playing = track->GetPlayingEntries();
        for (int entry : playing) {
            // Adds one for every frame in which a bell plays, so a bell lasting 50 frames adds 50.
            bells += entry >= 2;
        }
        gullsMissing += frame > 0 && std::find(playing.begin(), playing.end(), 1) == playing.end();
    }
    EXPECT_GT(first, 0.0) << "the surf is heard from the start";
    EXPECT_EQ(gullsMissing, 0) << "the gulls call on and on, whatever state their object is in";
    EXPECT_GT(bells, 0) << "a bell rang within 40 s";
    EXPECT_LE(track->GetPlayingCount(), 4);
}

} // namespace
