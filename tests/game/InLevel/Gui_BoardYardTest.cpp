// The demo's HUD, built from the demo's properties and resources, over the demo's yard.

#include "ButtonWorld.h"
#include "game/AppTitles.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/TaskList.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameSettings.h"
#include "support/GameResourceManager.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// The lighthouse showing the yard.
struct Lighthouse : LocationBoard {
    Level_Board* GetActiveLevel() const override { return yard; }
    Level_Board* GetCurrentLevel() const override { return yard; }

    Level_Board* yard = nullptr;
};

TEST(Gui_BoardYardTest, TheDemosHudShowsOverTheYard)
{
    SetAppTitle("InLevel");
    TestSupport::ResourceWorkspace work { "Gui_BoardYardTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    ASSERT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
        << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
    InLevelTest::ButtonTestApp app(resources.get());
    Velk::AppProps props;
    props.LoadAll("./localized/en/");
    SetAppProps(&props);
    ProfileManagerHolder holder("Profiles.xml");
    holder.Get().CreateProfile("Anna", true);
    GetCurrentProfileForWrite().Progress.HintPercent = 40;
    GameSettings settings;
    ASSERT_TRUE(settings.Load("./locations/Settings.xml"));
    GameSettings::SetCurrent(settings);

    LocationInfo info(0);
    ASSERT_TRUE(info.Load("./locations/", "lighthouse"));
    Game_Board board;
    auto* lighthouse = new Lighthouse;
    board.mLocationBoard = lighthouse;
    lighthouse->mBoard = &board;
    Level_Board yard(lighthouse, info, info.Levels[0], nullptr);
    yard.Load(nullptr);
    lighthouse->yard = &yard;
    ASSERT_NE(board.mTaskList, nullptr);
    TaskList& tasks = *board.mTaskList;
    tasks.doneCount = 1;
    tasks.taskCount = 4;

    Fw::WidgetManager screen(nullptr);
    screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    screen.AddChild(&yard);
    TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(1024, 768, 0);
    const auto Draw = [&] {
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        screen.DrawWidgets(g);
    };
    // Built on a loading thread, as the board builds it, while the main thread keeps drawing.
    std::unique_ptr<Gui_Board> built;
    std::atomic<bool> done { false };
    std::thread loader([&] {
        built = std::make_unique<Gui_Board>(&board, 0, nullptr, nullptr);
        done = true;
    });
    while (!done)
        Draw();
    loader.join();
    Gui_Board& hud = *built;
    hud.SetBounds(0, 0, 1024, 768);
    ASSERT_NE(hud.GetMenuButton(), nullptr);
    ASSERT_NE(hud.GetHintButton(), nullptr);
    EXPECT_GT(hud.GetHintButton()->GetFillTime(), 0.0f);
    EXPECT_EQ(hud.CurrentProgressText(), "Tasks done: 1 of 4");

    screen.AddChild(&hud);
    Draw();
    EXPECT_FALSE(hud.GetLevelName().empty());
    TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*target), "hud_yard_golden.png");

    screen.RemoveChild(&hud);
    screen.RemoveChild(&yard);
    built.reset();
    GameSettings::SetCurrent(GameSettings());
    SetAppProps(nullptr);
    SetAppTitle("");
}

} // namespace
