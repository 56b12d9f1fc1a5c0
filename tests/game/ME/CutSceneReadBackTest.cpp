// A test board (a picture, the letterbox bars and a caption in the demo's body font) played by
// its cut-scene widget and drawn at fixed times by the OpenGL device on an
// offscreen context (the software renderer draws no filled shapes, which the letterbox bars are):
// the bars sliding in over a picture while the caption fades in, then the bars in and the caption
// at full strength. Each frame is read back and compared, at half size, with its expected picture.
#include "game/ME/ParallaxBoard.h"

#include "CutSceneFixture.h"
#include "game/App/FrameShots.h"
#include "support/DeviceFixtures.h"
#include "support/GameResourceManager.h"
#include "support/GoldenImage.h"
#include "support/OffscreenVideo.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/render/Graphics.h"

#include <memory>

namespace {

const testing::Environment* const gVideo = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

class CutSceneReadBackTest : public CutSceneFixture {
protected:
    CutSceneReadBackTest()
        : CutSceneFixture("CutSceneReadBackTest")
    {
        WritePng("pxs/PX_test/sea.png", 1024, 768, 0xFF1D4E7Au);
        WritePng("pxs/PX_test/lamp.png", 300, 200, 0xFFF0B040u);
        WriteBoard("PX_test",
            R"(<BorderIn/><Scene play_time="10"><Anima path="sea.png" pos="512,384,-5"/>)"
            R"(<Anima path="lamp.png" pos="512,384,-10"/>)"
            R"(<Texts letter_coeff="2"><String value="LAMP"/></Texts></Scene>)",
            R"(effect_time="1")");
        Write("localized/en/strings/Paralaxes.str.xml",
            R"(<StringTable><String id="LAMP" text="The lamp turns again"/></StringTable>)");
        Write("resources.xml",
            R"(<ResourceManifest><Resources id="Cut"><SetDefaults path=")" QUORVIN_BINARY_DIR
            R"(/data/demo-generated/fonts" idprefix="FONT_"/>)"
            R"(<Font id="PARALLAX_MOVING_TEXT" path="body.txt" utf=""/>)"
            R"(<Font id="PARALLAX_STATIC_TEXT" path="title.txt" utf=""/></Resources></ResourceManifest>)");
        EXPECT_TRUE(resources->ParseResourcesFile("./resources.xml")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Cut")) << resources->GetErrorText();
        app.SetResourceManager(resources.get());
    }
    ~CutSceneReadBackTest() override { app.SetResourceManager(nullptr); }

    // The board after steps of 20 ms, drawn as the frame after them and read back at half size.
    boost::intrusive_ptr<Fw::MemoryImage> FrameAfter(
        Fw::D3DInterface& renderer, ParallaxBoard& board, int steps)
    {
        for (int i = 0; i < steps; ++i)
            board.Advance(2.0f);
        EXPECT_TRUE(renderer.BeginFrame(nullptr, 0xFFFFFFFFu));
        {
            Graphics g(&renderer);
            board.Draw(g);
        }
        renderer.EndFrame();
        const boost::intrusive_ptr<Fw::MemoryImage> shot = ReadBackFrame(renderer);
        return shot ? TestSupport::HalfSize(*shot) : nullptr;
    }

    TestSupport::FakeSoundManager sounds;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
};

TEST_F(CutSceneReadBackTest, TheLetterboxSlidesInAndTheCaptionFades)
{
    TestSupport::TestDisplayHost host;
    Fw::DDInterface display(host);
    if (!display.GetRenderer()->GetDevice())
        GTEST_SKIP() << "no OpenGL context: " << display.mErrorText;
    ASSERT_EQ(display.Init(nullptr, true), Fw::ResultOk) << display.mErrorText;
    ParallaxBoard board("PX_test", false, 0.0f);
    board.SetBounds(0, 0, 1024, 768);
    ASSERT_NE(board.GetMovie(), nullptr);
    // Half a second in: the bars half in, the caption fading in.
    const boost::intrusive_ptr<Fw::MemoryImage> sliding = FrameAfter(*display.GetRenderer(), board, 26);
    ASSERT_TRUE(sliding);
    TestSupport::ExpectNearGolden(*sliding, "cutscene_letterbox_half.png", 12, 512 * 384 / 200);
    // Two seconds in: the bars in, the caption at full strength.
    const boost::intrusive_ptr<Fw::MemoryImage> shown = FrameAfter(*display.GetRenderer(), board, 75);
    ASSERT_TRUE(shown);
    TestSupport::ExpectNearGolden(*shown, "cutscene_caption_full.png", 12, 512 * 384 / 200);
}

} // namespace
