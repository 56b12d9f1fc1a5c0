#include "game/FrontEnd/MainScreen.h"
#include "FrontEndWorld.h"

#include "game/App/GameApp.h"
#include "game/App/LocationLoadingThread.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/RenderInterface.h"
#include "velk/framework/widgets/ButtonWidget.h"
#include "velk/framework/widgets/EditWidget.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kMenu = R"(<MainScreen BackPath="back">
  <VEInfo path="a.png" pos="100,100" show_time="1" changing_time="1"/>
  <Button id="Play" rect="512,300,200,60"/>
  <Button id="Exit" rect="512,400,200,60"/>
  <Button id="PlayerName" rect="512,200,300,40"/>
  <Button id="Odd" rect="100,100,20,20"/>
</MainScreen>)";

constexpr const char* kBackScene = R"(<SceneGraph><Resources/><Group name="Menu">
  <Node name="Glow" vis="0"><Primitive rect="0 0 10 10" color="255 255 255 255"/></Node>
</Group></SceneGraph>)";

// The notice board as a plate of its own colour.
const Tesk::Color kBoardColor(48, 192, 80, 255);

class NoticeBoardStandIn : public Fw::Widget {
public:
    void Draw(Graphics& g) override
    {
        g.SetColor(kBoardColor);
        g.FillRect(0, 0, mWidth, mHeight);
    }
};

// The share of the board's light that a drawn frame lets through to the screen: the board's plate
// dimmed by every black laid over the whole screen after it; -1 when the board is not drawn.
double BoardLight(const TestSupport::RecordingRender& render)
{
    using Call = TestSupport::RecordingRender::Call;
    const std::uint32_t plate = Velk::PackColor(kBoardColor);
    const auto drawn = std::find_if(render.calls.begin(), render.calls.end(),
        [&](const Call& call) { return !call.vertices.empty() && call.Color(0) == plate; });
    if (drawn == render.calls.end())
        return -1;
    double light = 1;
    for (auto call = std::next(drawn); call != render.calls.end(); ++call) {
        if (call->image != nullptr || call->vertices.size() != 4 || (call->Color(0) & 0xFFFFFF) != 0)
            continue;
        const auto from = call->Target(0);
        const auto to = call->Target(2);
        if (from.x <= 0 && from.y <= 0 && to.x >= 1024 && to.y >= 768)
            light *= 1 - (call->Color(0) >> 24) / 255.0;
    }
    return light;
}

class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest()
    {
        world.work.files.SetExternalSearch(true);
        Write("locations/GameStructure.xml", R"(<GameStructure><Location path="one"/></GameStructure>)");
        Write("locations/one/Location.xml", R"(<Location><Levels><Level path="a"/></Levels></Location>)");
        Write("locations/Settings.xml", "<Settings/>");
        Write("localized/en/strings/one.str.xml", "<StringTable/>");
        app.ReloadGameStructure();
        SetAppProps(&props);
    }
    ~MainScreenTest() override
    {
        app.GetWidgetManager()->RemoveAllChildren(false, false);
        StopLocationLoading();
        SetAppProps(nullptr);
        Velk::gDeveloperMode = false;
    }

    // A Play that faded out started the location's loading thread, which reads the properties and
    // the current player: it has ended when this returns.
    void StopLocationLoading()
    {
        if (const std::shared_ptr<LocationLoadingThread>& loading = app.GetLocationLoadingThread()) {
            loading->RequestStop();
            while (loading->IsRunning())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        world.work.Write(relative, content);
    }
    // A new current player, with or without the extra-content file the game structure reads.
    void NewPlayer(const std::string& name, bool extra)
    {
        const std::string extraFile = "localized/en/!ce/CollectorsEdition.xml";
        if (extra)
            Write(extraFile, R"(<CollectorsEdition SG_Path="sg/" CE_Path="ce/"/>)");
        else
            std::filesystem::remove(world.work.Folder() + extraFile);
        app.ReloadGameStructure();
        world.holder.Get().CreateProfile(name, true);
    }

    // The menu on the screen, run through its fade-in (frames of 20 ms, each drawn).
    // The first time as the game shows it (its first ContinueGame), later directly.
    MainScreen& ShowMenu()
    {
        if (mShownBefore)
            app.ShowMainMenu();
        else
            app.ContinueGame();
        mShownBefore = true;
        MainScreen* menu = app.GetMainScreen();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            app.GetWidgetManager()->AdvanceWidgets(2.0f);
            Graphics g(&render);
            app.GetWidgetManager()->DrawWidgets(g);
        }
    }
    // A click of the left button, through the widget manager.
    void Click(int x, int y)
    {
        Fw::WidgetManager& screen = *app.GetWidgetManager();
        screen.MouseMove(x, y);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
    }
    // The widget a click at (x, y) reaches.
    Fw::Widget* HitAt(int x, int y)
    {
        int localX = 0;
        int localY = 0;
        return app.GetWidgetManager()->GetWidgetAt(x, y, localX, localY);
    }

    // A stand-in of the demo's notice board put on the menu as the application puts its board:
    // above the menu's own widgets, in the lower right corner.
    void PutNoticeBoard(MainScreen& menu)
    {
        board.SetBounds(700, 578, 312, 180);
        board.SetVisible(true);
        menu.AddChild(&board);
        world.app->noticeBoard = &board;
    }
    // One frame advanced and drawn; the share of the board's light that reaches the screen in it.
    double BoardLightOfAFrame()
    {
        render.calls.clear();
        Frames(1);
        return BoardLight(render);
    }

    // Outlives the menus of the world, whose child it may be.
    NoticeBoardStandIn board;
    FrontEndTest::FrontEndWorld world { false };
    GameApp& app = *world.app;
    Plat::FakeMessageBox boxes;
    Velk::AppProps props;
    TestSupport::RecordingRender render { { 0, 0, 1024, 768 } };
    bool mShownBefore = false;
};

TEST_F(MainScreenTest, ClicksWaitForTheFadeInAndPlayWithADifficultyFadesOut)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    world.holder.Get().CreateProfile("Anna", true);
    GetCurrentProfileForWrite().Progress.Difficulty = 1;
    MainScreen& menu = ShowMenu();
    ASSERT_EQ(menu.GetButtons().size(), 4u);
    EXPECT_NE(menu.GetBackScene(), nullptr);
    ASSERT_NE(menu.GetSlideshow(), nullptr) << "a slide gives a slideshow";
    EXPECT_EQ(menu.GetButtons()[3]->GetCommandId(), -1);
    EXPECT_EQ(menu.GetPaths().buttons[2].text, "Anna") << "the player's name shows";

    Frames(25);
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingIn);
    menu.ButtonDepress(MainScreen::CommandPlay);
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingIn) << "a click during the fade-in does nothing";
    const auto resting = [&] {
        return std::count_if(menu.GetButtons().begin(), menu.GetButtons().end(),
            [](const SGxObjButtonPtr& button) { return button->mDisabled; });
    };
    EXPECT_EQ(resting(), 4) << "the buttons show no light and take no click while the menu fades in";
    Frames(30);
    EXPECT_EQ(menu.GetState(), MainScreen::StateIdle);
    EXPECT_TRUE(menu.ButtonsEnabled());
    EXPECT_EQ(resting(), 0) << "the buttons wake with the menu";

    menu.ButtonDepress(MainScreen::CommandPlay);
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut);
    EXPECT_TRUE(menu.IsModal());
    EXPECT_EQ(menu.GetPaths().buttons[2].text, "") << "the modal state hides the name";
    Frames(55);
    EXPECT_EQ(app.GetMainScreen(), nullptr) << "faded out, the menu goes and the game goes on";
    EXPECT_NE(app.GetLocationLoadingScreen(), nullptr);
}

// Play goes on by the extra content and its flags, by whether every step is played, by the
// difficulty and by the developer's default: the game starts (the menu fades out), or the
// difficulty choice, the new-game question or the play-mode choice opens over the dimmed menu.
TEST_F(MainScreenTest, ThePlayDecision)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    enum Outcome { Starts, AsksDifficulty, AsksNewGame, AsksPlayMode };
    const struct {
        const char* name;
        bool extra; // the extra content is present
        bool askExtra; // the profile's CE_AskExtraPlay
        bool dontAsk; // the property "DontAskExtraPlay"
        bool finished; // every step of the main game played
        int difficulty;
        bool developer;
        int preset; // -2: no "DefaultDifficulty"
        Outcome outcome;
        int chosen;
    } cases[] = {
        { "chosen before", false, true, false, false, 1, false, -2, Starts, 1 },
        { "developer default", false, true, false, false, -1, true, 1, Starts, 1 },
        { "developer default outside developer mode", false, true, false, false, -1, false, 1, AsksDifficulty,
            -1 },
        { "negative developer default", false, true, false, false, -1, true, -1, AsksDifficulty, -1 },
        { "no default", false, true, false, false, -1, true, -2, AsksDifficulty, -1 },
        { "every step played", false, true, false, true, 1, false, -2, AsksNewGame, 1 },
        { "extra content still offered", true, true, false, false, 1, false, -2, AsksPlayMode, 1 },
        { "extra content not asked for", true, false, false, false, 1, false, -2, Starts, 1 },
        { "extra content never asked", true, true, true, false, 1, false, -2, Starts, 1 },
        { "extra content opened by the finished game", true, false, false, true, 1, false, -2, AsksPlayMode,
            1 },
    };
    for (const auto& c : cases) {
        NewPlayer(c.name, c.extra);
        ProfileRecord& profile = GetCurrentProfileForWrite();
        profile.Progress.Difficulty = c.difficulty;
        profile.CE_AskExtraPlay = c.askExtra;
        if (c.finished)
            profile.Progress.Scenes.push_back("one");
        Velk::gDeveloperMode = c.developer;
        props.Clear();
        props.Set("DontAskExtraPlay", c.dontAsk);
        if (c.preset != -2)
            props.Set("DefaultDifficulty", c.preset);
        MainScreen& menu = ShowMenu();
        Frames(60);
        menu.ButtonDepress(MainScreen::CommandPlay);
        EXPECT_EQ(menu.GetState() == MainScreen::StateFadingOut, c.outcome == Starts) << c.name;
        EXPECT_EQ(menu.GetDifficultyDialog() != nullptr, c.outcome == AsksDifficulty) << c.name;
        EXPECT_EQ(menu.GetNewGameDialog() != nullptr, c.outcome == AsksNewGame) << c.name;
        EXPECT_EQ(menu.GetPlayModeChoice() != nullptr, c.outcome == AsksPlayMode) << c.name;
        EXPECT_TRUE(menu.IsModal()) << c.name;
        EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, c.chosen) << c.name;
        EXPECT_EQ(GetCurrentProfile().CE_Enabled, c.extra && c.finished) << c.name;
        app.RemoveMainScreen();
    }
}

// Every step played: Cancel leaves the player's game as it was; OK starts anew (the progress
// reset, a first start again) and asks for the difficulty, whose choice starts the game.
TEST_F(MainScreenTest, TheNewGameQuestion)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    world.holder.Get().CreateProfile("Anna", true);
    ProfileRecord& profile = GetCurrentProfileForWrite();
    profile.Progress.Difficulty = 1;
    profile.Progress.Scenes.push_back("one");
    profile.FirstStart = false;
    MainScreen& menu = ShowMenu();
    Frames(60);
    menu.ButtonDepress(MainScreen::CommandPlay);
    ASSERT_NE(menu.GetNewGameDialog(), nullptr);
    menu.GetNewGameDialog()->ButtonDepress(NewGameDialog::kCancel);
    EXPECT_EQ(menu.GetNewGameDialog(), nullptr);
    EXPECT_FALSE(menu.IsModal());
    EXPECT_EQ(GetCurrentProfile().Progress.Scenes.size(), 1u);
    EXPECT_EQ(menu.GetState(), MainScreen::StateIdle);

    menu.ButtonDepress(MainScreen::CommandPlay);
    ASSERT_NE(menu.GetNewGameDialog(), nullptr);
    menu.GetNewGameDialog()->ButtonDepress(NewGameDialog::kOk);
    EXPECT_EQ(menu.GetNewGameDialog(), nullptr);
    EXPECT_TRUE(GetCurrentProfile().Progress.Scenes.empty());
    EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, -1);
    EXPECT_TRUE(GetCurrentProfile().FirstStart) << "the next location would keep the old game's photos";
    ASSERT_NE(menu.GetDifficultyDialog(), nullptr);
    EXPECT_TRUE(menu.IsModal());
    menu.GetDifficultyDialog()->CheckboxToggled(CChooseDifficulty::kHard, true);
    menu.GetDifficultyDialog()->ButtonDepress(CChooseDifficulty::kOk);
    EXPECT_EQ(menu.GetDifficultyDialog(), nullptr);
    EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, 1);
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut) << "the new game starts";
}

// Cancel on the difficulty choice and on the play-mode choice starts nothing: the dialog goes, the
// menu is idle and clickable again, and no other question follows.
TEST_F(MainScreenTest, CancelOnEitherChoiceStartsNothing)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    const struct {
        const char* name;
        bool extra; // the extra content is present: the play-mode choice opens
        void (*cancel)(MainScreen&);
    } cases[] = {
        { "difficulty", false,
            [](MainScreen& m) { m.GetDifficultyDialog()->ButtonDepress(CChooseDifficulty::kCancel); } },
        { "play mode", true,
            [](MainScreen& m) { m.GetPlayModeChoice()->ButtonDepress(TempChooseClass::kCancel); } },
    };
    for (const auto& c : cases) {
        NewPlayer(c.name, c.extra);
        GetCurrentProfileForWrite().CE_AskExtraPlay = true;
        MainScreen& menu = ShowMenu();
        Frames(60);
        menu.ButtonDepress(MainScreen::CommandPlay);
        ASSERT_TRUE(menu.GetDifficultyDialog() != nullptr || menu.GetPlayModeChoice() != nullptr) << c.name;
        c.cancel(menu);
        EXPECT_EQ(menu.GetState(), MainScreen::StateIdle) << c.name;
        EXPECT_FALSE(menu.IsModal()) << c.name;
        EXPECT_EQ(menu.GetDifficultyDialog(), nullptr) << c.name;
        EXPECT_EQ(menu.GetPlayModeChoice(), nullptr) << c.name;
        EXPECT_EQ(menu.GetNewGameDialog(), nullptr) << c.name;
        EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, -1) << c.name;
        Frames(60);
        EXPECT_NE(app.GetMainScreen(), nullptr) << c.name << ": the game started";
        app.RemoveMainScreen();
    }
}

// Whether every step is played is the current player's: after a switch to another player in the
// player dialog, Play goes on by the new player's progress.
TEST_F(MainScreenTest, PlayAfterASwitchOfPlayerGoesOnByTheNewPlayersProgress)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    world.holder.Get().CreateProfile("Bert", true);
    GetCurrentProfileForWrite().Progress.Difficulty = 1;
    world.holder.Get().CreateProfile("Anna", true);
    ProfileRecord& anna = GetCurrentProfileForWrite();
    anna.Progress.Difficulty = 1;
    anna.Progress.Scenes.push_back("one");
    MainScreen& menu = ShowMenu();
    Frames(60);
    menu.ButtonDepress(MainScreen::CommandNotYou);
    Profile* dialog = menu.GetProfileDialog();
    ASSERT_NE(dialog, nullptr);
    int bert = -1;
    for (int i = 0; i < dialog->GetList()->GetLineCount(); ++i)
        if (dialog->GetList()->GetLine(i) == "Bert")
            bert = i;
    ASSERT_GE(bert, 0);
    dialog->ListLineClicked(Profile::kList, bert, 1);
    dialog->ButtonDepress(Profile::kOk);
    ASSERT_EQ(GetCurrentProfileName(), "Bert");
    menu.ButtonDepress(MainScreen::CommandPlay);
    EXPECT_EQ(menu.GetNewGameDialog(), nullptr) << "Anna's finished game asked Bert to start anew";
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut);
}

// With no player yet, the first update opens the new-player entry over the dimmed menu, without
// Cancel; the typed name becomes the player, written at once, and the menu shows it.
TEST_F(MainScreenTest, WithoutAPlayerTheFirstUpdateAsksForOne)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    ASSERT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    MainScreen& menu = ShowMenu();
    EXPECT_EQ(menu.GetPaths().buttons[2].text, "") << "no player, no name";
    Frames(1);
    Profile* dialog = menu.GetProfileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetState(), Profile::NewPlayer);
    EXPECT_EQ(dialog->GetButton(Profile::kCancelNew)->mParent, nullptr) << "nobody to go back to";
    EXPECT_TRUE(menu.IsModal());
    const std::string name = "Ren\xC3\xA9"
                             "e";
    for (const char c : name)
        app.GetWidgetManager()->CharTyped(static_cast<unsigned char>(c));
    EXPECT_EQ(dialog->GetEdit()->mText, name);
    Frames(60);
    Click(512, 416);
    EXPECT_EQ(menu.GetProfileDialog(), nullptr);
    EXPECT_FALSE(menu.IsModal());
    EXPECT_EQ(GetCurrentProfileName(), name);
    EXPECT_EQ(menu.GetPaths().buttons[2].text, name);
    world.holder.Get().LoadAllProfiles();
    std::vector<std::string> names;
    world.holder.Get().GetProfileNames(names);
    EXPECT_EQ(names, std::vector<std::string> { name }) << "read back from the files";
}

// While a dialog of the menu is open, the name and the notice board are gone and the overlay takes
// the clicks meant for the buttons; closing the dialog brings them back. The credits close into the options,
// as do the options' own credits.
TEST_F(MainScreenTest, TheModalStateOfTheDialogs)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    world.holder.Get().CreateProfile("Anna", true);
    MainScreen& menu = ShowMenu();
    PutNoticeBoard(menu);
    Frames(60);
    SGxObjButton* odd = menu.GetButtons()[3].get();
    ASSERT_EQ(HitAt(100, 100), odd);
    OptionsMenu& options = *menu.GetOptionsMenu();
    const struct {
        MainScreen::Command command;
        bool (*open)(MainScreen&);
        void (*close)(MainScreen&);
    } cases[] = {
        { MainScreen::CommandNotYou,
            [](MainScreen& m) {
                return m.GetProfileDialog() != nullptr
                    && m.GetProfileDialog()->GetState() == Profile::PlayerList;
            },
            [](MainScreen& m) { m.GetProfileDialog()->ButtonDepress(Profile::kOk); } },
        { MainScreen::CommandOptions, [](MainScreen& m) { return m.GetOptionsMenu()->IsShown(); },
            [](MainScreen& m) { m.GetOptionsMenu()->ButtonDepress(OptionsMenu::kBack); } },
        { MainScreen::CommandCredits,
            [](MainScreen& m) { return m.GetCredits() != nullptr && !m.GetOptionsMenu()->IsShown(); },
            [](MainScreen& m) {
                m.GetCredits()->ButtonDepress(CreditsScreen::kBack);
                EXPECT_EQ(m.GetCredits(), nullptr);
                EXPECT_TRUE(m.GetOptionsMenu()->IsShown()) << "the credits close into the options";
                EXPECT_TRUE(m.IsModal());
                m.GetOptionsMenu()->ButtonDepress(OptionsMenu::kBack);
            } },
    };
    for (const auto& c : cases) {
        menu.ButtonDepress(c.command);
        EXPECT_TRUE(c.open(menu)) << c.command;
        EXPECT_TRUE(menu.IsModal()) << c.command;
        EXPECT_EQ(menu.GetPaths().buttons[2].text, "") << c.command;
        EXPECT_NE(HitAt(100, 100), odd) << c.command;
        EXPECT_FALSE(board.mVisible) << c.command << ": the notice board stays under the dialog";
        c.close(menu);
        EXPECT_TRUE(board.mVisible) << c.command;
        EXPECT_FALSE(menu.IsModal()) << c.command;
        EXPECT_FALSE(options.IsShown()) << c.command;
        EXPECT_EQ(menu.GetPaths().buttons[2].text, "Anna") << c.command;
        EXPECT_EQ(HitAt(100, 100), odd) << c.command;
    }

    menu.ButtonDepress(MainScreen::CommandOptions);
    options.ButtonPress(OptionsMenu::kCredits);
    ASSERT_NE(options.GetCreditsDialog(), nullptr);
    options.GetCreditsDialog()->ButtonDepress(CreditsScreen::kBack);
    EXPECT_EQ(options.GetCreditsDialog(), nullptr);
    EXPECT_TRUE(options.IsShown()) << "the options' credits close into the options";
    EXPECT_TRUE(menu.IsModal());
}

// However Play comes to start the game, the notice board stays on the menu as it fades out: dimmed
// with the menu at once, then darker frame by frame until the menu goes, its clicks taken by the
// overlay. A dialog that Play opens first takes the board away while it is open.
TEST_F(MainScreenTest, TheNoticeBoardFadesOutWithTheMenu)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    const struct {
        const char* name;
        bool extra; // the extra content is present: the play-mode choice opens
        int difficulty;
        void (*answer)(MainScreen&); // answers the dialog Play opened; null: Play fades out at once
    } cases[] = {
        { "a difficulty chosen before", false, 1, nullptr },
        { "the difficulty chosen", false, -1,
            [](MainScreen& m) {
                m.GetDifficultyDialog()->CheckboxToggled(CChooseDifficulty::kEasy, true);
                m.GetDifficultyDialog()->ButtonDepress(CChooseDifficulty::kOk);
            } },
        { "the normal play chosen", true, 1,
            [](MainScreen& m) { m.GetPlayModeChoice()->ButtonDepress(TempChooseClass::kNormalPlay); } },
    };
    for (const auto& c : cases) {
        NewPlayer(c.name, c.extra);
        GetCurrentProfileForWrite().Progress.Difficulty = c.difficulty;
        GetCurrentProfileForWrite().CE_AskExtraPlay = true;
        MainScreen& menu = ShowMenu();
        PutNoticeBoard(menu);
        Frames(60);
        EXPECT_EQ(BoardLightOfAFrame(), 1.0) << c.name;
        menu.ButtonDepress(MainScreen::CommandPlay);
        if (c.answer != nullptr) {
            EXPECT_EQ(BoardLightOfAFrame(), -1.0) << c.name << ": the board shows with a dialog";
            c.answer(menu);
        }
        ASSERT_EQ(menu.GetState(), MainScreen::StateFadingOut) << c.name;
        EXPECT_NE(HitAt(850, 660), &board) << c.name << ": the board takes clicks past the overlay";
        std::vector<double> lights;
        for (double light = BoardLightOfAFrame(); app.GetMainScreen() == &menu && lights.size() < 100;
             light = BoardLightOfAFrame())
            lights.push_back(light);
        ASSERT_EQ(app.GetMainScreen(), nullptr) << c.name << ": the menu stays";
        ASSERT_GE(lights.size(), 45u) << c.name;
        EXPECT_EQ(std::count(lights.begin(), lights.end(), -1.0), 0)
            << c.name << ": frames without the board";
        EXPECT_NEAR(lights.front(), 65.0 / 255, 0.02) << c.name << ": not dimmed as under a dialog";
        const auto lighter
            = std::adjacent_find(lights.begin(), lights.end(), [](double a, double b) { return b >= a; });
        EXPECT_TRUE(lighter == lights.end()) << c.name << ": the board does not darken after frame "
                                             << std::distance(lights.begin(), lighter) + 1;
        EXPECT_LT(lights.back(), 0.01) << c.name;
        EXPECT_EQ(board.mParent, nullptr) << c.name << ": the board stays after the menu";
        // The next case changes the player, which the loading started by this one reads.
        StopLocationLoading();
    }
}

TEST_F(MainScreenTest, NoSlidesNoLinksAndAMissingBackSceneIsReported)
{
    Write("mainmenu/mainmenu.xml",
        R"(<MainScreen BackPath="missing"><Button id="Play" rect="1,1,2,2"/></MainScreen>)");
    Write("publisher/WebLink1.xml", R"(<Publisher><Website Text="one" Font="FONT_BODY"/></Publisher>)");
    world.holder.Get().CreateProfile("Anna", true);
    MainScreen& menu = ShowMenu();
    EXPECT_EQ(menu.GetSlideshow(), nullptr);
    EXPECT_TRUE(menu.GetWebLinks().empty()) << "no link file 0, no links";
    EXPECT_EQ(menu.GetBackScene(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("mainmenu/missing.xml"), std::string::npos) << boxes.Boxes()[0].text;
    Frames(60);
    EXPECT_EQ(menu.GetButtons().size(), 1u);
}

TEST_F(MainScreenTest, AMenuFileWithoutPlayReportsOnceAndPlainButtonsStandIn)
{
    for (const char* file : { "", R"(<MainScreen><Button id="Credits" rect="1,1,2,2"/></MainScreen>)" }) {
        if (*file != '\0')
            Write("mainmenu/mainmenu.xml", file);
        const std::size_t before = boxes.Boxes().size();
        world.holder.Get().CreateProfile("Anna", true);
        GetCurrentProfileForWrite().Progress.Difficulty = 0;
        MainScreen& menu = ShowMenu();
        EXPECT_EQ(boxes.Boxes().size(), before + 1) << file;
        ASSERT_NE(menu.GetFallbackPlayButton(), nullptr) << file;
        Frames(60);
        menu.GetFallbackPlayButton()->mListener->ButtonDepress(MainScreen::CommandPlay);
        EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut) << "a game can still be started";
        app.RemoveMainScreen();
    }
}

// Fonts a menu button names that the resources lack are reported once, at the menu's loading,
// naming the file and each id; the buttons draw in the default font and without a second layer.
TEST_F(MainScreenTest, ButtonFontsTheResourcesLackAreReportedOnceAndTheDefaultStandsIn)
{
    Write("mainmenu/mainmenu.xml", R"(<MainScreen>
  <Button id="Play" rect="512,300,200,60" font="FONT_NONE"/>
  <Button id="PlayerName" rect="512,200,300,40" font="FONT_MENU_PLAYER_NAME" font2="FONT_GONE"/>
</MainScreen>)");
    world.holder.Get().CreateProfile("Anna", true);
    MainScreen& menu = ShowMenu();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string text = boxes.Boxes()[0].text;
    for (const char* named : { "mainmenu/mainmenu.xml", "\"Play\": no font \"FONT_NONE\"",
             "\"PlayerName\": no font \"FONT_GONE\"" })
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    EXPECT_EQ(text.find("FONT_MENU_PLAYER_NAME\""), std::string::npos) << text;
    ASSERT_EQ(menu.GetButtons().size(), 2u);
    EXPECT_EQ(menu.GetButtons()[0]->GetFont(), world.resources.GetFont("FONT_MENU_PLAYER_NAME_BIG"));
    EXPECT_EQ(menu.GetButtons()[1]->GetFont(), world.resources.GetFont("FONT_MENU_PLAYER_NAME"));
    Frames(60);
}

} // namespace
