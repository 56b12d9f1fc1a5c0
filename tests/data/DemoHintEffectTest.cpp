// The hint effect with the demo's particle definitions, loaded from the staged demo files by the
// game's resources: a hint of the study from a belt-pack slot to the drawer, stepped by the study
// and drawn by the HUD above the interface, frame by frame, by the software renderer.

#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/TwoHintPoints.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/Profile/ProfileManager.h"
#include "support/GameResourceManager.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int kEffectWidth = 1024;
constexpr int kEffectHeight = 768;

// The application, with the game's resources.
class HintApp : public GameApp {
public:
    explicit HintApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
};

// The lighthouse playing the study.
class HintEffectLighthouse : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return study; }
    Level_Board* GetCurrentLevel() const override { return study; }

    Level_Board* study = nullptr;
};

class DemoHintEffectTest : public ::testing::Test {
protected:
    DemoHintEffectTest()
    {
        work.files.SetExternalSearch(true);
        EngineRandom().seed = 5;
    }

    // One frame of dt seconds: the game's update steps the active study (its hint with it), then
    // the HUD is drawn (which moves the particles) onto a cleared screen.
    void Frame(Gui_Board& hud, float dt)
    {
        Send(Game_Update { dt });
        screen = TestSupport::MakeFilled(kEffectWidth, kEffectHeight, 0);
        Fw::MemoryImageRender render(*screen);
        Graphics g(&render);
        hud.sceneTime = dt * 100;
        manager.DrawWidgets(g);
    }

    // The sum of the red channel over a square around (x, y) of the frame.
    static int Light(Fw::MemoryImage& frame, int x, int y, int radius)
    {
        const std::uint32_t* bits = frame.GetBits();
        int sum = 0;
        for (int py = std::max(0, y - radius); py < std::min(kEffectHeight, y + radius); ++py) {
            for (int px = std::max(0, x - radius); px < std::min(kEffectWidth, x + radius); ++px) {
                sum += static_cast<int>((bits[py * kEffectWidth + px] >> 16) & 0xFF);
            }
        }
        return sum;
    }
    // What the effect adds there to the HUD drawn without it.
    int Glow(int x, int y, int radius = 30) const
    {
        return Light(*screen, x, y, radius) - Light(*plain, x, y, radius);
    }

    TestSupport::ResourceWorkspace work { "DemoHintEffectTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Fw::WidgetManager manager { nullptr };
    TestSupport::MemoryImagePtr screen;
    TestSupport::MemoryImagePtr plain;
};

TEST_F(DemoHintEffectTest, TheHintGlowsAtTheItemFliesAndBurstsAtTheDrawer)
{
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    ASSERT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
        << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
    PSystemResourceSource* const previous
        = SetPSystemResourceSource(dynamic_cast<PSystemResourceSource*>(resources.get()));
    for (const char* id : { "PS_HINT_TRACK", "PS_HINT_SIMPLE", "PS_HINT_KEY", "PS_HINT_JUMP", "PS_HINT_ISPY",
             "PS_TUPAC_TRACK", "PS_TUPAC_START_PT", "PS_TUPAC_FINISH_PT" }) {
        EXPECT_NE(Hint::FindDefinition(id), nullptr) << id;
    }

    HintApp app(resources.get());
    ProfileManagerHolder profiles("Profiles.xml");
    profiles.Get().CreateProfile("Ann", true);
    LocationInfo info(0);
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    const auto entry = std::find_if(info.Levels.begin(), info.Levels.end(),
        [](const LocationLevelEntry& level) { return level.Path == "study"; });
    ASSERT_NE(entry, info.Levels.end());
    Game_Board board;
    auto* lighthouse = new HintEffectLighthouse; // the board's
    board.mLocationBoard = lighthouse;
    lighthouse->mBoard = &board;
    Level_Board study(lighthouse, info, *entry, nullptr);
    study.Load(nullptr);
    lighthouse->study = &study;
    Gui_Board hud(&board, 0, nullptr, nullptr);
    hud.SetBounds(0, 0, kEffectWidth, kEffectHeight);
    manager.AddChild(&hud);
    Frame(hud, 0.04f);
    plain = screen;

    // The key in the first slot of the belt pack; the drawer of the study.
    boost::intrusive_ptr<TwoHintPoints> drawer(new TwoHintPoints("study.drawer", 420, 560, 180, 60));
    drawer->SetSecondName("yard.key");
    drawer->ResolveSecond({ HintPointPtr(new HintPoint("yard.key", 120, 700, 60, 60, true)) });
    HintPointDeque points { drawer };
    study.ShowHint(points);
    const Hint& hint = *study.GetHint();
    for (int i = 0; i < 13; ++i) {
        Frame(hud, 0.04f);
    }
    EXPECT_EQ(hint.GetState(), Hint::kFlight);
    EXPECT_GT(Glow(120, 700), 0) << "the start glow at the item";

    // Half of the way: the track is between the two.
    for (int i = 0; i < 12; ++i) {
        Frame(hud, 0.04f);
    }
    const Tesk::SGxPSysPtr track = hint.GetTrackEffect();
    ASSERT_TRUE(track);
    EXPECT_GT(track->position.x, 120.0f);
    EXPECT_LT(track->position.x, 420.0f);
    EXPECT_GT(Glow(static_cast<int>(track->position.x), static_cast<int>(track->position.y), 15), 0);

    while (hint.GetState() == Hint::kFlight) {
        Frame(hud, 0.04f);
    }
    for (int i = 0; i < 5; ++i) {
        Frame(hud, 0.04f);
    }
    const int burst = Glow(420, 560, 100);
    EXPECT_GT(burst, 0) << "the burst over the drawer";

    study.GetHint()->Stop();
    Frame(hud, 0.04f);
    EXPECT_LT(Glow(420, 560, 100), burst / 10) << "gone with the hint";
    manager.RemoveChild(&hud);
    SetPSystemResourceSource(previous);
}

} // namespace
