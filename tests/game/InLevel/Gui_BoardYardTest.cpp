// The demo's HUD, built from the demo's properties and resources, over the demo's yard.

#include "ButtonWorld.h"
#include "game/App/AppTitles.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/LocationInfo.h"
#include "game/Hints/Hint.h"
#include "game/Hints/HintPoint.h"
#include "game/Hints/Tupac.h"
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
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// The lighthouse showing the yard. Its hint request counts the hints asked for and spends each.
struct Lighthouse : LocationBoard {
    Level_Board* GetActiveLevel() const override { return yard; }
    Level_Board* GetCurrentLevel() const override { return yard; }
    void UseHint() override
    {
        ++hintsAsked;
        Send(GameEvent_Button("hint", "spent"));
    }

    Level_Board* yard = nullptr;
    int hintsAsked = 0;
};

// The demo's resources, properties, settings and a player, the in-level screen with the lighthouse
// showing the yard, and a screen to draw on.
class Gui_BoardYardTest : public ::testing::Test {
protected:
    Gui_BoardYardTest()
    {
        SetAppTitle("InLevel");
        work.files.SetExternalSearch(true);
        EXPECT_TRUE(resources->ParseResourcesFile("./localized/en/properties/resources.xml"))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("App.Init")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Game")) << resources->GetErrorText();
        app = std::make_unique<InLevelTest::ButtonTestApp>(resources.get());
        previousSource = SetPSystemResourceSource(dynamic_cast<PSystemResourceSource*>(resources.get()));
        props.LoadAll("./localized/en/");
        SetAppProps(&props);
        holder = std::make_unique<ProfileManagerHolder>("Profiles.xml");
        holder->Get().CreateProfile("Anna", true);
        GetCurrentProfileForWrite().Progress.HintPercent = 40;
        GameSettings settings;
        EXPECT_TRUE(settings.Load("./locations/Settings.xml"));
        GameSettings::SetCurrent(settings);

        EXPECT_TRUE(info.Load("./locations/", "lighthouse"));
        owner = std::make_unique<Game_Board>();
        owner->mLocationBoard = lighthouse;
        lighthouse->mBoard = owner.get();
        yard = std::make_unique<Level_Board>(lighthouse, info, info.Levels[0], nullptr);
        yard->Load(nullptr);
        lighthouse->yard = yard.get();
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        screen.AddChild(yard.get());
    }
    ~Gui_BoardYardTest() override
    {
        screen.RemoveAllChildren(false, false);
        yard.reset();
        owner.reset();
        SetPSystemResourceSource(previousSource);
        GameSettings::SetCurrent(GameSettings());
        SetAppProps(nullptr);
        SetAppTitle("");
    }
    void Draw()
    {
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        screen.DrawWidgets(g);
    }
    // The sum of the three channels over a square around (x, y) of the last frame.
    int Light(int x, int y, int radius) const
    {
        const std::uint32_t* bits = target->GetBits();
        int sum = 0;
        for (int py = y - radius; py < y + radius; ++py) {
            for (int px = x - radius; px < x + radius; ++px) {
                const std::uint32_t p = bits[py * 1024 + px];
                sum += int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            }
        }
        return sum;
    }

    TestSupport::ResourceWorkspace work { "Gui_BoardYardTest" };
    const TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    std::unique_ptr<InLevelTest::ButtonTestApp> app;
    PSystemResourceSource* previousSource = nullptr;
    Velk::AppProps props;
    std::unique_ptr<ProfileManagerHolder> holder;
    LocationInfo info { 0 };
    std::unique_ptr<Game_Board> owner; // made under the application: its parts look up resources
    Lighthouse* lighthouse = new Lighthouse; // the board's
    std::unique_ptr<Level_Board> yard;
    Fw::WidgetManager screen { nullptr };
    TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(1024, 768, 0);
};

TEST_F(Gui_BoardYardTest, TheDemosHudShowsOverTheYard)
{
    ASSERT_NE(owner->GetTaskList(), nullptr);
    TaskList& tasks = *owner->GetTaskList();
    tasks.doneCount = 1;
    tasks.taskCount = 4;

    // Built on a loading thread, as the board builds it, while the main thread keeps drawing.
    std::unique_ptr<Gui_Board> built;
    std::atomic<bool> done { false };
    std::thread loader([&] {
        built = std::make_unique<Gui_Board>(owner.get(), 0, nullptr, nullptr);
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
    // The demo's HUD is the form with the diary: its tasks are on their own page, not counted here.
    EXPECT_EQ(hud.CurrentProgressText(), "");

    screen.AddChild(&hud);
    Draw();
    EXPECT_FALSE(hud.GetLevelName().empty());
    TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*target), "hud_yard_golden.png");
    screen.RemoveChild(&hud);
}

TEST_F(Gui_BoardYardTest, TheHintFliesAndTheTipBurstsAboveTheHud)
{
    Gui_Board hud(owner.get(), 0, nullptr, nullptr);
    hud.SetBounds(0, 0, 1024, 768);
    screen.AddChild(&hud);
    Draw();
    // The hint of the hidden-object yard starts at the hint button's spot and flies to the shell.
    const int spotBefore = Light(52, 718, 20);
    const int shellBefore = Light(120, 420, 20);
    HintPointPtr shell(new HintPoint("yard.shell", 120, 420, 60, 40, true));
    shell->SetKind(HintPoint::kObject);
    HintPointDeque points { shell };
    yard->ShowHint(points);
    ASSERT_EQ(yard->GetHint()->GetState(), Hint::kStartEffect);
    ASSERT_NE(yard->GetHint()->GetStartEffect(), nullptr) << "the hidden-object hint's own effect";
    for (int frame = 0; frame < 10; ++frame) {
        yard->Update(0.02f);
        yard->sceneTime = hud.sceneTime = 2;
        Draw();
    }
    EXPECT_GT(Light(52, 718, 20), spotBefore) << "the start effect glows over the hint button";
    for (int frame = 0; frame < 200 && yard->GetHint()->GetState() != Hint::kEndEffect; ++frame) {
        yard->Update(0.02f);
        yard->sceneTime = hud.sceneTime = 2;
        Draw();
    }
    ASSERT_EQ(yard->GetHint()->GetState(), Hint::kEndEffect);
    for (int frame = 0; frame < 5; ++frame) {
        yard->Update(0.02f);
        yard->sceneTime = hud.sceneTime = 2;
        Draw();
    }
    EXPECT_GT(Light(120, 420, 20), shellBefore) << "the end effect bursts at the shell";

    // Paused by the in-game menu, the HUD draws no hint effects.
    yard->GetHint()->Stop();
    yard->GetTupac()->Show(points);
    ASSERT_NE(yard->GetTupac()->GetEndEffect(), nullptr) << "the tip's own effect";
    for (int frame = 0; frame < 5; ++frame) {
        hud.sceneTime = 2;
        Draw();
    }
    const int tip = Light(120, 420, 20);
    EXPECT_GT(tip, shellBefore) << "the tip bursts at the shell";
    hud.Pause(true);
    Draw();
    EXPECT_LT(Light(120, 420, 20), tip);
    hud.Pause(false);
    screen.RemoveChild(&hud);
}

// Frame by frame, as the loop steps the game (a frame's time clamped to 200 ms, a popup level
// holding the meter for a while), the hint lamp is clicked: it looks charged, full and with its
// sparkle, exactly while a click on it gives a hint, a click before that is answered with the
// not-ready sound, and it counts the game's time.
TEST_F(Gui_BoardYardTest, TheHintLampLooksChargedExactlyWhileAClickOnItGivesAHint)
{
    Gui_Board hud(owner.get(), 0, nullptr, nullptr);
    hud.SetBounds(0, 0, 1024, 768);
    screen.AddChild(&hud);
    CFillingButton& lamp = *hud.GetHintButton();
    const float fillTime = lamp.GetFillTime();
    ASSERT_GT(fillTime, 0.0f);
    const int x = lamp.mX + lamp.mWidth / 2;
    const int y = lamp.mY + lamp.mHeight / 2;
    // The light of the lamp's glass, whose middle lies a little above the picture's.
    const auto glass = [&] { return Light(x, y - 6, 20); };
    lamp.Fill();
    Draw();
    const int charged = glass();
    lamp.SetFill(0.0f);
    Draw();
    ASSERT_LT(glass(), charged / 2) << "the empty lamp looks as a charged one";
    const Fw::SoundSourcePtr notReady = resources->GetSound("SOUND_GUI_HINT_NOT_READY");
    ASSERT_NE(notReady, nullptr);
    // The sparkle's light in the four corners of the lamp's square, where its picture is clear.
    const auto sparkle = [&] {
        const int r = 10;
        return Light(lamp.mX + r, lamp.mY + r, r) + Light(lamp.mX + lamp.mWidth - r, lamp.mY + r, r)
            + Light(lamp.mX + r, lamp.mY + lamp.mHeight - r, r)
            + Light(lamp.mX + lamp.mWidth - r, lamp.mY + lamp.mHeight - r, r);
    };
    Draw();
    const int dark = sparkle();
    const auto sparkles = [&] { return sparkle() > dark + 3000; };
    // One frame of the loop, ms long: the game's time of a frame is at most 200 ms.
    const int frames[] = { 16, 17, 33, 250, 16, 700 };
    int frame = 0;
    float gameTime = 0.0f;
    const auto step = [&] {
        const int ms = std::min(frames[frame++ % std::size(frames)], 200);
        screen.AdvanceWidgets(float(ms) * 0.1f);
        if (!lamp.IsPaused())
            gameTime += float(ms) * 0.001f;
        Draw();
    };
    const auto click = [&] {
        const int asked = lighthouse->hintsAsked;
        screen.MouseMove(x, y);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
        return lighthouse->hintsAsked != asked;
    };

    // Filling, clicked at every frame: neither the full glow nor the sparkle while a click does
    // nothing (the first such click is answered); the first click that gives a hint comes when
    // the game's time (not the clock's) has filled the lamp.
    ASSERT_FALSE(click());
    EXPECT_EQ(notReady->GetInstanceCount(), 1) << "the click on the empty lamp is not answered";
    while (!click()) {
        ASSERT_FALSE(sparkles()) << "the lamp sparkles at " << gameTime << " s of " << fillTime << " s";
        ASSERT_LT(glass(), charged * 17 / 20)
            << "the lamp looks charged at " << gameTime << " s of " << fillTime << " s";
        ASSERT_LT(gameTime, fillTime + 1.0f) << "the lamp never gives a hint";
        step();
    }
    EXPECT_NEAR(gameTime, fillTime, 0.2f);

    // Filling again, left alone: the sparkle comes with the charge, within a few frames, and stays.
    gameTime = 0.0f;
    while (!lamp.IsFull()) {
        ASSERT_FALSE(sparkles()) << "the lamp sparkles at " << gameTime << " s of " << fillTime << " s";
        step();
    }
    EXPECT_NEAR(gameTime, fillTime, 0.2f);
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_TRUE(sparkles()) << "a charged lamp looks as one still filling";

    // Held while a popup level is open: the sparkle dies out and a click does nothing; let go, it
    // sparkles again and a click gives the hint.
    hud.SuspendHint(true);
    for (int i = 0; i < 80; ++i)
        step();
    EXPECT_FALSE(sparkles()) << "the held lamp sparkles";
    EXPECT_FALSE(click()) << "the held lamp gives a hint";
    hud.SuspendHint(false);
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_TRUE(sparkles());
    EXPECT_TRUE(click());
    for (int i = 0; i < 80; ++i)
        step();
    EXPECT_FALSE(sparkles()) << "the spent lamp still sparkles";
    screen.RemoveChild(&hud);
}

} // namespace
