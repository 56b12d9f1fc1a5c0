// The demo's yard, built from its staged files on a loading thread while the main thread keeps
// drawing, then shown through a widget manager, drawn by the software renderer and clicked.

#include "game/GAME/Level_Board.h"
#include "game/Profile/ProfileManager.h"

#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/InLevel/Game_Board.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/ScreenDrawing.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The location of the yard: it shows the yard as its active level once it is built.
class Lighthouse : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return active; }

    Level_Board* active = nullptr;
};

// What the main thread draws while the level loads: a picture that it moves every frame.
class LoadingScreen : public Tesk::SGxWidget<Fw::Widget> {
public:
    LoadingScreen()
        : picture(new Tesk::SGxSprite(TestSupport::MakeFilled(64, 16, TestSupport::Opaque(0xF0E0A0))))
    {
    }
    void AcceptScene(Tesk::SGxVisitor& visitor) override { picture->Accept(visitor); }

    boost::intrusive_ptr<Tesk::SGxSprite> picture;
};

class LevelYardTest : public ::testing::Test {
protected:
    LevelYardTest()
    {
        work.files.SetExternalSearch(true);
        profiles.Get().CreateProfile("Ann", true);
    }

    // Pointer onto (x, y) for two update steps (the hover follows the step before), then a left
    // press and release there.
    void Click(Fw::WidgetManager& screen, int x, int y)
    {
        screen.MouseMove(x, y);
        board.mMouseX = static_cast<float>(x);
        board.mMouseY = static_cast<float>(y);
        Send(Game_Update { 0.02f });
        Send(Game_Update { 0.02f });
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
    }

    TestSupport::ResourceWorkspace work { "LevelYardTest" };
    // The player whose level records the level writes.
    ProfileManagerHolder profiles { "Profiles.xml" };
    Lighthouse location;
    Game_Board board;
    Level_Cursor cursor { "lighthouse" };
};

TEST_F(LevelYardTest, BuiltOnALoadingThreadDrawnAndClicked)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    LocationInfo info(0);
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    ASSERT_FALSE(info.Levels.empty());
    location.mBoard = &board;
    board.mCursor = &cursor;

    Fw::WidgetManager screen(nullptr);
    screen.SetMouseMapping({ 0, 0, kWidth, kHeight }, { 0, 0, kWidth, kHeight });
    LoadingScreen loading;
    loading.SetBounds(0, 0, kWidth, kHeight);
    screen.AddChild(&loading);

    LoadProgress progress;
    std::atomic<bool> stop { false };
    std::atomic<bool> built { false };
    progress.Bind(stop, 0, 0);
    std::unique_ptr<Level_Board> yard;
    std::thread loader([&] {
        yard = std::make_unique<Level_Board>(&location, info, info.Levels[0], &progress);
        yard->Load(&progress);
        // Every hidden object is on the hidden-object list, as once its location has started.
        for (const GameObjectPtr& object : yard->GetObjects()) {
            if (auto* spy = dynamic_cast<CISpyObj*>(object.get())) {
                spy->mInList = true;
            }
        }
        built = true;
    });
    int frames = 0;
    while (!built || frames < 2) {
        loading.picture->position.x = static_cast<float>(frames % 900 + 40);
        TestSupport::DrawScreen(screen);
        ++frames;
        EXPECT_LE(progress.done.load(), progress.total.load() + 1);
    }
    loader.join();
    progress.Unbind();
    EXPECT_EQ(progress.done.load(), progress.total.load());
    // Fourteen animas: the backdrop, the layer in front, the ten finds, the key and the gulls.
    EXPECT_EQ(progress.total.load(), 5 + 2 + 14);

    screen.RemoveChild(&loading);
    location.active = yard.get();
    screen.AddChild(yard.get());
    TestSupport::ExpectMatchesGolden(
        *TestSupport::HalfSize(*TestSupport::DrawScreen(screen)), "yard_level_golden.png");

    // A click on the rope's pixels finds the rope (done, it leaves the level); one beside it is a
    // misclick of the yard.
    Click(screen, 960, 470);
    const auto rope = yard->FindGameObject("yard.rope");
    EXPECT_TRUE(rope == yard->GetObjects().end() || (*rope)->IsDone());
    EXPECT_EQ(yard->mMisclick.GetClickCount(), 0);
    Click(screen, 600, 460); // opens the misclick window
    Click(screen, 600, 460); // counted
    EXPECT_EQ(yard->GetSelectionManager().GetHoveredIfEnabled(), nullptr);
    EXPECT_EQ(yard->mMisclick.GetClickCount(), 1);
    Click(screen, 300, 478); // the oar is found: a hit starts the count again
    const auto oar = yard->FindGameObject("yard.oar");
    EXPECT_TRUE(oar == yard->GetObjects().end() || (*oar)->IsDone());
    EXPECT_EQ(yard->mMisclick.GetClickCount(), 0);

    // Every picture the yard names was there: nothing was reported.
    Debug::FlushLog();
    const std::string log = work.log.Content();
    EXPECT_EQ(log.find("can't load"), std::string::npos) << log;
    screen.RemoveChild(yard.get());
}

} // namespace
