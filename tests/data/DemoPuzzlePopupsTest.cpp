// The study's clock and workbench open their puzzle popups in puzzle mode: the click on the study's
// clock, or the lens laid on its bench, shows the popup's skip button, and that button, once it has
// filled, solves the puzzle: the lens pieces fly together, the clock's dial tiles fly home. The dial
// is also solved tile by tile with the player's clicks; either way the clock gives the gear.

#include "LighthouseFixture.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GameObjects/JigsawPuzzle_Obj.h"
#include "game/InLevel/ButtonWorld.h"
#include "game/InLevel/CFillingButton.h"
#include "game/Puzzles/CPuzzleLogic.h"
#include "support/GameEventLog.h"
#include "support/GameResourceManager.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace {

class DemoPuzzlePopupsTest : public LighthouseTest {
protected:
    DemoPuzzlePopupsTest()
        : LighthouseTest("DemoPuzzlePopupsTest")
    {
        // The game's pictures, so that the buttons have their shapes to be clicked on.
        EXPECT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        LighthouseApp::SetResources(app, resources.get());
        EXPECT_TRUE(lighthouse.Load("./locations/", "lighthouse"));
        for (const char* path : { "study", "clock", "workbench" }) {
            const auto entry = std::find_if(lighthouse.Levels.begin(), lighthouse.Levels.end(),
                [path](const LocationLevelEntry& level) { return level.Path == path; });
            levels.push_back(std::make_unique<Level_Board>(nullptr, lighthouse, *entry, nullptr));
            levels.back()->Load(nullptr);
            levels.back()->PreStartCheckLinks(
                GetCurrentProfileForWrite().Progress.GetLevelRecord("lighthouse", path));
            levels.back()->GetSelectionManager().SetEnabled(true);
        }
    }

    ~DemoPuzzlePopupsTest() override
    {
        levels.clear();
        LighthouseApp::SetResources(app, nullptr);
    }

    Level_Board& Study() { return *levels[0]; }
    Level_Board& Clock() { return *levels[1]; }
    Level_Board& Workbench() { return *levels[2]; }

    // A player's click on the study at (x, y).
    void ClickStudy(float x, float y)
    {
        GameObj_SelectionManager& manager = Study().GetSelectionManager();
        manager.MouseMove(x, y);
        manager.UpdateHover();
        manager.MouseUp(x, y, 0);
    }
    // The popup's skip button, shown: it fills with time, then takes the player's click on its
    // middle through the window's widgets.
    void PressSkip(Level_Board& popup)
    {
        CFillingButton* skip = popup.GetSkipButton();
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(popup.IsParentOf(skip));
        for (int tick = 0; tick < 100000 && !skip->IsFull(); ++tick)
            skip->Advance(1.0f);
        ASSERT_TRUE(skip->IsFull());
        Fw::WidgetManager& widgets = *app.GetWidgetManager();
        widgets.AddChild(&popup);
        const Fw::TPoint<int> at = skip->GetScreenPos();
        const int x = at.mX + skip->GetRect().mWidth / 2;
        const int y = at.mY + skip->GetRect().mHeight / 2;
        widgets.MouseMove(x, y);
        widgets.MouseDown(x, y, 1);
        widgets.MouseUp(x, y, 1);
        widgets.RemoveChild(&popup);
    }
    void UpdateObjects(Level_Board& level, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            for (const GameObjectPtr& object : level.GetObjects())
                object->Update(0.02f);
        }
    }
    JigsawPuzzle_Obj& Piece(const std::string& name)
    {
        return dynamic_cast<JigsawPuzzle_Obj&>(
            *Workbench().GetSelectionManager().FindByName("workbench." + name));
    }

    bool Heard(const std::string& start) const
    {
        return std::any_of(events.begin(), events.end(),
            [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    LocationInfo lighthouse { 0 };
    std::vector<std::unique_ptr<Level_Board>> levels;
    TestSupport::Log events;
    TestSupport::HearAll<GameEvent_setDone, GameEvent_ChangeState, GameEvent_BeltPack> hear { events };
};

TEST_F(DemoPuzzlePopupsTest, TheBenchShowsTheSkipButtonThatPutsTheLensTogether)
{
    EXPECT_FALSE(Workbench().IsParentOf(Workbench().GetSkipButton()));
    ClickStudy(160, 600);
    EXPECT_FALSE(Workbench().IsParentOf(Workbench().GetSkipButton())) << "opened without the lens";
    (*Study().FindGameObject("study.bench"))->BecomeDone(); // the lens laid on it
    PressSkip(Workbench());
    UpdateObjects(Workbench(), 300);
    const Selectable::Position first = Piece("lens_1").GetPos();
    const struct {
        const char* name;
        float x;
        float y;
    } places[] = { { "lens_2", 120, 0 }, { "lens_3", 0, 116 }, { "lens_4", 120, 116 } };
    for (const auto& place : places) {
        EXPECT_FALSE(Piece(place.name).IsFlying()) << place.name;
        EXPECT_FLOAT_EQ(Piece(place.name).GetPos().x, first.x + place.x) << place.name;
        EXPECT_FLOAT_EQ(Piece(place.name).GetPos().y, first.y + place.y) << place.name;
    }
    EXPECT_TRUE(Heard("ChangeState study.bench_lens"));
    // Every piece lies inside the popup's frame, where the player sees it.
    for (const char* name : { "lens_1", "lens_2", "lens_3", "lens_4" }) {
        const Fw::TRect<int> rect = Piece(name).GetRect();
        EXPECT_GE(rect.mX, 0) << name;
        EXPECT_GE(rect.mY, 0) << name;
        EXPECT_LE(rect.mX + rect.mWidth, Workbench().GetSettings().w) << name;
        EXPECT_LE(rect.mY + rect.mHeight, Workbench().GetSettings().h) << name;
    }
}

// The popups' skip buttons show their charge: half filled, the lit plank covers the left half of
// the dark one.
TEST_F(DemoPuzzlePopupsTest, TheSkipButtonsShowTheirChargeFilling)
{
    for (Level_Board* popup : { &Clock(), &Workbench() }) {
        SCOPED_TRACE(popup->GetName());
        CFillingButton& skip = *popup->GetSkipButton();
        const auto drawn = [&skip] {
            TestSupport::RecordingRender render;
            Graphics g(&render);
            skip.DrawButton(g);
            return InLevelTest::DrawnImages(render);
        };
        EXPECT_EQ(drawn().size(), 1u) << "empty, the dark plank alone";
        skip.SetFill(skip.GetFillTime() / 2);
        const std::vector<InLevelTest::DrawnImage> half = drawn();
        ASSERT_EQ(half.size(), 2u) << "no charge shown";
        EXPECT_NE(half[1].image, half[0].image);
        EXPECT_EQ(half[1].source.mX, 0);
        EXPECT_EQ(half[1].source.mWidth, half[1].image->GetWidth() / 2);
    }
}

// Every dial tile stands on its solved place, and the clock has given the gear.
void ExpectDialSet(const CPuzzleLogic& puzzle, const std::vector<std::string>& events)
{
    for (const PuzzleCell& cell : puzzle.GetCells()) {
        EXPECT_EQ(cell.Current(), cell.right) << cell.name;
        ASSERT_NE(cell.object, nullptr) << cell.name;
        EXPECT_FLOAT_EQ(cell.object->GetPos().x, 190.0f + 130.0f * static_cast<float>(cell.right.y))
            << cell.name;
        EXPECT_FLOAT_EQ(cell.object->GetPos().y, 130.0f + 130.0f * static_cast<float>(cell.right.x))
            << cell.name;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "BeltPack gear"), 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "ChangeState study.clock from clock"), events.end());
}

TEST_F(DemoPuzzlePopupsTest, TheClockShowsTheSkipButtonThatSetsTheDial)
{
    EXPECT_FALSE(Clock().IsParentOf(Clock().GetSkipButton()));
    ClickStudy(640, 200);
    EXPECT_FALSE(Workbench().IsParentOf(Workbench().GetSkipButton())); // only the clock's
    ASSERT_NE(Clock().mPuzzle, nullptr);
    PressSkip(Clock());
    for (int frame = 0; frame < 300; ++frame) {
        Clock().Update(0.02f); // the tiles fly home; the next frame completes the skip
    }
    ExpectDialSet(*Clock().mPuzzle, events);
}

TEST_F(DemoPuzzlePopupsTest, TheClocksDialIsSolvedByClicks)
{
    ClickStudy(640, 200);
    const CPuzzleLogic& puzzle = *Clock().mPuzzle;
    ASSERT_EQ(puzzle.GetCells().size(), 9u);
    GameObj_SelectionManager& manager = Clock().GetSelectionManager();
    // The player's click on the screen over a grid position: the popup's rectangle is placed on
    // the screen, the tiles within it.
    const BoardSettings& popup = Clock().GetSettings();
    const auto click = [&](const SCellPos& pos) {
        const float x = static_cast<float>(popup.x) + 190.0f + 130.0f * static_cast<float>(pos.y);
        const float y = static_cast<float>(popup.y) + 130.0f + 130.0f * static_cast<float>(pos.x);
        manager.MouseMove(x, y);
        manager.UpdateHover();
        EXPECT_TRUE(manager.MouseUp(x, y, 0)) << pos.x << "," << pos.y;
    };
    Clock().Update(0.02f);
    int swaps = 0;
    for (const PuzzleCell& wanted : puzzle.GetCells()) {
        if (wanted.Current() == wanted.right) {
            continue;
        }
        // The tile that belongs here is picked up where it lies, then dropped on the tile in its place.
        click(wanted.Current());
        click(wanted.right);
        ++swaps;
        for (int frame = 0; frame < 100 && !puzzle.GetSelection().empty(); ++frame) {
            Clock().Update(0.02f);
        }
        EXPECT_TRUE(puzzle.GetSelection().empty()) << wanted.name;
        EXPECT_EQ(wanted.Current(), wanted.right) << wanted.name;
    }
    EXPECT_EQ(swaps, 5);
    Clock().Update(0.02f); // the solved grid is reported
    Clock().Update(0.02f);
    ExpectDialSet(puzzle, events);
    EXPECT_TRUE(Clock().mSkipped);
}

} // namespace
