// The ambient tracks of the demo's places, read from the staged demo files with their generated
// sounds and played by the real sound manager into a mixer that is read back: every place sounds
// on the sound channel all the time, so that it is never silent, the music turned down to nothing
// or not.

#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/sound/DSoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(PlaceAmbientTracksTest, EveryPlaceSoundsOnTheSoundChannelWithoutASilence)
{
    TestSupport::ScopedLog log("PlaceAmbientTracksTest");
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    VFS::MP files(true);
    for (const char* place : { "yard", "study", "shelves", "cellar", "lamp_room" }) {
        SCOPED_TRACE(place);
        auto mixer = std::make_shared<Fw::AudioMixer>();
        Fw::DSoundManager sounds(mixer);
        Tesk::AmbientSoundManager ambient(&sounds);
        EngineRandom().seed = 5;
        const Tesk::AmbientTrackPtr track
            = ambient.LoadTrack(std::string("locations/lighthouse/") + place + "/AmbientTrack.amb.xml");
        ASSERT_NE(track, nullptr);
        ASSERT_FALSE(track->GetEntries().empty());
        for (const auto& entry : track->GetEntries())
            EXPECT_NE(entry.sound, nullptr) << entry.path;

        // 40 s in frames of 10 ms, once the track has faded in: the longest run of frames of digital
        // silence, and the loudest sample.
        track->FadeIn(1.0f);
        std::vector<std::int16_t> out(441 * 2);
        int silentRun = 0;
        int longestSilence = 0;
        int loudest = 0;
        for (int frame = 0; frame < 4100; ++frame) {
            ambient.UpdateAll(0.01f);
            sounds.Update(0.01f);
            mixer->Render(out.data(), 441);
            if (frame < 100)
                continue;
            int frameLoudest = 0;
            for (const std::int16_t s : out)
                frameLoudest = std::max(frameLoudest, std::abs(int(s)));
            loudest = std::max(loudest, frameLoudest);
            silentRun = frameLoudest == 0 ? silentRun + 1 : 0;
            longestSilence = std::max(longestSilence, silentRun);
        }
        EXPECT_GT(loudest, 1000) << "the place is hardly heard";
        EXPECT_LE(longestSilence, 20) << "silent for " << longestSilence * 10 << " ms";
    }
}

} // namespace
