// The cellar's net played with the pointer, on its level built from the staged demo as the location
// builds it: the net is taken into the hand and dropped on the floating key, lifts it out and goes
// back to its hook.

#include "game/AppTitles.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameApp.h"
#include "game/GameObjects/Capture_Obj.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class Lighthouse : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return active; }

    Level_Board* active = nullptr;
};

// The alpha of a carried or capture picture's colour.
int Alpha(const Tesk::SGxSpritePtr& sprite)
{
    for (const Tesk::SGxSpriteParamPtr& param : sprite->GetParams()) {
        if (const auto* colour = dynamic_cast<const Tesk::SGxSpriteColor*>(param.get())) {
            return colour->color.a;
        }
    }
    return -1;
}

class DemoApplyAndCaptureTest : public ::testing::Test {
protected:
    DemoApplyAndCaptureTest()
    {
        SetAppTitle("Lighthouse");
        work.files.SetExternalSearch(true);
        profiles.Get().CreateProfile("Anna", true);
        location.mBoard = &board;
        board.mCursor = &cursor;
        EXPECT_TRUE(info.Load("./locations/", "lighthouse"));
    }
    ~DemoApplyAndCaptureTest() override { SetAppTitle(""); }

    // The level built (the ones built before stay), its objects loaded, in its scene, in their first state,
    // visibility read; its pointer controller on and attached to the location's hand.
    Level_Board& Start(const std::string& path)
    {
        const auto entry = std::find_if(info.Levels.begin(), info.Levels.end(),
            [&path](const LocationLevelEntry& level) { return level.Path == path; });
        EXPECT_NE(entry, info.Levels.end());
        LoadProgress progress;
        std::atomic<bool> stop { false };
        progress.Bind(stop, 0, 0);
        level = levels.emplace_back(std::make_unique<Level_Board>(&location, info, *entry, &progress)).get();
        level->Load(&progress);
        progress.Unbind();
        const Tesk::SGxVecGroupPtr scene(level->GetSceneGroup());
        for (const GameObjectPtr& object : level->GetObjects()) {
            object->Load(level);
            object->AttachToGroup(scene);
            object->ReadVisibility();
            object->PreStart();
        }
        location.active = level;
        level->GetSelectionManager().SetEnabled(true);
        return *level;
    }
    template <class T> T& Get(const std::string& name)
    {
        return dynamic_cast<T&>(**level->FindGameObject(name));
    }
    // The pointer moved onto (x, y), a step of the level, a press and a release.
    bool Click(float x, float y, int button = 0)
    {
        GameObj_SelectionManager& manager = level->GetSelectionManager();
        manager.MouseMove(x, y);
        manager.UpdateHover();
        manager.MouseDown();
        return manager.MouseUp(x, y, button);
    }
    // Steps of the game: the active level and its objects update.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.02f) {
            Send(Game_Update { 0.02f });
        }
    }
    std::string Carried() { return Hand().GetSelected() != nullptr ? Hand().GetSelected()->GetName() : ""; }
    Selected_Obj& Hand() { return cursor.GetSelectedObj(); }
    long Heard(const std::string& line) const { return std::count(events.begin(), events.end(), line); }

    TestSupport::ResourceWorkspace work { "DemoApplyAndCaptureTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder profiles { "Profiles.xml" };
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    LocationInfo info { 0 };
    Lighthouse location;
    Game_Board board;
    Level_Cursor cursor { "lighthouse" };
    std::vector<std::unique_ptr<Level_Board>> levels;
    Level_Board* level = nullptr; // the one played
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_ChangeState, GameEvent_setDone, GameEvent_Decapture, GameEvent_TaskList>
        hear { events };
};

TEST_F(DemoApplyAndCaptureTest, TheNetCatchesTheFloatingKeyAndGoesBackToItsHook)
{
    Start("cellar");
    auto& net = Get<Capture_Obj>("cellar.net");
    auto& key = Get<GameObjectPro>("cellar.floating_key");
    ASSERT_NE(net.GetNode(), nullptr);
    EXPECT_NE(net.mCarriedPicture.node->image, nullptr) << "net_m";
    ASSERT_NE(net.mCaptureSprite, nullptr);
    EXPECT_NE(net.mCaptureSprite->image, net.mCarriedPicture.node->image) << "net_c";

    // The key out of reach takes no plain click.
    Click(620, 460);
    EXPECT_FALSE(key.IsDone());
    EXPECT_EQ(Carried(), "");

    EXPECT_TRUE(Click(160, 560));
    EXPECT_EQ(Carried(), "cellar.net");
    EXPECT_TRUE(Click(620, 460));
    EXPECT_EQ(Carried(), "") << "dropped on the key";
    EXPECT_TRUE(key.IsDone());
    EXPECT_TRUE(key.mCaptured);
    Run(0.5f);
    // The net, drawn with the key in it, hangs over the key.
    EXPECT_EQ(Alpha(net.mCaptureSprite), 255);
    EXPECT_FLOAT_EQ(net.mCaptureSprite->position.x, key.GetPos().x);
    EXPECT_TRUE(net.HitTest(620, 460));
    EXPECT_EQ(Heard("Decapture cellar.net from "), 1);

    Run(0.6f);
    EXPECT_FALSE(key.mCaptured) << "a second after the catch";
    Run(0.5f);
    EXPECT_EQ(Alpha(net.mCaptureSprite), 0);
    EXPECT_TRUE(Click(160, 560)) << "back on its hook";
    EXPECT_EQ(Carried(), "cellar.net");
}

} // namespace
