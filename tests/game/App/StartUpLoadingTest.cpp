// The start-up loading thread's work and its end on the main thread: the group "Game", the game
// structure, and the end of the game when either cannot be had.
#include "game/App/GameApp.h"
#include "game/Dialogues/TextInImageManager.h"
#include "game/FrontEnd/TitleScreen.h"
#include "game/ME/ParallaxBoard.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StartUpApp : public GameApp {
public:
    using GameApp::InitResources;
    using GameApp::LoadingThreadBody;
    using GameApp::mTitleScreen;
    using GameApp::OnLoadingDone;
};

class StartUpLoadingTest : public ::testing::Test {
protected:
    StartUpLoadingTest()
    {
        work.files.SetExternalSearch(true);
        paths.userDataDir = work.Folder();
        SetAppPaths(&paths);
        work.WritePng("bar.png", 4, 4, 0xFFFFFFFF);
    }
    ~StartUpLoadingTest() override { SetAppPaths(nullptr); }

    // The loading screen's images, the text boxes' frames and the dialog font (but for the
    // resource missingFrame), and in the group "Game" the menu images of ids.
    void WriteManifest(const std::vector<std::string>& gameImages, const std::string& missingFrame = "")
    {
        std::string game;
        for (const std::string& id : gameImages)
            game += "<Image path=\"bar.png\" id=\"" + id + "\"/>";
        std::string frames = "<SetDefaults idprefix=\"\"/>";
        for (const char* prefix : { "IMAGE_DIALOG_BORDER_", "IMAGE_GUI_TEXT_BORDER_" })
            for (const std::string& id : BorderImageIds(prefix))
                if (id != missingFrame)
                    frames += "<Image path=\"bar.png\" id=\"" + id + "\"/>";
        if (missingFrame != TextInImageManager::kDialogFont)
            frames += "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_DIALOG\" size=\"12\"/>";
        work.WriteManifest("localized/en/properties/resources.xml",
            "<Resources id=\"App.Init\"><SetDefaults idprefix=\"IMAGE_SCREEN_\"/>"
            "<Image path=\"bar.png\" id=\"LOADING_PROGRESS\"/><Image path=\"bar.png\" "
            "id=\"LOADING_PROGRESS_BACK\"/>"
                + frames + "</Resources><Resources id=\"Game\"><SetDefaults idprefix=\"IMAGE_\"/>" + game
                + "</Resources>");
    }
    // The start-up as the framework runs it: the loading thread's work, then its end.
    void StartUp()
    {
        ASSERT_TRUE(app.InitResources());
        app.LoadingThreadBody();
        app.OnLoadingDone();
    }
    std::string Log() const
    {
        Debug::FlushTrace();
        Debug::FlushLog();
        return work.log.Content();
    }

    TestSupport::ResourceWorkspace work { "StartUpLoadingTest" };
    TestSupport::WorkingDirectory cwd { work.Folder() };
    AppPaths paths;
    Plat::FakeMessageBox boxes;
    StartUpApp app;
};

const std::vector<std::string> kMenuImages = { "MENU_CIRCLE_BIG", "MENU_CIRCLE_SMALL", "MENU_FOUND",
    "PROFILE_FRAME_BIG", "PROFILE_FRAME_SMALL", "TEXT_CREDITS" };

// Everything there: the intro is made (not shown yet) and the title screen learns that loading is
// done; the progress counts every step.
TEST_F(StartUpLoadingTest, TheIntroWaitsForTheTitle)
{
    WriteManifest(kMenuImages);
    work.Write("locations/one/Location.xml", R"(<Location><Levels><Level path="a"/></Levels></Location>)");
    work.Write("locations/GameStructure.xml", R"(<GameStructure><Location path="one"/></GameStructure>)");
    auto* title = new TitleScreen;
    app.mTitleScreen = title;
    app.GetWidgetManager()->AddChild(title);
    ASSERT_TRUE(app.InitResources());
    app.GetProgress().total = 6 + 6;
    app.LoadingThreadBody();
    EXPECT_EQ(app.GetProgress().done.load(), 12);
    app.OnLoadingDone();
    EXPECT_FALSE(app.IsStartUpFailed());
    EXPECT_FALSE(app.IsShuttingDown());
    ASSERT_NE(app.GetCutSceneBoard(), nullptr);
    EXPECT_EQ(app.GetCutSceneBoard()->GetName(), "PX_intro");
    EXPECT_TRUE(app.GetCutSceneBoard()->GoesOnWithTheGame());
    EXPECT_EQ(app.GetCutSceneBoard()->mParent, nullptr);
    EXPECT_TRUE(title->IsLoadingDone());
    EXPECT_NE(app.GetTextInImageManager(), nullptr);
}

// A resource of the group "Game" that is missing, or a game structure without steps: the report
// names what failed, and the game ends instead of staying on the title screen.
TEST_F(StartUpLoadingTest, AFailedStartUpEndsTheGame)
{
    WriteManifest({ "MENU_CIRCLE_BIG" });
    StartUp();
    EXPECT_TRUE(app.IsStartUpFailed());
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_EQ(app.GetCutSceneBoard(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("IMAGE_MENU_CIRCLE_SMALL"), std::string::npos)
        << boxes.Boxes()[0].text;
    EXPECT_NE(Log().find("Start-up loading failed: the game ends"), std::string::npos);
}

// Every dialog and the front end draw their texts in the text boxes' frames, every speech in the
// dialog font: without one of them the game cannot be played and ends with a report that names it.
class StartUpTextBoxTest : public StartUpLoadingTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(StartUpTextBoxTest, AMissingTextBoxFrameOrDialogFontEndsTheGame)
{
    const std::string missing = GetParam();
    paths.company = "Quorvin";
    paths.title = "Ferry Crossing";
    WriteManifest(kMenuImages, missing);
    work.Write("locations/one/Location.xml", R"(<Location><Levels><Level path="a"/></Levels></Location>)");
    work.Write("locations/GameStructure.xml", R"(<GameStructure><Location path="one"/></GameStructure>)");
    StartUp();
    EXPECT_TRUE(app.IsStartUpFailed());
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_EQ(app.GetTextInImageManager(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Ferry Crossing") << "the game's title, as every box of the game";
    EXPECT_EQ(boxes.Boxes()[0].text,
        (missing.starts_with("FONT_") ? "Font resource not found: " : "Image resource not found: ") + missing
            + " (no such record in \"./localized/en/properties/resources.xml\")");
    EXPECT_NE(Log().find("Start-up loading failed: the game ends"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    StartUpLoadingTest, StartUpTextBoxTest, ::testing::Values("IMAGE_DIALOG_BORDER_RC", "FONT_DIALOG"));

TEST_F(StartUpLoadingTest, AGameWithoutStepsEndsTheGame)
{
    WriteManifest(kMenuImages);
    StartUp();
    EXPECT_TRUE(app.IsStartUpFailed());
    EXPECT_TRUE(app.IsShuttingDown());
    EXPECT_NE(
        Log().find("The game structure \"./locations/GameStructure.xml\" holds no step"), std::string::npos)
        << Log();
}

} // namespace
