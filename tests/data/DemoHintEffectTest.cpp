// The hint effect with the demo's particle definitions, loaded from the staged demo files by the
// game's resources: a hint from a belt-pack slot to the study's drawer, drawn by the software
// renderer frame by frame.

#include "game/AppResources.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/TwoHintPoints.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class DemoHintEffectTest : public ::testing::Test {
protected:
    DemoHintEffectTest()
    {
        work.files.SetExternalSearch(true);
        EngineRandom().seed = 5;
    }

    // One frame of dt seconds: the effect steps, then its scene is drawn (which moves the
    // particles) onto a cleared screen.
    void Frame(Hint& hint, float dt)
    {
        hint.Update(dt);
        screen = TestSupport::MakeFilled(kWidth, kHeight, 0);
        Fw::MemoryImageRender render(*screen);
        Graphics g(&render);
        stage.sceneTime = dt * 100;
        stage.DrawNodeTree(g, hint.GetEffectsGroup().get());
    }

    // The sum of the red channel over a square around (x, y).
    int Light(int x, int y, int radius = 30) const
    {
        const std::uint32_t* bits = screen->GetBits();
        int sum = 0;
        for (int py = std::max(0, y - radius); py < std::min(kHeight, y + radius); ++py) {
            for (int px = std::max(0, x - radius); px < std::min(kWidth, x + radius); ++px) {
                sum += static_cast<int>((bits[py * kWidth + px] >> 16) & 0xFF);
            }
        }
        return sum;
    }

    TestSupport::ResourceWorkspace work { "DemoHintEffectTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Tesk::SGxWidgetBase stage;
    TestSupport::MemoryImagePtr screen;
};

TEST_F(DemoHintEffectTest, TheHintGlowsAtTheItemFliesAndBurstsAtTheDrawer)
{
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, resources.CountGameResources());
    ASSERT_TRUE(resources.LoadGameResources(progress)) << resources.GetManager()->GetErrorText();
    progress.Unbind();
    for (const char* id : { "PS_HINT_TRACK", "PS_HINT_SIMPLE", "PS_HINT_KEY", "PS_HINT_JUMP", "PS_HINT_ISPY",
             "PS_TUPAC_TRACK", "PS_TUPAC_START_PT", "PS_TUPAC_FINISH_PT" }) {
        EXPECT_NE(Hint::FindDefinition(id), nullptr) << id;
    }

    // The key in the first slot of the belt pack; the drawer of the study.
    boost::intrusive_ptr<TwoHintPoints> drawer(new TwoHintPoints("study.drawer", 420, 560, 180, 60));
    drawer->SetSecondName("yard.key");
    drawer->ResolveSecond({ HintPointPtr(new HintPoint("yard.key", 120, 700, 60, 60, true)) });
    Hint hint(false);
    hint.Show({ drawer });
    for (int i = 0; i < 13; ++i) {
        Frame(hint, 0.04f);
    }
    EXPECT_EQ(hint.GetState(), Hint::kFlight);
    EXPECT_GT(Light(120, 700), 0) << "the start glow at the item";

    // Half of the way: the track is between the two.
    for (int i = 0; i < 12; ++i) {
        Frame(hint, 0.04f);
    }
    const Tesk::SGxPSysPtr track = hint.GetTrackEffect();
    ASSERT_TRUE(track);
    EXPECT_GT(track->position.x, 120.0f);
    EXPECT_LT(track->position.x, 420.0f);
    EXPECT_GT(Light(static_cast<int>(track->position.x), static_cast<int>(track->position.y), 15), 0);

    while (hint.GetState() == Hint::kFlight) {
        Frame(hint, 0.04f);
    }
    for (int i = 0; i < 5; ++i) {
        Frame(hint, 0.04f);
    }
    EXPECT_GT(Light(420, 560, 100), 0) << "the burst over the drawer";

    hint.Stop();
    Frame(hint, 0.04f);
    EXPECT_EQ(Light(420, 560, 200), 0);
}

} // namespace
