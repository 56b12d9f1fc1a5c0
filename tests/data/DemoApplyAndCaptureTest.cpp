// The cellar's net played with the pointer, in the lighthouse as the in-level screen builds and
// starts it with its HUD, the clicks sent to the screen: the net is taken into the hand and dropped
// on the floating key, lifts it out and goes back to
// its hook.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/Capture_Obj.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameEventLog.h"
#include "support/GameResourceManager.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Threads.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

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

// The application with the game's resources, as its start-up gives them.
class InLevelApp : public GameApp {
public:
    explicit InLevelApp(Fw::ResourceManager* resources) { SetResourceManager(resources); }
    ~InLevelApp() override { SetResourceManager(nullptr); }
};

class DemoApplyAndCaptureTest : public ::testing::Test {
protected:
    DemoApplyAndCaptureTest()
    {
        SetAppTitle("Lighthouse");
        work.files.SetExternalSearch(true);
        SetAppProps(&props);
        EXPECT_EQ(props.LoadAll("./localized/en/"), Velk::AppProps::BaseFile::Read);
        EXPECT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        app = std::make_unique<InLevelApp>(resources.get());
        app->ReloadGameStructure();
        profiles.Get().CreateProfile("Anna", true);
        // The in-level screen builds the lighthouse with its cursor, HUD and belt pack, starts it
        // from the profile and is shown on the application's screen.
        board = std::make_unique<Game_Board>();
        LoadProgress progress;
        std::atomic<bool> stop { false };
        progress.Bind(stop, 0, 0);
        EXPECT_TRUE(board->Init("lighthouse", progress));
        progress.Unbind();
        board->SetBounds(0, 0, 1024, 768);
        Screen().AddChild(board.get());
        Run(2.0f); // past the screen's start veil
    }
    ~DemoApplyAndCaptureTest() override
    {
        for (const Plat::FakeMessageBox::Box& box : boxes.Boxes()) {
            ADD_FAILURE() << "a message box stopped the player: " << box.text;
        }
        Screen().RemoveChild(board.get());
        board.reset();
        app.reset();
        SetAppProps(nullptr);
        SetAppTitle("");
    }

    Fw::WidgetManager& Screen() { return *app->GetWidgetManager(); }
    LocationBoard& Location() { return *board->mLocationBoard; }
    // Steps of the game until the location's transition has ended; the active level's name.
    std::string Arrive()
    {
        for (int step = 0; step < 500 && Location().GetTransition().IsRunning(); ++step) {
            Run(0.02f);
        }
        Run(0.1f);
        return Location().GetActiveLevelName();
    }
    // The study, where the lighthouse's doors meet: reached with the jump its door in the yard
    // sends once the yard's finds are found (the yard is played in its own tests).
    void EnterTheStudy()
    {
        Send(GameEvent_JumpLevel("study", false, 0, -1.0f, 0.0f));
        ASSERT_EQ(Arrive(), "study");
    }
    Level_Board& Level(const std::string& name)
    {
        for (Level_Board* level : Location().GetLevels()) {
            if (level->GetName() == name) {
                return *level;
            }
        }
        throw std::runtime_error("no level " + name);
    }
    template <class T> T& Get(const std::string& name)
    {
        for (Level_Board* level : Location().GetLevels()) {
            const auto found = level->FindGameObject(name);
            if (found != level->GetObjects().end()) {
                return dynamic_cast<T&>(**found);
            }
        }
        throw std::runtime_error("no object " + name);
    }
    // The pointer moved onto (x, y) for a step of the game, then a left press and release there.
    void Click(int x, int y)
    {
        Screen().MouseMove(x, y);
        Run(0.02f);
        Screen().MouseDown(x, y, Fw::ClickLeft);
        Screen().MouseUp(x, y, Fw::ClickLeft);
    }
    // Steps of the game: the active level and its objects update, then the screen's widgets.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.02f) {
            Send(Game_Update { 0.02f });
            Screen().AdvanceWidgets(2);
        }
    }
    std::string Carried() { return Hand().GetSelected() != nullptr ? Hand().GetSelected()->GetName() : ""; }
    Selected_Obj& Hand() { return board->mCursor->GetSelectedObj(); }
    long Heard(const std::string& line) const { return std::count(events.begin(), events.end(), line); }

    TestSupport::ResourceWorkspace work { "DemoApplyAndCaptureTest" };
    Plat::FakeMessageBox boxes;
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    Velk::AppProps props;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    std::unique_ptr<InLevelApp> app;
    ProfileManagerHolder profiles { "Profiles.xml" };
    std::unique_ptr<Game_Board> board;
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_ChangeState, GameEvent_setDone, GameEvent_Decapture, GameEvent_TaskList>
        hear { events };
};

TEST_F(DemoApplyAndCaptureTest, TheNetCatchesTheFloatingKeyAndGoesBackToItsHook)
{
    EnterTheStudy();
    Click(820, 668); // the trapdoor
    ASSERT_EQ(Arrive(), "cellar");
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

    Click(160, 560);
    EXPECT_EQ(Carried(), "cellar.net");
    Click(620, 460);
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
    Click(160, 560);
    EXPECT_EQ(Carried(), "cellar.net") << "back on its hook";
}

} // namespace
