// The demo's yard played at the object level: its hidden-object list shows nine of the ten finds,
// the pointer resting on one shows nothing of it (no glow, no tooltip, no pointer of its own), a
// click on each listed one finds it, the tenth can be found only once the list shows it, and the
// list counts each find once.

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
#include "support/ScopedLog.h"
#include "support/ScreenDrawing.h"
#include "support/WorkingDirectory.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

class Lighthouse : public LocationBoard {
public:
    Level_Board* GetActiveLevel() const override { return active; }

    Level_Board* active = nullptr;
};

struct Find {
    std::string name;
    int x; // the centre of its picture
    int y;
};

// The yard's hidden objects where its level file places their pictures.
std::vector<Find> ListedFinds()
{
    const std::string text = TestSupport::ReadFile(
        QUORVIN_BINARY_DIR "/data/demo-staged/locations/lighthouse/yard/gameobjects.xml");
    const std::regex spy(
        R"re(<GameObject name="([^"]+)" type="SpyObj"[^>]*>\s*<Anima [^>]*pos="(\d+),(\d+))re");
    std::vector<Find> finds;
    for (std::sregex_iterator it(text.begin(), text.end(), spy), end; it != end; ++it)
        finds.push_back({ "yard." + (*it)[1].str(), std::stoi((*it)[2]), std::stoi((*it)[3]) });
    return finds;
}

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
    const auto spy = [&yard](const std::string& name) -> CISpyObj* {
        const auto found = yard->FindGameObject(name);
        return found != yard->GetObjects().end() ? dynamic_cast<CISpyObj*>(found->get()) : nullptr;
    };

    // The one that waits for a free line cannot be found yet.
    const std::vector<Find> finds = ListedFinds();
    ASSERT_EQ(finds.size(), 10u);
    const Find* waiting = nullptr;
    for (const Find& find : finds) {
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
    for (const Find& find : finds) {
        if (&find == waiting) {
            continue;
        }
        CISpyObj* object = spy(find.name);
        screen.MouseMove(find.x, find.y);
        board.mMouseX = static_cast<float>(find.x);
        board.mMouseY = static_cast<float>(find.y);
        Run(list, first ? 6.5f : 1.0f);
        // Hovered long enough for any glow to be full, the find shows nothing of itself: the
        // screen is as it was, it has no glow picture, no tooltip and no pointer of its own.
        EXPECT_EQ(yard->GetSelectionManager().GetHoveredIfEnabled(), object) << find.name;
        if (first) {
            const TestSupport::MemoryImagePtr hovered = TestSupport::DrawScreen(screen);
            int lit = 0;
            for (int y = find.y - 40; y < find.y + 40; ++y)
                for (int x = find.x - 60; x < find.x + 60; ++x)
                    lit = std::max(lit, std::abs(Brightness(*hovered, x, y) - Brightness(*before, x, y)));
            EXPECT_EQ(lit, 0) << find.name << " changed under the pointer";
            first = false;
        }
        EXPECT_FALSE(object->GetGlowNode()) << find.name << " has a hover glow";
        std::string tooltip;
        object->GetTooltip(tooltip, static_cast<float>(find.x), static_cast<float>(find.y));
        EXPECT_EQ(tooltip, "") << find.name << " names itself";
        EXPECT_EQ(object->GetCursor(), -1) << find.name << " asks for a pointer of its own";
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
