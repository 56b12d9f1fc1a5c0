#include "game/FrontEnd/MainScreen.h"

#include "game/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonWidget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>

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

class MainScreenTest : public ::testing::Test {
protected:
    MainScreenTest()
    {
        Write("locations/GameStructure.xml", R"(<GameStructure><Location path="one"/></GameStructure>)");
        Write("locations/one/Location.xml", R"(<Location><Levels><Level path="a"/></Levels></Location>)");
        app.ReloadGameStructure();
        SetAppProps(&props);
    }
    ~MainScreenTest() override
    {
        app.GetWidgetManager()->RemoveAllChildren(false, false);
        SetAppProps(nullptr);
        Velk::gDeveloperMode = false;
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        log.Dir().Write(relative, content);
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

    TestSupport::ScopedLog log { "MainScreenTest" };
    TestSupport::WorkingDirectory cwd { log.Dir().Str() };
    VFS::MP files { true };
    Plat::FakeMessageBox boxes;
    Velk::AppProps props;
    ProfileManagerHolder holder { "Profiles.xml" };
    GameApp app;
    TestSupport::RecordingRender render { { 0, 0, 1024, 768 } };
    bool mShownBefore = false;
};

TEST_F(MainScreenTest, ClicksWaitForTheFadeInAndPlayWithADifficultyFadesOut)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    holder.Get().CreateProfile("Anna", true);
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
    Frames(30);
    EXPECT_EQ(menu.GetState(), MainScreen::StateIdle);
    EXPECT_TRUE(menu.ButtonsEnabled());

    menu.ButtonDepress(MainScreen::CommandPlay);
    EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut);
    EXPECT_TRUE(menu.IsModal());
    EXPECT_EQ(menu.GetPaths().buttons[2].text, "") << "the modal state hides the name";
    Frames(55);
    EXPECT_EQ(app.GetMainScreen(), nullptr) << "faded out, the menu goes and the game goes on";
    EXPECT_NE(app.GetLocationLoadingScreen(), nullptr);
}

TEST_F(MainScreenTest, PlayDecidesByTheDifficulty)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    const struct {
        const char* name;
        int difficulty;
        bool developer;
        int preset; // -2: no property
        int chosen;
    } cases[] = {
        { "chosen before", 1, false, -2, 1 },
        { "developer default", -1, true, 1, 1 },
        { "developer default not in developer mode", -1, false, 1, 0 },
        { "negative developer default", -1, true, -1, 0 },
        { "no default", -1, true, -2, 0 },
    };
    for (const auto& c : cases) {
        holder.Get().CreateProfile(c.name, true);
        GetCurrentProfileForWrite().Progress.Difficulty = c.difficulty;
        Velk::gDeveloperMode = c.developer;
        props.Clear();
        if (c.preset != -2)
            props.Set("DefaultDifficulty", c.preset);
        MainScreen& menu = ShowMenu();
        Frames(60);
        menu.ButtonDepress(MainScreen::CommandPlay);
        EXPECT_EQ(menu.GetState(), MainScreen::StateFadingOut) << c.name;
        EXPECT_EQ(GetCurrentProfile().Progress.Difficulty, c.chosen) << c.name;
        app.RemoveMainScreen();
    }
}

TEST_F(MainScreenTest, WithoutAPlayerTheFirstUpdateMakesOne)
{
    Write("mainmenu/mainmenu.xml", kMenu);
    Write("mainmenu/back.xml", kBackScene);
    ASSERT_EQ(GetCurrentProfileName(), ProfileManager::kDefaultName);
    MainScreen& menu = ShowMenu();
    EXPECT_EQ(menu.GetPaths().buttons[2].text, "") << "no player, no name";
    Frames(1);
    EXPECT_EQ(GetCurrentProfileName(), MainScreen::kFirstPlayerName);
    EXPECT_EQ(menu.GetPaths().buttons[2].text, MainScreen::kFirstPlayerName);
}

TEST_F(MainScreenTest, NoSlidesNoLinksAndAMissingBackSceneIsReported)
{
    Write("mainmenu/mainmenu.xml",
        R"(<MainScreen BackPath="missing"><Button id="Play" rect="1,1,2,2"/></MainScreen>)");
    Write("publisher/WebLink1.xml", R"(<Publisher><Website Text="one" Font="FONT_BODY"/></Publisher>)");
    holder.Get().CreateProfile("Anna", true);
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
        holder.Get().CreateProfile("Anna", true);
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

} // namespace
