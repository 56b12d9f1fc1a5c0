#include "game/ME/ParallaxBoard.h"

#include "CutSceneFixture.h"
#include "support/GameResourceManager.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kUnits = 2.0f; // one update step of 20 ms, in units of 10 ms

class ParallaxBoardTest : public CutSceneFixture {
protected:
    ParallaxBoardTest()
        : CutSceneFixture("ParallaxBoardTest")
    {
        props.Set("PX_SkipPos", Fw::TPoint<int>(500, 600));
        SetAppProps(&props);
        // The skip button takes the size of this picture.
        WritePng("images/progress.png", 40, 20, 0xFFFFCC66u);
        Write("resources.xml",
            R"(<ResourceManifest><Resources id="Cut"><SetDefaults path="images" idprefix="IMAGE_"/>)"
            R"(<Image id="LOADING_PROGRESS" path="progress.png"/></Resources></ResourceManifest>)");
        EXPECT_TRUE(resources->ParseResourcesFile("./resources.xml")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Cut")) << resources->GetErrorText();
        app.SetResourceManager(resources.get());
    }
    ~ParallaxBoardTest() override
    {
        app.SetResourceManager(nullptr);
        SetAppProps(nullptr);
    }
    static Fw::TPoint<int> Centre(const ParallaxBoard& board)
    {
        const Fw::TRect<int>& r = board.GetSkipRect();
        return { r.mX + r.mWidth / 2, r.mY + r.mHeight / 2 };
    }

    // Steps the board for seconds.
    static void Run(ParallaxBoard& board, float seconds)
    {
        for (float t = 0.0f; t < seconds - 0.001f; t += 0.02f)
            board.Advance(kUnits);
    }
    // A click in the middle of the skip button.
    static void ClickSkip(ParallaxBoard& board)
    {
        const Fw::TPoint<int> centre = Centre(board);
        board.MouseUp(centre.mX, centre.mY, 0, 1);
    }
    // A scene file "<name>.xml" without a board.
    void WriteScene(const std::string& name, const std::string& userProps) const
    {
        Write(name + ".xml",
            "<SceneGraph><Resources/><Group><UserProps>" + userProps + "</UserProps></Group></SceneGraph>");
    }

    Velk::AppProps props;
    TestSupport::FakeSoundManager sounds;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
};

// With a movie, the board's own time to skip counts; the button works only once it has passed and
// the application has let the board end (ready); then the movie fades out and ends. The log says
// each as it comes: the scene begun, the button working, the skip and the end.
TEST_F(ParallaxBoardTest, TheSkipButtonWaitsForItsTimeAndForReady)
{
    WriteBoard("PX_test", R"(<Scene play_time="30"/>)", R"(time_to_skip="1")");
    ParallaxBoard board("PX_test", false, 7.0f);
    ASSERT_NE(board.GetMovie(), nullptr);
    EXPECT_FLOAT_EQ(board.GetTimeToSkip(), 1.0f);
    Run(board, 0.5f);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\": scene 1 begins"), 1);
    ClickSkip(board);
    EXPECT_EQ(board.GetMovie()->GetSkipState(), ME::kPlaying) << "too early";
    Run(board, 1.0f);
    EXPECT_EQ(board.GetSkipState(), 1) << "the hint shows";
    ClickSkip(board);
    EXPECT_EQ(board.GetMovie()->GetSkipState(), ME::kPlaying) << "not ready";
    EXPECT_EQ(Logged("Cut-scene \"PX_test\": its skip button shows"), 0) << "not ready";
    EXPECT_EQ(Logged("Cut-scene \"PX_test\" skipped"), 0) << "the clicks came too early";
    board.SetReady(true);
    board.Advance(kUnits);
    EXPECT_EQ(board.GetSkipState(), 2);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\": its skip button shows"), 1);
    ClickSkip(board);
    EXPECT_EQ(board.GetMovie()->GetSkipState(), ME::kSkipRequested);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\" skipped: it fades out"), 1);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\" ended"), 0) << "while it fades out";
    Run(board, 1.1f);
    EXPECT_FALSE(board.IsRunning());
    EXPECT_EQ(board.GetSkipState(), 0);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\" ended"), 1);
    EXPECT_EQ(Logged("Cut-scene \"PX_test\": scene"), 1) << "one scene";
}

// A location's loading scene that ended while the location still loads stays ended when its movie
// is paused afterwards (the window lost the focus to a content box), so that the location shows as
// soon as it has loaded.
TEST_F(ParallaxBoardTest, AnEndedMovieStaysEndedWhenPaused)
{
    WriteBoard("PX_test", R"(<Scene play_time="1"/>)", R"(time_to_skip="0")");
    ParallaxBoard board("PX_test", false, -1.0f);
    Run(board, 1.5f);
    ASSERT_FALSE(board.IsRunning());
    board.GetMovie()->Pause(true);
    Run(board, 0.5f);
    EXPECT_FALSE(board.IsRunning());
    EXPECT_EQ(board.GetSkipState(), 0) << "no skip panel over the ended scene";
    EXPECT_EQ(Logged("Cut-scene \"PX_test\" ended"), 1);
}

// A loading location's scene without a board (time to skip -1): the clock stands, the hint shows
// at once, and the button works as soon as the board is ready; a click elsewhere does nothing.
TEST_F(ParallaxBoardTest, ASceneFileWithoutTimeToSkip)
{
    WriteScene("PX_scene", R"(<Anima.PlayTime float="30"/>)");
    ParallaxBoard board("PX_scene", false, -1.0f);
    EXPECT_EQ(board.GetMovie(), nullptr);
    EXPECT_FLOAT_EQ(board.GetObjectPlayTime(), 30.0f);
    board.Advance(kUnits);
    EXPECT_EQ(board.GetSkipState(), 1);
    EXPECT_FLOAT_EQ(board.GetElapsed(), 0.0f);
    board.MouseUp(10, 10, 0, 1);
    ClickSkip(board);
    board.Advance(kUnits);
    EXPECT_TRUE(board.IsRunning()) << "not ready";
    board.SetReady(true);
    board.MouseUp(10, 10, 0, 1);
    board.Advance(kUnits);
    EXPECT_TRUE(board.IsRunning()) << "a click beside the button";
    EXPECT_EQ(board.GetSkipState(), 2);
    ClickSkip(board);
    board.Advance(kUnits);
    EXPECT_FALSE(board.IsRunning());
}

// The skip label is drawn in black: once it shows, the button's picture lies under it, at the
// button's place, so that it reads on a dark cut-scene as on a light one.
TEST_F(ParallaxBoardTest, TheSkipLabelLiesOnTheButtonsPicture)
{
    WriteScene("PX_scene", R"(<Anima.PlayTime float="30"/>)");
    ParallaxBoard board("PX_scene", false, -1.0f);
    const Fw::ImagePtr button = resources->GetImage("IMAGE_LOADING_PROGRESS");
    ASSERT_TRUE(button);
    const Fw::TRect<int>& rect = board.GetSkipRect();
    // How often the button's picture is drawn with its top-left corner at the button's.
    const auto drawnAtTheButton = [&] {
        TestSupport::RecordingRender screen;
        {
            Graphics g(&screen);
            board.Draw(g);
        }
        int drawn = 0;
        for (const TestSupport::RecordingRender::Call& call : screen.calls) {
            if (call.image != button.get() || call.vertices.empty())
                continue;
            float left = call.Target(0).x;
            float top = call.Target(0).y;
            for (std::size_t i = 1; i < call.vertices.size(); ++i) {
                left = std::min(left, call.Target(i).x);
                top = std::min(top, call.Target(i).y);
            }
            drawn += left == float(rect.mX) && top == float(rect.mY) ? 1 : 0;
        }
        return drawn;
    };
    board.Advance(kUnits);
    ASSERT_EQ(board.GetSkipState(), 1);
    EXPECT_EQ(drawnAtTheButton(), 0) << "no label yet, no button";
    board.SetReady(true);
    board.Advance(kUnits);
    ASSERT_EQ(board.GetSkipState(), 2);
    EXPECT_EQ(drawnAtTheButton(), 1) << "the label lies on nothing but the cut-scene";
}

// Without a board and a scene file the board shows black for two seconds; a scene file without a
// play time plays two seconds too; both are reported, the missing board as a content error.
TEST_F(ParallaxBoardTest, NothingToPlayIsTwoSecondsOfBlack)
{
    WriteScene("PX_untimed", "");
    for (const char* name : { "PX_nowhere", "PX_untimed" }) {
        ParallaxBoard board(name, false, 0.0f);
        EXPECT_FLOAT_EQ(board.GetObjectPlayTime(), 2.0f) << name;
        Run(board, 1.98f);
        EXPECT_TRUE(board.IsRunning()) << name;
        Run(board, 0.04f);
        EXPECT_FALSE(board.IsRunning()) << name;
    }
    EXPECT_EQ(Logged("pxs/PX_nowhere/board.xml\": the file is missing, and there is no scene file "
                     "\"PX_nowhere.xml\" either"),
        1);
    EXPECT_EQ(Logged("\"PX_untimed.xml\": gives no play time"), 1);
}

// The skip button is centred on "PX_SkipPos" when it is a point on the screen, else on (513, 555).
TEST_F(ParallaxBoardTest, TheSkipPosition)
{
    const ParallaxBoard board("PX_none", false, 0.0f);
    EXPECT_EQ(board.GetSkipRect(), Fw::TRect<int>(480, 590, 40, 20));
    props.Set("PX_SkipPos", std::string("500 600"));
    EXPECT_EQ(Centre(ParallaxBoard("PX_none", false, 0.0f)), Fw::TPoint<int>(513, 555));
    props.Set("PX_SkipPos", Fw::TPoint<int>(2000, 600));
    EXPECT_EQ(Centre(ParallaxBoard("PX_none", false, 0.0f)), Fw::TPoint<int>(513, 555));
    EXPECT_EQ(Logged("PX_SkipPos (2000, 600) is outside the screen"), 1);
}

// Clicks beside the button hurry the captions until the movie is on its last caption.
TEST_F(ParallaxBoardTest, AClickBesideTheButtonHurriesTheCaptions)
{
    WriteBoard("PX_test",
        R"(<Scene><Texts><String value="A"/><String value="B"/></Texts></Scene><Wait/><Scene/>)",
        R"(time_to_skip="100")");
    ParallaxBoard board("PX_test", false, 0.0f);
    board.Advance(kUnits);
    board.Advance(kUnits);
    SceneFX& scene = static_cast<SceneFX&>(*board.GetMovie()->GetRunning()[0]);
    const float rising = scene.GetMoveText().GetAlpha();
    board.MouseUp(10, 10, 0, 1);
    board.Advance(kUnits);
    EXPECT_LT(scene.GetMoveText().GetAlpha(), rising) << "the caption fades out";
}

} // namespace
