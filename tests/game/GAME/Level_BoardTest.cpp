#include "game/GAME/Level_Board.h"
#include "game/Profile/ProfileManager.h"

#include "game/App/AppTitles.h"
#include "game/App/GameApp.h"
#include "game/App/GameCursors.h"
#include "game/App/MemoryImageFactories.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/DevelopObjectControl.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Profile/LevelRecord.h"
#include "game/Settings/GameSettings.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/FakeSoundManager.h"
#include "support/GameResourceManager.h"
#include "support/RateDefinitions.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Threads.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Level_BoardTest {

namespace {

// A location that records the jumps asked of it and whose mouse hook takes clicks on demand.
class BoardLocation : public LocationBoard {
public:
    bool MouseHook(int, int, int, int, int) override { return hookTakes; }
    void JumpToLevel(GameEvent_JumpLevel jump) override
    {
        jumps.push_back(jump.level_name + (jump.open ? ":open" : ":close"));
    }
    Level_Board* GetActiveLevel() const override { return active; }

    bool hookTakes = false;
    Level_Board* active = nullptr;
    std::vector<std::string> jumps;
};

// The application, whose resource manager a test sets.
class LevelTestApp : public GameApp {
public:
    using GameApp::SetResourceManager;
};

// Everything the level sends that these tests look at, in order.
class Journal : public Tesk::Subscriber<GameEvent_Dialog>, public Tesk::Subscriber<GameEvent_InActiveLevel> {
public:
    Journal() { Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0); }
    ~Journal() override
    {
        Tesk::Subscriber<GameEvent_Dialog>::UnsubscribeAll();
        Tesk::Subscriber<GameEvent_InActiveLevel>::UnsubscribeAll();
    }
    void OnEvent(GameEvent_Dialog& event) override
    {
        lines.push_back("dialog " + event.path.substr(event.path.find_last_of("/\\") + 1));
    }
    void OnEvent(GameEvent_InActiveLevel& event) override
    {
        lines.push_back(event.active ? "active" : "inactive");
    }

    std::vector<std::string> lines;
};

// Two levels of a location "bay": "pier", a hidden-object level with a shell (a collision ellipse
// around (300, 400)) and a net, and "chest", a popup over (200, 150)..(600, 450) whose lid lies
// at its centre (a popup's shapes are relative to its corner).
class Level_BoardTest : public ::testing::Test {
protected:
    Level_BoardTest()
    {
        SetAppTitle("Level");
        files.SetExternalSearch(true);
        profiles.Get().CreateProfile("Ann", true);
        log.Dir().Write("bay/pier/gameobjects.xml", R"(<GameObjects>
  <GameObject name="shell" type="SpyObj" cursor_id="QUEST">
    <Collision><CollisionEllipse center="300,400" axes="60,40"/></Collision>
    <State name="hidden"/>
  </GameObject>
  <GameObject name="net" type="ClickObj" cursor_id="CONTAINER">
    <Collision><CollisionRect rect="700,400,100,100"/></Collision>
    <State name="hanging"/>
  </GameObject>
</GameObjects>
<Enter><Dialog path="enter.xml"/></Enter>
<Leave><Dialog path="leave.xml"/></Leave>
<SkipPoint><Dialog path="skipped.xml"/></SkipPoint>)");
        log.Dir().Write("bay/chest/gameobjects.xml",
            R"(<GameObjects rect="400,300,400,300" skip_puzzle_fill_up_time="0,50">
  <GameObject name="lid" type="ClickObj">
    <Collision><CollisionRect rect="200,150,100,60"/></Collision>
    <State name="shut"/>
  </GameObject>
</GameObjects>
<Enter><Dialog path="chest_enter.xml"/></Enter>)");
        info.Name = "bay";
        info.Directory = log.Dir().Str() + "/bay/";
        location.mBoard = &board;
        location.mNumber = 2;
        board.mCursor = &cursor;
        GameSettings settings;
        settings.SkipPuzzleFillUpTime = { 30, 60 };
        settings.SkipPuzzleTimeStep = { 5, 10 };
        GameSettings::SetCurrent(settings);
    }
    ~Level_BoardTest() override
    {
        GameSettings::SetCurrent(GameSettings());
        SetAppTitle("");
    }

    std::unique_ptr<Level_Board> Build(const LocationLevelEntry& entry)
    {
        auto level = std::make_unique<Level_Board>(&location, info, entry, nullptr);
        level->Load(nullptr);
        // Every hidden object is on the hidden-object list, as once its location has started.
        for (const GameObjectPtr& object : level->GetObjects()) {
            if (auto* spy = dynamic_cast<CISpyObj*>(object.get())) {
                spy->mInList = true;
            }
        }
        level->Tesk::Generator<GameEvent_InActiveLevel>::Subscribe(&journal, 0);
        return level;
    }
    // One update step with the in-level screen's pointer at (x, y).
    void Step(Level_Board& level, float x, float y)
    {
        board.mMouseX = x;
        board.mMouseY = y;
        level.Update(0.02f);
    }
    // Pointer over (x, y) for two steps (the hover follows the pointer of the step before), then
    // a press and a release there.
    void Click(Level_Board& level, int x, int y, int button = 0)
    {
        level.MouseEnter();
        Step(level, static_cast<float>(x), static_cast<float>(y));
        Step(level, static_cast<float>(x), static_cast<float>(y));
        level.MouseDown(x, y, button, 1);
        level.MouseUp(x, y, button, 1);
    }
    GameObjectPro& Object(Level_Board& level, const std::string& name)
    {
        return dynamic_cast<GameObjectPro&>(**level.FindGameObject(name));
    }

    TestSupport::ScopedLog log { "Level_BoardTest" };
    MemoryImageFactories images;
    VFS::MP files { false }; // particle definitions are read through it
    Plat::FakeMessageBox boxes;
    LevelTestApp app;
    // The player whose level records the level writes.
    ProfileManagerHolder profiles { "Profiles.xml" };
    LocationInfo info { 0 };
    BoardLocation location;
    Game_Board board;
    Level_Cursor cursor { "bay" };
    Journal journal;
    const LocationLevelEntry pier { "pier", "", false, false, true };
    const LocationLevelEntry chest { "chest", "", true, false, false };
};

TEST_F(Level_BoardTest, LeaveRunsBeforeTheObjectsHearOfItAndEnterAfter)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    level->SetActive(true, true);
    level->SetActive(false, true);
    level->SetActive(true, false);
    level->SetActive(false, false);
    EXPECT_EQ(journal.lines,
        (std::vector<std::string> {
            "active", "dialog enter.xml", "dialog leave.xml", "inactive", "active", "inactive" }));

    // A popup becomes active with its Enter reaction each time it is shown; a normal level waits.
    std::unique_ptr<Level_Board> popup = Build(chest);
    journal.lines.clear();
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(level.get());
    EXPECT_FALSE(level->IsActive());
    screen.AddChild(popup.get());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "active", "dialog chest_enter.xml" }));
    EXPECT_EQ(location.mLevelsAwaitingDraw.load(), 2);
    screen.RemoveChild(popup.get());
    screen.RemoveChild(level.get());
}

TEST_F(Level_BoardTest, ClicksOnAnObjectsShapeReachItAndOthersAreMisclicks)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    GameObjectPro& shell = Object(*level, "pier.shell");
    Click(*level, 300, 400); // a listed hidden object is found by a click on its shape
    EXPECT_TRUE(shell.IsDone());
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);

    Click(*level, 100, 100); // beside it: opens the counting window
    EXPECT_FALSE(shell.mHovered);
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);
    Click(*level, 100, 100); // within its second: counted
    EXPECT_EQ(level->mMisclick.GetClickCount(), 1);
    Click(*level, 100, 100, 1); // a right release is no misclick
    EXPECT_EQ(level->mMisclick.GetClickCount(), 1);
    Click(*level, 700, 400); // a hit on the net starts the count again
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);

    // A click the location's hook takes goes no further.
    location.hookTakes = true;
    Click(*level, 100, 100);
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);
}

// The hover follows the pointer one update step late; a press and release that come before the next
// step, right after the pointer moved from the net onto the shell, still reach the shell.
TEST_F(Level_BoardTest, AClickRightAfterAMoveReachesTheObjectUnderThePointer)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    GameObjectPro& shell = Object(*level, "pier.shell");
    level->MouseEnter();
    Step(*level, 700, 400);
    Step(*level, 700, 400);
    ASSERT_EQ(level->GetSelectionManager().GetState().hovered, &Object(*level, "pier.net"));
    level->MouseDown(300, 400, 0, 1);
    level->MouseUp(300, 400, 0, 1);
    EXPECT_TRUE(shell.IsDone());
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);
}

TEST_F(Level_BoardTest, AMiddleClickInDeveloperModeOpensTheObjectsPanelOnTheBoard)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    Click(*level, 700, 400, 2);
    EXPECT_EQ(board.mObjectControl, nullptr) << "only in developer mode";
    Velk::gDeveloperMode = true;
    Click(*level, 700, 400, 2);
    Velk::gDeveloperMode = false;
    ASSERT_NE(board.mObjectControl, nullptr);
    EXPECT_EQ(board.mObjectControl->GetRows().front()->GetCaption(), "hanging");
    EXPECT_EQ(board.mObjectControl->mParent, &board);
}

TEST_F(Level_BoardTest, QuickMisclicksTakeTheCursorAndDisableTheBackToLevelPanelForFourSeconds)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    Fw::Widget panel;
    board.mZadvizhka = &panel;
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(level.get());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(level->mMisclick.IsRunning()) << i;
        Click(*level, 100, 100);
    }
    EXPECT_TRUE(level->mMisclick.IsRunning());
    EXPECT_TRUE(panel.mDisabled);

    int steps = 0;
    while (level->mMisclick.IsRunning() && steps < 1000) {
        level->Update(0.02f);
        ++steps;
    }
    EXPECT_NEAR(steps, 201, 1); // 4 s of 20 ms steps, then the step that ends it
    EXPECT_FALSE(panel.mDisabled);
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);
    screen.RemoveChild(level.get());
    board.mZadvizhka = nullptr;
}

// A penalty shows its effect while it runs; when the penalty ends the effect stops emitting and
// dies out.
TEST_F(Level_BoardTest, TheMisclickEffectDiesOutWhenThePenaltyEnds)
{
    TestSupport::RateDefinitions definitions({ { "PS_MISCLICK", 50.0f } }, -1.0f); // emits until told
    PSystemResourceSource* const previous = SetPSystemResourceSource(&definitions);
    std::unique_ptr<Level_Board> level = Build(pier);
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(level.get());
    for (int i = 0; i < 6; ++i)
        Click(*level, 100, 100);
    ASSERT_TRUE(level->mMisclick.IsRunning());
    level->Update(0.02f);
    const Tesk::SGxPSysPtr effect = level->mMisclickEffect;
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->finished);

    for (int steps = 0; level->mMisclick.IsRunning() && steps < 1000; ++steps)
        level->Update(0.02f);
    EXPECT_FALSE(level->mMisclick.IsRunning());
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(level->mMisclickEffect, nullptr);
    screen.RemoveChild(level.get());
    SetPSystemResourceSource(previous);
}

// A left click on nothing is answered where it fell, with a sound and a short effect, in a
// hidden-object level as in a popup; a hit, a right click or a click that only drops what the hand
// carried is not.
TEST_F(Level_BoardTest, AClickOnNothingIsAnsweredWhereItFell)
{
    TestSupport::FakeSoundManager sounds;
    const std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
    log.Dir().Write("miss.ogg", "not decoded by the fake voices");
    const std::string manifest = log.Dir().Write("miss.xml",
        "<ResourceManifest><Resources id=\"Miss\"><SetDefaults path=\"" + log.Dir().Str()
            + "/\"/><Sound id=\"SOUND_LEVEL_MISS\" path=\"miss.ogg\"/></Resources></ResourceManifest>");
    ASSERT_TRUE(resources->ParseResourcesFile(manifest)) << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("Miss")) << resources->GetErrorText();
    app.SetResourceManager(resources.get());
    TestSupport::RateDefinitions definitions({ { "PS_LEVEL_MISS", 50.0f } }, 0.3f);
    PSystemResourceSource* const previous = SetPSystemResourceSource(&definitions);
    const auto effects = [](const Level_Board& level) {
        std::vector<Vector3> at;
        for (const Tesk::SGxNodePtr& node : level.GetSceneGroup()->GetChildren())
            if (const auto* group = dynamic_cast<const Tesk::particle_system_manager*>(node.get()))
                for (const Tesk::SGxNodePtr& system : group->GetChildren())
                    at.push_back(static_cast<const Tesk::SGxPSys&>(*system).GetPosition());
        return at;
    };
    const auto playing = [&sounds] {
        struct Count : Fw::SoundInstanceVisitor {
            void Visit(Fw::SoundInstance& instance) override { n += instance.IsPlaying() ? 1 : 0; }
            int n = 0;
        } count;
        sounds.ForEachActiveInstance(count);
        return count.n;
    };
    std::unique_ptr<Level_Board> pierLevel = Build(pier);
    std::unique_ptr<Level_Board> chestLevel = Build(chest);
    GameObjectPro& net = Object(*pierLevel, "pier.net");
    struct Case {
        const char* what;
        Level_Board& level;
        int x, y, button;
        bool carrying;
        bool answered;
    };
    const Case cases[] = {
        { "nothing hit", *pierLevel, 100, 120, 0, false, true },
        { "the net hit", *pierLevel, 700, 400, 0, false, false },
        { "a right click", *pierLevel, 100, 120, 1, false, false },
        { "nothing hit again, further on", *pierLevel, 160, 150, 0, false, true },
        { "nothing hit in the popup", *chestLevel, 450, 350, 0, false, true },
        { "the net dropped", *pierLevel, 100, 120, 0, true, false },
    };
    for (const Case& c : cases) {
        if (c.carrying)
            cursor.GetSelectedObj().Select(&net);
        const std::size_t seen = effects(c.level).size();
        const int heard = playing();
        Click(c.level, c.x, c.y, c.button);
        EXPECT_EQ(effects(c.level).size(), seen + (c.answered ? 1 : 0)) << c.what;
        EXPECT_EQ(playing(), heard + (c.answered ? 1 : 0)) << c.what;
    }
    const std::vector<Vector3> pierEffects = effects(*pierLevel);
    ASSERT_EQ(pierEffects.size(), 2u);
    EXPECT_FLOAT_EQ(pierEffects[1].x - pierEffects[0].x, 60.0f) << "not where the click fell";
    EXPECT_FLOAT_EQ(pierEffects[1].y - pierEffects[0].y, 30.0f) << "not where the click fell";
    EXPECT_FLOAT_EQ(pierEffects[0].z, -100.0f) << "not in front of the level";
    SetPSystemResourceSource(previous);
    app.SetResourceManager(nullptr);
}

TEST_F(Level_BoardTest, TheActiveLevelSendsItsBeginDialogOnce)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    Send(Game_Update { 0.02f }); // not the active level
    EXPECT_TRUE(journal.lines.empty());
    location.active = level.get();
    Send(Game_Update { 0.02f });
    Send(Game_Update { 0.02f });
    EXPECT_EQ(journal.lines, std::vector<std::string> { "dialog dialog_begin.xml" });
    location.active = nullptr;
}

TEST_F(Level_BoardTest, ARightReleaseOverNothingDropsWhatTheHandCarries)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    GameObjectPro& net = Object(*level, "pier.net");
    cursor.GetSelectedObj().Select(&net);
    Click(*level, 100, 100, 1);
    EXPECT_EQ(cursor.GetSelectedObj().GetSelected(), nullptr);
    EXPECT_EQ(level->mMisclick.GetClickCount(), 0);
}

TEST_F(Level_BoardTest, AReleaseOutsideAPopupClosesItUnlessItsSkipHasCompleted)
{
    std::unique_ptr<Level_Board> popup = Build(chest);
    struct Case {
        int x, y;
        bool inside;
    };
    for (const Case& c : { Case { 200, 150, true }, Case { 599, 449, true }, Case { 600, 300, false },
             Case { 300, 450, false }, Case { 199, 300, false } }) {
        EXPECT_EQ(popup->IsInsideFrame(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    Click(*popup, 400, 300);
    EXPECT_TRUE(location.jumps.empty());
    Click(*popup, 100, 100);
    EXPECT_EQ(location.jumps, (std::vector<std::string> { "chest:close" }));

    popup->CompleteSkip(false);
    EXPECT_FALSE(popup->mClicksEnabled);
    EXPECT_TRUE(popup->GetCloseButton()->mDisabled);
    EXPECT_EQ(popup->GetSkipButton(), nullptr);
    Click(*popup, 100, 100);
    EXPECT_EQ(location.jumps.size(), 1u);

    // The close button asks for the same jump.
    popup->ButtonDepress(Level_Board::kCloseButtonId);
    EXPECT_EQ(location.jumps.size(), 2u);
}

TEST_F(Level_BoardTest, TheCursorIdComesFromTheLevelThenTheCarriedThenTheHoveredObject)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    GameObjectPro& net = Object(*level, "pier.net");
    // Loaded, a hidden object drops the cursor its element gives it: give the shell one back.
    Object(*level, "pier.shell").GetInfo().visibility.cursor_id = GetCursorIdByName("QUEST");
    level->MouseEnter();
    Step(*level, 300, 400);
    Step(*level, 300, 400);
    EXPECT_EQ(level->GetCursorId(), GetCursorIdByName("QUEST")); // the hovered shell

    cursor.GetSelectedObj().Select(&net);
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), GetCursorIdByName("CONTAINER")); // the carried net first

    net.GetInfo().visibility.cursor_id = -1;
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), GetCursorIdByName("QUEST")); // carried without a cursor

    level->GetSettings().cursor_id = GetCursorIdByName("PEN");
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), GetCursorIdByName("PEN")); // the level's own

    level->MouseLeave();
    EXPECT_EQ(level->GetCursorId(), -1);

    // Over a popup's button the hand hides and the arrow shows.
    std::unique_ptr<Level_Board> popup = Build(chest);
    Fw::WidgetManager screen(nullptr);
    screen.AddChild(popup.get());
    popup->GetCloseButton()->mHovered = true;
    popup->UpdateCursorId();
    EXPECT_EQ(popup->GetCursorId(), 0);
    EXPECT_FALSE(cursor.GetSelectedObj().mVisible);
    screen.RemoveChild(popup.get());
    EXPECT_TRUE(cursor.GetSelectedObj().mVisible);
}

TEST_F(Level_BoardTest, SkipsPuzzleModeAndDifficultyFollowTheirRecords)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    std::unique_ptr<Level_Board> popup = Build(chest);
    popup->SetActive(true, false);
    journal.lines.clear();
    Send(GameEvent_SkipPoint { "_ACTIVE_LEVEL_", 0 });
    EXPECT_TRUE(popup->mSkipped);
    EXPECT_FALSE(level->mSkipped);

    // The skip button: wanted once asked for, and ignored by a skipped level.
    Send(GameEvent_SetPuzzleMode { "pier", true });
    Send(GameEvent_SetPuzzleMode { "pier", false });
    EXPECT_TRUE(level->mPuzzleMode);
    EXPECT_TRUE(level->IsSkipButtonShown());
    Send(GameEvent_SetPuzzleMode { "chest", true });
    EXPECT_FALSE(popup->mPuzzleMode);

    // Fill times: the setting grown by the location's number, or the level's own value; a change
    // of difficulty keeps the share already filled.
    CFillingButton& skip = *level->GetSkipButton();
    EXPECT_EQ(skip.GetFillTime(), 40.0f);
    EXPECT_EQ(skip.GetFill(), 0.0f);
    EXPECT_EQ(skip.GetRect().mX, 923); // no pictures in this test: an empty button at its centre
    EXPECT_EQ(skip.GetRect().mY, 671);
    skip.SetFill(16);
    Send(GameEvent_ChangeDifficulty { 1 });
    EXPECT_EQ(skip.GetFillTime(), 80.0f);
    EXPECT_FLOAT_EQ(skip.GetFill(), 32.0f);

    // Skipping by the button: the level hears no more skips, sends one, and completes at its next
    // update with its reaction.
    level->ButtonDepress(Level_Board::kSkipButtonId);
    EXPECT_FALSE(level->mSkipped);
    Step(*level, 0, 0);
    EXPECT_TRUE(level->mSkipped);
    EXPECT_EQ(journal.lines, (std::vector<std::string> { "dialog skipped.xml" }));
    EXPECT_TRUE(level->mClicksEnabled); // only a popup loses its clicks
}

// The skip button shows its charge: its hover picture, cut to the share filled, over its normal
// picture. A popup's button has the skip pictures, a level's those of the menu button.
TEST_F(Level_BoardTest, TheSkipButtonShowsItsChargeWithItsHoverPicture)
{
    TestSupport::FakeSoundManager sounds;
    const std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
    std::string images;
    for (const char* id :
        { "IMAGE_BUTTON_MENU", "IMAGE_BUTTON_MENU_HOVER", "IMAGE_BUTTON_MENU_ON", "IMAGE_BUTTON_SKIP_PUZZLE",
            "IMAGE_BUTTON_SKIP_PUZZLE_FILLED", "IMAGE_BUTTON_SKIP_PUZZLE_FILLED_ON" }) {
        log.Dir().Write(std::string(id) + ".png", TestSupport::SolidPngBytes(80, 40, 0xFF406080));
        images += "<Image id=\"" + std::string(id) + "\" path=\"" + id + ".png\"/>";
    }
    const std::string manifest = log.Dir().Write("buttons.xml",
        "<ResourceManifest><Resources id=\"Buttons\"><SetDefaults path=\"" + log.Dir().Str() + "/\"/>"
            + images + "</Resources></ResourceManifest>");
    ASSERT_TRUE(resources->ParseResourcesFile(manifest)) << resources->GetErrorText();
    ASSERT_TRUE(resources->LoadResources("Buttons")) << resources->GetErrorText();
    app.SetResourceManager(resources.get());

    const struct {
        const LocationLevelEntry& entry;
        const char* overlay;
    } cases[] = { { pier, "IMAGE_BUTTON_MENU_HOVER" }, { chest, "IMAGE_BUTTON_SKIP_PUZZLE_FILLED" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.Path);
        std::unique_ptr<Level_Board> level = Build(c.entry);
        CFillingButton* skip = level->GetSkipButton();
        ASSERT_NE(skip, nullptr);
        const Fw::ImagePtr overlay = resources->GetImage(c.overlay);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(skip->mOverlay, overlay);

        skip->SetFill(skip->GetFillTime() / 4);
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            skip->DrawButton(g);
        }
        const auto drawn = std::find_if(render.calls.begin(), render.calls.end(),
            [&overlay](
                const TestSupport::RecordingRender::Call& call) { return call.image == overlay.get(); });
        ASSERT_NE(drawn, render.calls.end()) << "no charge drawn";
        float left = 1e9f;
        float right = -1e9f;
        for (std::size_t i = 0; i < drawn->vertices.size(); ++i) {
            left = std::min(left, drawn->Target(i).x);
            right = std::max(right, drawn->Target(i).x);
        }
        EXPECT_NEAR(right - left, 20.0f, 0.01f) << "a quarter of the picture, from its left edge";
    }
    app.SetResourceManager(nullptr);
}

TEST_F(Level_BoardTest, APopupGetsItsButtonsAndFrame)
{
    std::unique_ptr<Level_Board> popup = Build(chest);
    ASSERT_NE(popup->GetHelpButton(), nullptr);
    ASSERT_NE(popup->GetCloseButton(), nullptr);
    EXPECT_FALSE(popup->IsParentOf(popup->GetHelpButton())); // shown by the puzzle mode
    EXPECT_TRUE(popup->IsParentOf(popup->GetCloseButton()));
    EXPECT_EQ(popup->GetCloseButton()->GetRect().mX, 200); // the level's top-left corner
    EXPECT_EQ(popup->GetCloseButton()->GetRect().mY, 150);
    EXPECT_FALSE(popup->mFrameRead); // no frame file in this test
    EXPECT_EQ(popup->GetSkipButton()->GetFillTime(), 40.0f);
    Send(GameEvent_ChangeDifficulty { 1 });
    EXPECT_EQ(popup->GetSkipButton()->GetFillTime(), 50.0f); // the level's own, for difficulty 1
    EXPECT_EQ(popup->GetSelectionManager().GetOffsetX(), -200.0f);
    EXPECT_EQ(popup->GetSelectionManager().GetOffsetY(), -150.0f);

    std::unique_ptr<Level_Board> level = Build(pier);
    EXPECT_EQ(level->GetHelpButton(), nullptr);
    EXPECT_EQ(level->GetSelectionManager().GetOffsetX(), 0.0f);
}

TEST_F(Level_BoardTest, BadFilesLeaveALevelThatStillBuilds)
{
    log.Dir().Write("bay/broken/gameobjects.xml", R"(<GameObjects>
  <Anima name="sky" path="sky.png" pos="512,384"/>
  <Anima name="sea" path="sea.png" pos="512,384"/>
  <PSystem id="PS_SPRAY" path="spray.xml" rect="10,10,20,20"/>
  <GameObject name="gull" type="ClickObj"><State name="flying"/>
)");
    log.Dir().Write("bay/broken/sea.png", "not a picture");
    const LocationLevelEntry broken { "broken", "", false, false, false };
    const LocationLevelEntry missing { "missing", "", false, false, false };
    Velk::gDeveloperMode = true;
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, 0);
    Level_Board level(&location, info, broken, &progress);
    EXPECT_EQ(progress.total, 5 + 2 + 2);
    level.Load(&progress);
    Level_Board empty(&location, info, missing, &progress);
    empty.Load(&progress);
    Velk::gDeveloperMode = false;
    progress.Unbind();

    EXPECT_TRUE(empty.GetObjects().empty());
    EXPECT_EQ(level.GetObjects().size(), 1u);
    std::string reports;
    for (const auto& box : boxes.Boxes()) {
        reports += box.text + "\n";
    }
    // Each missing or unreadable picture is named with its fault, as its loader found it.
    EXPECT_NE(reports.find("sky.png: the file does not exist"), std::string::npos) << reports;
    EXPECT_NE(reports.find("sea.png: not a PNG file (wrong signature)"), std::string::npos) << reports;
    EXPECT_NE(reports.find("Can't find ParticleSystem  PS_SPRAY"), std::string::npos) << reports;
    // The hint's and the tip's indicators, the particle group, the gull's root and the aquarium
    // (without fish): the sky and the sea have no pictures, so they have no nodes either.
    EXPECT_EQ(level.GetSceneGroup()->GetChildCount(), 5);
}

TEST_F(Level_BoardTest, PlacementsBecomeNodesUnderTheirParentsOrTheirObjects)
{
    std::string spray = TestSupport::ReadFile(QUORVIN_SOURCE_DIR "/data/demo/particles/sea_spray.xml");
    spray.replace(spray.find("spray.png"), 9, QUORVIN_SOURCE_DIR "/data/demo/particles/spray.png");
    log.Dir().Write("bay/cove/spray.xml", spray);
    log.Dir().Write("bay/cove/rock.png", TestSupport::SolidPngBytes(40, 30, 0xFF808080));
    log.Dir().Write("bay/cove/crab.png", TestSupport::SolidPngBytes(20, 10, 0xFFC04020));
    log.Dir().Write("bay/cove/gameobjects.xml", R"(<GameObjects>
  <PSystem id="PS_ON_ROCK" parent="rock" path="spray.xml" rect="10,20,30,40" z="3"/>
  <PSystem id="PS_FREE" path="spray.xml" rect="5,5,10,10"/>
  <Anima name="rock" path="rock.png" pos="100,100"/>
  <Anima name="crab" path="crab.png" pos="300,200"/>
  <GameObject name="crab" type="ClickObj"><State name="walking"/></GameObject>
</GameObjects>
<VisualMode name="lens"/>
<Hint><VisualMode name="inner"/></Hint>)");
    std::unique_ptr<Level_Board> level = Build({ "cove", "", false, false, false });

    // The jump indicators of the hint and of the tip come first. The free particle system goes
    // into the particle group, the other hangs under the rock, which was read after it; the crab's
    // picture is the crab object's and shows under its root; the aquarium comes last.
    Tesk::SGxVecGroup& scene = *level->GetSceneGroup();
    ASSERT_EQ(scene.GetChildCount(), 6);
    EXPECT_EQ(scene.GetChildren()[5].get(), level->mFishManager.get());
    EXPECT_EQ(scene.GetChildren()[0].get(), level->GetHint()->GetIndicatorGroup().get());
    EXPECT_EQ(scene.GetChildren()[1].get(), level->GetTupac()->GetIndicatorGroup().get());
    const auto& particles = dynamic_cast<Tesk::SGxVecGroup&>(*scene.GetChildren()[2]);
    ASSERT_EQ(particles.GetChildCount(), 1);
    EXPECT_NE(dynamic_cast<Tesk::SGxPSys*>(particles.GetChildren()[0].get()), nullptr);
    const auto& rock = dynamic_cast<Tesk::SGxPosition&>(*scene.GetChildren()[3]);
    EXPECT_EQ(rock.position.x, 100.0f);
    const auto& rockGroup = dynamic_cast<Tesk::SGxVecGroup&>(*rock.child);
    ASSERT_EQ(rockGroup.GetChildCount(), 2); // its picture, then what hangs under it
    EXPECT_NE(dynamic_cast<Tesk::SGxSprite*>(rockGroup.GetChildren()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Tesk::SGxPSys*>(rockGroup.GetChildren()[1].get()), nullptr);

    GameObjectPro& crab = Object(*level, "cove.crab");
    EXPECT_EQ(scene.GetChildren()[4].get(), crab.GetRoot().get());
    ASSERT_EQ(crab.GetRoot()->GetChildCount(), 1);
    const auto& crabColour = dynamic_cast<Tesk::SGxColor&>(*crab.GetRoot()->GetChildren()[0]);
    EXPECT_EQ(crabColour.child, static_cast<GameObject&>(crab).GetVisual()->GetNode());
    ASSERT_TRUE(crab.HasVisual());
    EXPECT_EQ(crab.GetVisual().rect, Fw::TRect<int>(290, 195, 20, 10));
    // The picture's pixels answer, its left and top edges excluded; its position is its centre.
    EXPECT_FALSE(crab.HitTest(290, 195));
    EXPECT_TRUE(crab.HitTest(291, 196));
    EXPECT_FALSE(crab.HitTest(310, 200));
    EXPECT_EQ(crab.GetPos().x, 300.0f);

    // Only the top-level visual mode counts; it hears whether its level is active.
    ASSERT_NE(level->mVisualMode, nullptr);
    EXPECT_EQ(level->mVisualMode->GetName(), "cove.lens");
    EXPECT_FALSE(level->mVisualMode->IsLevelActive());
    level->SetActive(true, false);
    EXPECT_TRUE(level->mVisualMode->IsLevelActive());
}

// The developer view 1 or 3 frames the level and the hit areas of its objects; view 0 and play
// outside developer mode draw none of it.
TEST_F(Level_BoardTest, TheDeveloperViewFramesTheObjectsHitAreas)
{
    std::unique_ptr<Level_Board> level = Build(pier);
    // Whether the net's outline is drawn: its debug colour, blue, at alpha 170.
    const auto netFramed = [&] {
        TestSupport::RecordingRender render;
        Graphics g(&render);
        level->Draw(g);
        return std::any_of(render.calls.begin(), render.calls.end(), [](const auto& call) {
            const std::uint32_t c = call.vertices.empty() ? 0 : call.Color(0);
            return (c >> 24) >= 168 && (c >> 24) <= 171 && (c & 0xFFFF00u) == 0 && (c & 0xFFu) >= 250;
        });
    };
    struct Case {
        bool developer;
        int view;
        bool framed;
    };
    for (const Case& c : { Case { true, 0, false }, Case { true, 1, true }, Case { true, 2, false },
             Case { true, 3, true }, Case { false, 3, false } }) {
        Velk::gDeveloperMode = c.developer;
        SetDeveloperViewLevel(c.view);
        EXPECT_EQ(netFramed(), c.framed) << "developer " << c.developer << ", view " << c.view;
    }
    Velk::gDeveloperMode = false;
    SetDeveloperViewLevel(0);
}

// A shown lens that hides the cursor asks for no cursor while the pointer is over the level, and
// for none at all outside it; hidden again, the ordinary choice comes back.
TEST_F(Level_BoardTest, AShownLensThatHidesTheCursorAsksForNoCursorOverTheLevel)
{
    log.Dir().Write(
        "bay/reef/gameobjects.xml", R"(<GameObjects/><VisualMode name="lens" hide_cursor="true"/>)");
    std::unique_ptr<Level_Board> level = Build({ "reef", "", false, false, false });
    ASSERT_NE(level->mVisualMode, nullptr);
    level->GetSettings().cursor_id = GetCursorIdByName("PEN");
    const auto showLens = [&](bool shown) {
        GameEvent_VisualMode record;
        record.name = "reef.lens";
        record.command = GameEvent_VisualMode::set_flags;
        record.int_param = shown ? 1 : 0;
        level->mVisualMode->OnVisualMode(record);
    };
    level->MouseEnter();
    showLens(true);
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), Fw::AppBase::kCursorNone);
    level->MouseLeave();
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), -1) << "outside the level and its containers";
    level->MouseEnter();
    showLens(false);
    level->UpdateCursorId();
    EXPECT_EQ(level->GetCursorId(), GetCursorIdByName("PEN"));
}

TEST_F(Level_BoardTest, AnotherLoadTypeGivesClickBoxesFirstAndTheWholeSceneOnFirstUse)
{
    log.Dir().Write("bay/dune/crab.png", TestSupport::SolidPngBytes(20, 10, 0xFFC04020));
    log.Dir().Write("bay/dune/gameobjects.xml", R"(<GameObjects>
  <Anima name="crab" path="crab.png" pos="300,200"/>
  <GameObject name="crab" type="ClickObj"><State name="walking"/></GameObject>
</GameObjects>)");
    Velk::AppProps props;
    props.Set("LocationLoadType", std::string("Fast"));
    SetAppProps(&props);
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, 0);
    Level_Board level(&location, info, { "dune", "", false, false, false }, &progress);
    level.Load(&progress);
    EXPECT_EQ(progress.total.load(), 5);
    EXPECT_EQ(progress.done.load(), 5);
    progress.Unbind();

    GameObjectPro& crab = Object(level, "dune.crab");
    EXPECT_FALSE(crab.HasVisual());
    EXPECT_TRUE(crab.HitTest(295, 195));
    EXPECT_FALSE(crab.HitTest(305, 200)); // a 10 x 10 box centred on the anima
    // The hint indicators, the particle group and the aquarium.
    EXPECT_EQ(level.GetSceneGroup()->GetChildCount(), 4);

    Fw::WidgetManager screen(nullptr);
    screen.AddChild(&level);
    EXPECT_TRUE(crab.HasVisual());
    EXPECT_TRUE(crab.HitTest(305, 200));
    screen.RemoveChild(&level);
    SetAppProps(nullptr);
}

// A level built on its first use shows its objects as saved, as a normal load shows them from the
// location's start: the crab moved to where it was saved, and the glow stopped as its state says.
TEST_F(Level_BoardTest, ALevelBuiltOnFirstUseShowsItsObjectsAsSaved)
{
    log.Dir().Write("bay/dune/crab.png", TestSupport::SolidPngBytes(20, 10, 0xFFC04020));
    std::string spray = TestSupport::ReadFile(QUORVIN_SOURCE_DIR "/data/demo/particles/sea_spray.xml");
    spray.replace(spray.find("spray.png"), 9, QUORVIN_SOURCE_DIR "/data/demo/particles/spray.png");
    log.Dir().Write("bay/dune/spray.xml", spray);
    log.Dir().Write("bay/dune/gameobjects.xml", R"(<GameObjects>
  <Anima name="crab" path="crab.png" pos="300,200" NeedSaveParams=""/>
  <GameObject name="crab" type="ClickObj"><State name="walking"/></GameObject>
  <GameObject name="glow" type="ClickObj">
    <PSystem id="GLOW" path="spray.xml" rect="500,300,40,40"/>
    <State name="dark"><PSys state="stop"/></State>
  </GameObject>
</GameObjects>)");
    LevelRecord record;
    GameObjectRecord crab;
    crab.Name = "dune.crab";
    crab.CP_Save = true;
    crab.CP_x = 40;
    crab.CP_y = 50;
    record.GameObjects = { crab };
    // Per load type: where the crab is, and whether the glow is stopped.
    struct Shown {
        float x, y;
        bool glowStopped;
    };
    std::vector<Shown> shown;
    for (const char* loadType : { "Normal", "Fast" }) {
        Velk::AppProps props;
        props.Set("LocationLoadType", std::string(loadType));
        SetAppProps(&props);
        std::unique_ptr<Level_Board> level = Build({ "dune", "", false, false, false });
        level->PreStartCheckLinks(record);
        Fw::WidgetManager screen(nullptr);
        screen.AddChild(level.get());
        const auto& place
            = dynamic_cast<const Tesk::SGxPosition&>(*Object(*level, "dune.crab").GetVisual().node);
        const auto& glow = dynamic_cast<const Tesk::SGxPSys&>(*Object(*level, "dune.glow").GetVisual().node);
        shown.push_back({ place.position.x, place.position.y, glow.stopped });
        screen.RemoveChild(level.get());
        SetAppProps(nullptr);
    }
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& level : shown) {
        EXPECT_EQ(level.x, 40.0f);
        EXPECT_EQ(level.y, 50.0f);
        EXPECT_TRUE(level.glowStopped);
    }
}

TEST_F(Level_BoardTest, ParticleSystemsSavedAsFinishedStartStoppedWhenEverTheyAreBuilt)
{
    std::string spray = TestSupport::ReadFile(QUORVIN_SOURCE_DIR "/data/demo/particles/sea_spray.xml");
    spray.replace(spray.find("spray.png"), 9, QUORVIN_SOURCE_DIR "/data/demo/particles/spray.png");
    log.Dir().Write("bay/reef/spray.xml", spray);
    log.Dir().Write("bay/reef/gameobjects.xml", R"(<GameObjects>
  <PSystem id="PS_LEFT" path="spray.xml" rect="5,5,10,10"/>
  <PSystem id="PS_RIGHT" path="spray.xml" rect="50,5,10,10"/>
</GameObjects>)");
    LevelRecord record;
    record.PSys = { 1, 5, -1 }; // indices that no system has are passed over
    for (const char* loadType : { "Normal", "Fast" }) {
        Velk::AppProps props;
        props.Set("LocationLoadType", std::string(loadType));
        SetAppProps(&props);
        std::unique_ptr<Level_Board> level = Build({ "reef", "", false, false, false });
        level->PreStartCheckLinks(record);
        level->InitOnFirstUse(); // the deferred build of the other load type
        const auto& particles = dynamic_cast<Tesk::SGxVecGroup&>(*level->GetSceneGroup()->GetChildren()[2]);
        ASSERT_EQ(particles.GetChildCount(), 2) << loadType;
        EXPECT_FALSE(dynamic_cast<Tesk::SGxPSys&>(*particles.GetChildren()[0]).stopped) << loadType;
        EXPECT_TRUE(dynamic_cast<Tesk::SGxPSys&>(*particles.GetChildren()[1]).stopped) << loadType;
        SetAppProps(nullptr);
    }
}

} // namespace

} // namespace Level_BoardTest
