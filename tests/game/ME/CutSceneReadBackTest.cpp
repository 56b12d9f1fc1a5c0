// A test board played by its cut-scene widget and drawn by the software renderer at fixed times:
// the letterbox bars sliding in over a picture while the caption fades in, then the bars in and
// the caption at full strength. Each frame is compared, at half size, with its expected picture.
#include "game/ME/ParallaxBoard.h"

#include "CutSceneFixture.h"
#include "support/GameResourceManager.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <memory>

namespace {

class CutSceneReadBackTest : public CutSceneFixture {
protected:
    CutSceneReadBackTest()
        : CutSceneFixture("CutSceneReadBackTest")
    {
        WritePng("pxs/PX_test/lamp.png", 300, 200, 0xFFF0B040u);
        WriteBoard("PX_test",
            R"(<BorderIn/><Scene play_time="10"><Anima path="lamp.png" pos="512,384,-10"/>)"
            R"(<Texts letter_coeff="2"><String value="LAMP"/></Texts></Scene>)",
            R"(effect_time="1")");
        Write("localized/en/strings/Paralaxes.str.xml",
            R"(<StringTable><String id="LAMP" text="The lamp turns again"/></StringTable>)");
        Write("resources.xml",
            R"(<ResourceManifest><Resources id="Cut"><SetDefaults idprefix="FONT_"/>)"
            R"(<Font id="PARALLAX_MOVING_TEXT" path="!sys:DejaVu Sans" size="28"/>)"
            R"(<Font id="PARALLAX_STATIC_TEXT" path="!sys:DejaVu Sans" size="28"/></Resources></ResourceManifest>)");
        EXPECT_TRUE(resources->ParseResourcesFile("./resources.xml")) << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("Cut")) << resources->GetErrorText();
        app.SetResourceManager(resources.get());
    }
    ~CutSceneReadBackTest() override { app.SetResourceManager(nullptr); }

    // The board after steps of 20 ms, drawn as the frame after them.
    TestSupport::MemoryImagePtr FrameAfter(ParallaxBoard& board, int steps)
    {
        for (int i = 0; i < steps; ++i)
            board.Advance(2.0f);
        TestSupport::MemoryImagePtr screen = TestSupport::MakeFilled(1024, 768, 0xFFFFFFFFu);
        Fw::MemoryImageRender render(*screen);
        Graphics g(&render);
        board.Draw(g);
        return TestSupport::HalfSize(*screen);
    }

    TestSupport::FakeSoundManager sounds;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&sounds);
};

TEST_F(CutSceneReadBackTest, TheLetterboxSlidesInAndTheCaptionFades)
{
    ParallaxBoard board("PX_test", false, 0.0f);
    board.SetBounds(0, 0, 1024, 768);
    ASSERT_NE(board.GetMovie(), nullptr);
    TestSupport::ExpectMatchesGolden(*FrameAfter(board, 26), "cutscene_letterbox_half.png");
    TestSupport::ExpectMatchesGolden(*FrameAfter(board, 75), "cutscene_caption_full.png");
}

} // namespace
