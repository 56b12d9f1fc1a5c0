// The title screen on the main loop's time, advanced in steps of 10 ms: the publisher's logos,
// the white cover, the maker's logo scene and the fade and hold before it ends itself.
#include "game/FrontEnd/TitleScreen.h"
#include "game/App/GameApp.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TitleApp : public GameApp {
public:
    void RemoveTitleScreen() override { ++removals; }
    int removals = 0;
};

class TitleScreenTest : public ::testing::Test {
protected:
    TitleScreenTest() { work.files.SetExternalSearch(true); }
    ~TitleScreenTest() override { app.GetWidgetManager()->RemoveAllChildren(false, false); }

    // A scene with the logo's timing in its user properties.
    void WriteScene(const std::string& timing)
    {
        work.Write("objs/QuorvinLogo/quorvinlogo.obj.xml",
            "<SceneGraph><Resources/><Group name=\"Logo\"><UserProps name=\"Timing\">" + timing
                + "</UserProps><Primitive rect=\"0 0 10 10\" color=\"255 0 0 255\"/></Group></SceneGraph>");
    }
    TitleScreen& Show()
    {
        screen = std::make_unique<TitleScreen>();
        app.GetWidgetManager()->AddChild(screen.get());
        return *screen;
    }
    // Advances by steps of 10 ms until the screen asks to go (at most limit seconds); the seconds
    // it took.
    float SecondsUntilRemoved(float limit)
    {
        float seconds = 0;
        while (app.removals == 0 && seconds < limit) {
            screen->Advance(1.0f);
            seconds += 0.01f;
        }
        return seconds;
    }
    std::string Log() const
    {
        Debug::FlushTrace();
        Debug::FlushLog();
        return work.log.Content();
    }

    TestSupport::ResourceWorkspace work { "TitleScreenTest" };
    TestSupport::WorkingDirectory cwd { work.Folder() };
    Plat::FakeMessageBox boxes;
    TitleApp app;
    std::unique_ptr<TitleScreen> screen;
};

// Without any logo the white cover fades away over one second while the scene already plays; a
// scene file that cannot be read is reported with its name, and the screen goes on without it.
TEST_F(TitleScreenTest, WithoutLogosTheCoverFadesOverTheScene)
{
    TitleScreen& title = Show();
    EXPECT_FALSE(title.GetLogos().HasImage());
    EXPECT_EQ(title.GetLogos().GetAttempts(), LogoSequence::kMaxLogos);
    EXPECT_FALSE(title.HasScene());
    EXPECT_NE(
        Log().find("The title screen's logo scene ./objs/QuorvinLogo/quorvinlogo.obj.xml cannot be read"),
        std::string::npos)
        << Log();
    title.Advance(50.0f);
    EXPECT_TRUE(title.IsSceneShown());
    EXPECT_EQ(title.GetLogos().GetAlpha(), 127);
    title.Advance(60.0f);
    EXPECT_EQ(title.GetLogos().GetAlpha(), 255) << "the cover is gone";
    EXPECT_FLOAT_EQ(title.GetPlayTime(), 2.0f);
    EXPECT_FLOAT_EQ(title.GetPlayRate(), 1.0f);
}

// Loading done early: the scene still plays for its play time. Loading done late: the fade that
// rose while loading falls first (1 / 1.5 s), then the hold (1 / 0.8 s).
TEST_F(TitleScreenTest, TheSceneShowsLongEnough)
{
    WriteScene(R"(<Anima.PlayTime float="3"/><Anima.PlayRate float="2"/>)");
    {
        TitleScreen& title = Show();
        ASSERT_TRUE(title.HasScene());
        EXPECT_FLOAT_EQ(title.GetPlayTime(), 3.0f);
        EXPECT_FLOAT_EQ(title.GetPlayRate(), 2.0f);
        title.SetLoadingDone(true);
        EXPECT_NEAR(SecondsUntilRemoved(20), 3.0f, 0.02f);
    }
    app.removals = 0;
    app.GetWidgetManager()->RemoveChild(screen.get());
    WriteScene(R"(<Anima.PlayTime float="0.5"/>)");
    TitleScreen& title = Show();
    screen->Advance(100.0f);
    EXPECT_FLOAT_EQ(title.GetFade(), 1.0f);
    title.SetLoadingDone(true);
    EXPECT_NEAR(SecondsUntilRemoved(20), 1 / 1.5f + 1 / 0.8f, 0.03f);
    EXPECT_EQ(app.removals, 1);
}

// The logos are the pictures folder's "logo1", "logo2" and so on (gaps are skipped), each faded
// in over 1 s, held 3 s and faded out over 1 s; a click shows the next at once.
TEST_F(TitleScreenTest, LogosInTurnAndAClickSkipsOne)
{
    work.WritePng("publisher/logo1.png", 4, 4, 0xFF102030u);
    work.WritePng("publisher/logo3.png", 4, 4, 0xFF405060u);
    TitleScreen& title = Show();
    const LogoSequence& logos = title.GetLogos();
    ASSERT_TRUE(logos.HasImage());
    EXPECT_EQ(logos.GetAttempts(), 1);
    EXPECT_FLOAT_EQ(logos.GetHoldEnd(), 4.0f);
    EXPECT_FLOAT_EQ(logos.GetEndTime(), 5.0f);
    const struct {
        float units; // advanced by
        int alpha;
    } steps[] = { { 50, 127 }, { 100, 255 }, { 200, 255 }, { 100, 127 } };
    for (const auto& step : steps) {
        title.Advance(step.units);
        EXPECT_EQ(logos.GetAlpha(), step.alpha) << step.units;
        EXPECT_FALSE(title.IsSceneShown());
    }
    title.Advance(60.0f);
    EXPECT_EQ(logos.GetAttempts(), 3) << "logo2 is missing";
    EXPECT_TRUE(logos.HasImage());

    title.MouseUp(5, 5, 0, 1);
    EXPECT_FALSE(logos.HasImage());
    title.Advance(1.0f);
    EXPECT_TRUE(title.IsSceneShown());
    // A click once the logos are over brings no white cover back.
    title.Advance(100.0f);
    title.MouseUp(5, 5, 0, 1);
    EXPECT_EQ(logos.GetAlpha(), 255);
}

// Once loading is done a click ends the scene's play time; in developer mode with
// "UseSkipQuorvinLogo" it skips the hold too, so the screen goes at the next advance.
TEST_F(TitleScreenTest, AClickSkipsTheRestOnceLoaded)
{
    WriteScene(R"(<Anima.PlayTime float="30"/>)");
    Velk::AppProps props;
    props.Set("UseSkipQuorvinLogo", true);
    SetAppProps(&props);
    TitleScreen& title = Show();
    title.Advance(1.0f);
    title.MouseUp(5, 5, 0, 1);
    EXPECT_LT(title.GetElapsed(), 1.0f) << "not before loading is done";
    title.SetLoadingDone(true);
    title.MouseUp(5, 5, 0, 1);
    EXPECT_FLOAT_EQ(title.GetElapsed(), 30.0f);
    EXPECT_FLOAT_EQ(title.GetHold(), 1.0f) << "outside developer mode";
    Velk::gDeveloperMode = true;
    title.MouseUp(5, 5, 0, 1);
    Velk::gDeveloperMode = false;
    EXPECT_FLOAT_EQ(title.GetHold(), 0.0f);
    title.Advance(1.0f);
    EXPECT_EQ(app.removals, 1);
    SetAppProps(nullptr);
}

} // namespace
