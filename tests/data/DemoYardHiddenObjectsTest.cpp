// The demo's yard played at the object level: its hidden-object list shows nine of the ten finds,
// the pointer glows over them, a click on each listed one finds it, the tenth can be found only
// once the list shows it, and the list counts each find once.

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/InLevel/CISpyObjList.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/ScreenDrawing.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Lighthouse : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return active; }

    Level_Board* active = nullptr;
};

struct Find {
    const char* name;
    int x; // the centre of its picture
    int y;
};

const Find kFinds[] = { { "yard.shell", 236, 452 }, { "yard.rope", 936, 490 }, { "yard.oar", 678, 296 },
    { "yard.feather", 116, 328 }, { "yard.bottle", 852, 392 }, { "yard.anchor", 738, 574 },
    { "yard.crab", 370, 542 }, { "yard.lantern", 410, 356 }, { "yard.bucket", 724, 438 },
    { "yard.starfish", 164, 596 } };

class DemoYardHiddenObjectsTest : public ::testing::Test {
protected:
    DemoYardHiddenObjectsTest()
    {
        SetAppTitle("Yard");
        work.files.SetExternalSearch(true);
        profiles.Get().CreateProfile("Anna", true);
    }
    ~DemoYardHiddenObjectsTest() override { SetAppTitle(""); }

    // Pointer onto (x, y) for a few steps of the level and the list, then a left press and release.
    void Click(Fw::WidgetManager& screen, CISpyObjList& list, int x, int y)
    {
        screen.MouseMove(x, y);
        board.mMouseX = static_cast<float>(x);
        board.mMouseY = static_cast<float>(y);
        Run(list, 0.1f);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
    }
    // The sum of the colour channels of a pixel.
    static int Brightness(Fw::MemoryImage& picture, int x, int y)
    {
        const std::uint32_t pixel = picture.GetBits()[y * picture.GetWidth() + x];
        return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
    }
    static void Run(CISpyObjList& list, float seconds)
    {
        for (float t = 0; t < seconds; t += 0.02f) {
            Send(Game_Update { 0.02f });
            list.Update(0.02f);
        }
    }

    TestSupport::ResourceWorkspace work { "DemoYardHiddenObjectsTest" };
    Plat::FakeMessageBox boxes;
    GameApp app;
    ProfileManagerHolder profiles { "Profiles.xml" };
    Lighthouse location;
    Game_Board board;
    Level_Cursor cursor { "lighthouse" };
};

TEST_F(DemoYardHiddenObjectsTest, EveryHiddenObjectIsFoundByAClickOnceTheListShowsIt)
{
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    LocationInfo info(0);
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    location.mBoard = &board;
    board.mCursor = &cursor;
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, 0);
    auto yard = std::make_unique<Level_Board>(&location, info, info.Levels[0], &progress);
    yard->Load(&progress);
    progress.Unbind();
    // Started as the location starts it: loaded, its root in the level's scene, state 0,
    // visibility read.
    const Tesk::SGxVecGroupPtr scene(yard->GetSceneGroup());
    for (const GameObjectPtr& object : yard->GetObjects()) {
        object->Load(yard.get());
        object->AttachToGroup(scene);
        object->ReadVisibility();
        object->PreStart();
    }
    CISpyObjList list;
    ASSERT_TRUE(list.Load(yard.get(), yard->GetSettings().directory));
    list.Build();
    ASSERT_EQ(list.totalCount, 10);

    Fw::WidgetManager screen(nullptr);
    screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    location.active = yard.get();
    screen.AddChild(yard.get());
    const auto spy = [&yard](const char* name) -> CISpyObj* {
        const auto found = yard->FindGameObject(name);
        return found != yard->GetObjects().end() ? dynamic_cast<CISpyObj*>(found->get()) : nullptr;
    };

    // The one that waits for a free line cannot be found yet.
    const Find* waiting = nullptr;
    for (const Find& find : kFinds) {
        ASSERT_NE(spy(find.name), nullptr) << find.name;
        if (!spy(find.name)->mInList) {
            EXPECT_EQ(waiting, nullptr) << "one find waits";
            waiting = &find;
        }
    }
    ASSERT_NE(waiting, nullptr);
    CISpyObj* late = spy(waiting->name);
    Click(screen, list, waiting->x, waiting->y);
    EXPECT_FALSE(late->IsDone());

    const TestSupport::MemoryImagePtr before = TestSupport::DrawScreen(screen);
    bool first = true;
    for (const Find& find : kFinds) {
        if (&find == waiting) {
            continue;
        }
        CISpyObj* object = spy(find.name);
        screen.MouseMove(find.x, find.y);
        board.mMouseX = static_cast<float>(find.x);
        board.mMouseY = static_cast<float>(find.y);
        Run(list, first ? 6.5f : 1.0f);
        if (first) {
            // The full halo lights the rim of the find's outline, somewhere right of its centre.
            const TestSupport::MemoryImagePtr glowing = TestSupport::DrawScreen(screen);
            int lit = 0;
            for (int x = find.x + 10; x < find.x + 50; ++x)
                lit = std::max(lit, Brightness(*glowing, x, find.y) - Brightness(*before, x, find.y));
            EXPECT_GT(lit, 60) << find.name;
            EXPECT_EQ(Brightness(*glowing, find.x + 100, find.y), Brightness(*before, find.x + 100, find.y));
            first = false;
        }
        EXPECT_TRUE(object->IsGlowing()) << find.name;
        EXPECT_GT(object->GetGlowAlpha(), 0.0f) << find.name;
        ASSERT_TRUE(object->GetGlowNode()) << find.name << ": its halo picture";
        EXPECT_EQ(object->GetGlowNode()->color.a, static_cast<int>(object->GetGlowAlpha())) << find.name;
        screen.MouseDown(find.x, find.y, Fw::ClickLeft);
        screen.MouseUp(find.x, find.y, Fw::ClickLeft);
        EXPECT_TRUE(object->IsDone()) << find.name;
    }
    // Its line comes up once a found line has faded; then it is found like the others.
    Run(list, 4.0f);
    EXPECT_TRUE(late->mInList);
    Click(screen, list, waiting->x, waiting->y);
    EXPECT_TRUE(late->IsDone());
    // Found again (a developer kill of a done object): announced again, counted once.
    late->BecomeDone();
    EXPECT_EQ(list.foundCount, 10);
    screen.RemoveChild(yard.get());
}

} // namespace
