// The demo's front-end dialogs drawn with the demo's own art, texts and fonts as the game loads
// them: the quit question over the title screen, drawn by the OpenGL device offscreen and read back,
// and the credits in their frame, drawn by the software renderer; each against its expected picture.

#include "game/App/FrameShots.h"
#include "game/App/GameApp.h"
#include "game/FrontEnd/CreditsScreen.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/FrontEnd/TitleScreen.h"
#include "game/Profile/ProfileManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/OffscreenVideo.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/core/AppPaths.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/sound/SoundManagerNull.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

const testing::Environment* const gFrontEndVideo
    = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

class FrontEndDemoApp : public GameApp {
public:
    // The silent sound manager the game starts with when no audio device opens: the manifest's
    // sounds load through it.
    FrontEndDemoApp() { mSoundManager = new Tesk::SoundManagerNull; }
    using GameApp::InitResources;
    using GameApp::LoadingThreadBody;
};

class DemoFrontEndTest : public ::testing::Test {
protected:
    DemoFrontEndTest()
    {
        work.files.SetExternalSearch(true);
        paths.userDataDir = work.Folder();
        SetAppPaths(&paths);
        EXPECT_TRUE(app.InitResources());
        app.LoadingThreadBody();
        EXPECT_NE(app.GetTextInImageManager(), nullptr);
        screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    }
    ~DemoFrontEndTest() override
    {
        screen.RemoveAllChildren(false, false);
        SetAppPaths(nullptr);
    }

    boost::intrusive_ptr<Fw::MemoryImage> SoftwareFrame()
    {
        TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(1024, 768, 0xFF000000);
        Fw::MemoryImageRender render(*target);
        Graphics g(&render);
        screen.DrawWidgets(g);
        return target;
    }

    Plat::FakeMessageBox boxes { Plat::kMsgOk };
    TestSupport::ResourceWorkspace work { "DemoFrontEndTest" };
    TestSupport::WorkingDirectory demo { QUORVIN_BINARY_DIR "/data/demo-staged" };
    AppPaths paths;
    FrontEndDemoApp app;
    ProfileManagerHolder holder { "Profiles.xml" };
    Fw::WidgetManager screen { nullptr };
};

TEST_F(DemoFrontEndTest, TheQuitQuestionOverTheTitleScreen)
{
    TitleScreen title;
    title.SetBounds(0, 0, 1024, 768);
    screen.AddChild(&title);
    for (int step = 0; step < 150; ++step)
        title.Advance(2);
    QuitDialog quit;
    screen.AddChild(&quit);
    for (int step = 0; step < 30; ++step)
        quit.Advance(2);
    ASSERT_NE(quit.GetCaption(), nullptr);

    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice())
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    Fw::D3DInterface& renderer = *display.GetRenderer();
    ASSERT_TRUE(renderer.BeginFrame(nullptr, 0xFF000000));
    {
        Graphics g(&renderer);
        screen.DrawWidgets(g);
    }
    renderer.EndFrame();
    const boost::intrusive_ptr<Fw::MemoryImage> shot = ReadBackFrame(renderer);
    ASSERT_TRUE(shot);
    // The title's lamp flickers with the clock: a few pixels may move.
    TestSupport::ExpectNearGolden(
        *TestSupport::HalfSize(*shot), "frontend/quit_over_title.png", 12, 512 * 384 / 100);
}

TEST_F(DemoFrontEndTest, TheCreditsScrollInTheirFrame)
{
    struct Owner : CreditsScreenInterface {
        void OpenCredits() override { }
        void OnCreditsClosed() override { }
    } owner;
    // Over the game, as the options menu shows them.
    struct Backdrop : Fw::Widget {
        void Draw(Graphics& g) override
        {
            if (Fw::ImagePtr picture
                = GameApp::Instance()->GetResourceManager()->GetImage("IMAGE_SCREEN_LOADING"))
                g.DrawImage(picture.get(), 0, 0);
        }
    } backdrop;
    backdrop.SetBounds(0, 0, 1024, 768);
    screen.AddChild(&backdrop);
    CreditsScreen credits(owner);
    screen.AddChild(&credits);
    // Eight seconds in: the text has risen 200 pixels into the window.
    for (int step = 0; step < 400; ++step)
        credits.Advance(2);
    EXPECT_EQ(credits.GetTextTop(), 462);
    TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*SoftwareFrame()), "frontend/credits.png");
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
