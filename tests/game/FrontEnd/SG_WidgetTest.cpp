#include "game/FrontEnd/SG_Widget.h"

#include "MainMenuWorld.h"
#include "game/InLevel/PSButtonWidget.h"
#include "platform/VirtualKeys.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

struct ClosedCount : SG_Interface {
    void OnStrategyGuideClosed() override { ++closed; }
    int closed = 0;
};

// The viewer on the game's resource manager (GUI prototypes need the script-side one).
class SG_WidgetTest : public ::testing::Test {
protected:
    SG_WidgetTest()
    {
        work.Write("sg/guide.xml", "<Widget><Widget type=\"Group\" size=\"640 480\"/></Widget>");
        work.Write("sg/Pages.XML", "<Widget><Widget type=\"Group\" size=\"300 200\"/></Widget>");
        work.Write("sg/wide.xml", "<Widget><Widget type=\"Group\" size=\"800 600\"/></Widget>");
        work.WritePng("close.png", 40, 40, 0xFFC03030);
        EXPECT_TRUE(resources.ParseResourcesFile(work.WriteManifest("m.xml",
            "<Resources id=\"G\"><Image path=\"close.png\" id=\"IMAGE_BUTTON_CONT_CLOSE\"/></Resources>")))
            << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("G")) << resources.GetErrorText();
        app = std::make_unique<MainMenuTest::MainMenuApp>(&resources);
    }
    ~SG_WidgetTest() override { app->GetWidgetManager()->RemoveAllChildren(false, false); }

    // The screen point at the centre of the close button as it is drawn.
    static Fw::TPoint<int> CloseButtonCentre(const SG_Widget& viewer)
    {
        const PSButtonWidget& button = *viewer.GetCloseButton();
        return { viewer.mX + button.mX + button.mWidth / 2, viewer.mY + button.mY + button.mHeight / 2 };
    }
    // The close button lies wholly inside the viewer's panel.
    static void ExpectTheCloseButtonInside(const SG_Widget& viewer)
    {
        const PSButtonWidget& button = *viewer.GetCloseButton();
        EXPECT_GT(button.mWidth, 0);
        EXPECT_GE(button.mX, 0);
        EXPECT_GE(button.mY, 0);
        EXPECT_LE(button.mX + button.mWidth, viewer.mWidth) << "the close button lies right of the panel";
        EXPECT_LE(button.mY + button.mHeight, viewer.mHeight);
    }
    // A left click at the close button's centre, through the widget manager.
    void ClickTheCloseButton(const SG_Widget& viewer)
    {
        const Fw::TPoint<int> at = CloseButtonCentre(viewer);
        Fw::WidgetManager& screen = *app->GetWidgetManager();
        screen.MouseMove(at.mX, at.mY);
        screen.MouseDown(at.mX, at.mY, Fw::ClickLeft);
        screen.MouseUp(at.mX, at.mY, Fw::ClickLeft);
    }

    TestSupport::TestRenderImages renderImages;
    TestSupport::ResourceWorkspace work { "SG_WidgetTest" };
    TestSupport::WorkingDirectory cwd { work.Folder() };
    Tesk::ResourceManager resources { &work.sounds };
    std::unique_ptr<MainMenuTest::MainMenuApp> app;
};

TEST_F(SG_WidgetTest, TheContentIsCentredOnTheScreen)
{
    SG_Widget viewer("ignored");
    EXPECT_EQ(viewer.GetRect(), Fw::TRect<int>(112, 84, 800, 600));
    ClosedCount owner;
    ASSERT_TRUE(viewer.Open("sg/guide", &owner)) << "\".xml\" appended";
    EXPECT_EQ(viewer.GetRect(), Fw::TRect<int>(192, 144, 640, 480));
    ASSERT_NE(viewer.GetContent(), nullptr);
    EXPECT_EQ(viewer.GetContent()->mParent, &viewer);
    EXPECT_FALSE(viewer.ShowsError());

    ASSERT_TRUE(viewer.Open("sg/Pages.XML", &owner)) << "an \".xml\" in any case is kept";
    EXPECT_EQ(viewer.GetRect(), Fw::TRect<int>(362, 284, 300, 200));
    EXPECT_EQ(viewer.GetPath(), "sg/Pages.XML");
}

TEST_F(SG_WidgetTest, AFileThatDoesNotLoadLeavesAnEmptyPanelThatShowsTheError)
{
    SG_Widget viewer("ignored");
    ClosedCount owner;
    ASSERT_TRUE(viewer.Open("sg/guide", &owner));
    EXPECT_FALSE(viewer.Open("sg/missing", &owner));
    EXPECT_EQ(viewer.GetContent(), nullptr) << "the previous content is dropped";
    EXPECT_TRUE(viewer.ShowsError());
    app->GetWidgetManager()->AddChild(&viewer);
    ExpectTheCloseButtonInside(viewer);
    ClickTheCloseButton(viewer);
    EXPECT_EQ(owner.closed, 1) << "the close button still works";
}

TEST_F(SG_WidgetTest, TheCloseButtonTellsTheOwnerOncePerClick)
{
    SG_Widget viewer("ignored");
    viewer.ButtonDepress(SG_Widget::kCloseButton); // no owner yet: nothing
    ClosedCount owner;
    viewer.Open("sg/guide", &owner);
    app->GetWidgetManager()->AddChild(&viewer);
    ExpectTheCloseButtonInside(viewer);
    ClickTheCloseButton(viewer);
    ClickTheCloseButton(viewer);
    viewer.ButtonDepress(7);
    EXPECT_EQ(owner.closed, 2);
}

// Each page opened puts the close button on top of it: the widget under the button's picture is the
// button, and a click there tells the owner.
TEST_F(SG_WidgetTest, TheCloseButtonLiesOnTopOfEachOpenedPage)
{
    SG_Widget viewer("ignored");
    app->GetWidgetManager()->AddChild(&viewer);
    ClosedCount owner;
    for (const int opened : { 1, 2 }) {
        ASSERT_TRUE(viewer.Open("sg/wide", &owner));
        const Fw::TPoint<int> at = CloseButtonCentre(viewer);
        int x = 0;
        int y = 0;
        EXPECT_EQ(app->GetWidgetManager()->GetWidgetAt(at.mX, at.mY, x, y), viewer.GetCloseButton())
            << "open " << opened;
        ClickTheCloseButton(viewer);
        EXPECT_EQ(owner.closed, opened);
    }
}

// The close button as the player meets it: the fixture's close image of 40 x 40 pixels, the
// viewer in a widget manager of its own over the 1024 x 768 screen.
class SG_WidgetCloseButtonTest : public SG_WidgetTest {
protected:
    SG_WidgetCloseButtonTest() { screen.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 }); }
    ~SG_WidgetCloseButtonTest() override { screen.RemoveAllChildren(false, false); }

    Fw::WidgetManager screen { nullptr };
};

// Every page moves the close button into the top right corner of the panel it sizes, where a click
// reaches it; Escape closes the viewer as well.
TEST_F(SG_WidgetCloseButtonTest, TheCloseButtonLiesInThePanelsCornerAndEscapeCloses)
{
    SG_Widget viewer("ignored");
    ClosedCount owner;
    int closed = 0;
    for (const char* page : { "sg/guide", "sg/Pages.XML" }) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(viewer.Open(page, &owner));
        if (viewer.mParent == nullptr)
            screen.AddChild(&viewer);
        PSButtonWidget* close = viewer.GetCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetRect(), Fw::TRect<int>(viewer.mWidth - 40, 0, 40, 40));
        const int x = viewer.mX + viewer.mWidth - 20;
        const int y = viewer.mY + 20;
        int localX = 0;
        int localY = 0;
        EXPECT_EQ(screen.GetWidgetAt(x, y, localX, localY), close);
        screen.MouseMove(x, y);
        screen.MouseDown(x, y, Fw::ClickLeft);
        screen.MouseUp(x, y, Fw::ClickLeft);
        EXPECT_EQ(owner.closed, ++closed);
        screen.KeyDown(Plat::Vk::kEscape);
        screen.KeyUp(Plat::Vk::kEscape);
        EXPECT_EQ(owner.closed, ++closed);
    }
}

} // namespace
