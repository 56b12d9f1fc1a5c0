/*
 * Checks how a widget that hosts a scene graph hands its collected scene time to the nodes it
 * draws, and compares a complete scene with stored pictures. Time gathers in sceneTime,
 * DrawNodeTree passes it on to params such as framers, and the field is back at 0 afterwards. The
 * first tests read the framer and the recorded calls directly. GoldenScene moves a fake clock and
 * the scene time together, because its cross-fade follows the clock while its framer follows the
 * scene time.
 */
#include "velk/_tesk/scene/SGxWidget.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GoldenImage.h"
#include "support/RecordingRender.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/NodePath.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/Widget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace SGxWidgetTest {

namespace {

using namespace Tesk;

using MemoryImagePtr = boost::intrusive_ptr<Fw::MemoryImage>;

// SetBits gets a bare pointer and the size, so pixels must hold at least w * h values. The column
// and row counts then divide the image into cels.
MemoryImagePtr MakeImage(int w, int h, const std::vector<std::uint32_t>& pixels, int cols = 1, int rows = 1)
{
    MemoryImagePtr image(new Fw::MemoryImage);
    image->SetBits(pixels.data(), w, h, true);
    image->mCols = static_cast<std::uint16_t>(cols);
    image->mRows = static_cast<std::uint16_t>(rows);
    return image;
}

TEST(SGxWidgetBaseTest, ElapsedTimeIsTheSceneTimeCappedAtATenth)
{
    struct Case {
        float sceneTime;
        float frames; // advance of a 10 fps framer
    };
    // Scene time counts hundredths of a second. 4 is 0.04 s, which at 10 frames per second makes
    // 0.4 of a frame; 25 would be 2.5 frames but is cut to 0.1 s, the same single frame as for 10.
    for (const Case& c : { Case { 25, 1 }, Case { 4, 0.4f }, Case { 10, 1 }, Case { 0, 0 } }) {
        // Eight one-pixel cels, so a looping framer that moves by at most one frame does not wrap.
        MemoryImagePtr sheet = MakeImage(8, 1, std::vector<std::uint32_t>(8, 0xFFFFFFFFu), 8);
        SGxSpritePtr sprite(new SGxSprite(sheet));
        boost::intrusive_ptr<SGxSpriteSimpleFramer> framer(new SGxSpriteSimpleFramer(10, ClampMode::Looped));
        sprite->AddParam(framer);
        SGxWidgetBase widget;
        widget.sceneTime = c.sceneTime;
        TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
        Graphics g(&render);
        widget.DrawNodeTree(g, sprite.get());
        EXPECT_NEAR(framer->frame, c.frames, 1e-5) << c.sceneTime;
        // The draw uses the time up; otherwise the next one would count it again.
        EXPECT_EQ(widget.sceneTime, 0);
        // The sprite is drawn even when no time has passed.
        EXPECT_EQ(render.calls.size(), 1u);
    }
}

TEST(SGxWidgetBaseTest, WithoutRootTheWidgetsOwnSceneIsDrawn)
{
    // With a null root, DrawNodeTree reaches the scene through AcceptScene, which sends the
    // visitor into the widget's own node.
    struct Host : SGxWidgetBase {
        void AcceptScene(SGxVisitor& visitor) override { scene->Accept(visitor); }
        SGxNodePtr scene { new SGxSprite(MakeImage(1, 1, { 0xFFFFFFFFu })) };
    } host;
    TestSupport::RecordingRender render({ 0, 0, 100, 100 });
    Graphics g(&render);
    // Position 10 and size 20 give the edges 10 and 30 expected below; the clip set on the
    // Graphics has to hold for the scene's draws too.
    g.ClipRect({ 10, 10, 20, 20 });
    host.DrawNodeTree(g, nullptr);
    ASSERT_EQ(render.calls.size(), 1u);
    ASSERT_TRUE(render.calls[0].clip);
    EXPECT_EQ(*render.calls[0].clip, (TestSupport::RecordingRender::Clip { 10, 30, 10, 30 }));
}

// A screen that hosts a scene: the manager's advance walk feeds its scene time, which the
// drawing consumes; attaching it (again) starts the time from 0.
TEST(SGxWidgetTest, AdvanceFeedsTheSceneTimeAndAttachingStartsItAgain)
{
    // The inherited constructor passes 5 on to the widget as its id. Draw gives no root, so the
    // scene comes from AcceptScene.
    struct Screen : Tesk::SGxWidget<Fw::Widget> {
        using SGxWidget::SGxWidget;
        void AcceptScene(SGxVisitor& visitor) override { scene->Accept(visitor); }
        void Draw(Graphics& g) override { DrawNodeTree(g, nullptr); }
        SGxSpritePtr scene { new SGxSprite(MakeImage(8, 1, std::vector<std::uint32_t>(8, 0xFFFFFFFFu), 8)) };
        boost::intrusive_ptr<SGxSpriteSimpleFramer> framer { new SGxSpriteSimpleFramer(
            10, ClampMode::Looped) };
    } screen(5);
    screen.scene->AddParam(screen.framer);
    screen.mWidth = 100;
    screen.mHeight = 100;
    EXPECT_EQ(screen.mId, 5);
    // A leftover value, so that the reset done by AddChild can be seen.
    screen.sceneTime = 30;

    // Declared after the screen and therefore destroyed before it; the screen is still its child
    // when the test ends.
    Fw::WidgetManager manager(nullptr);
    manager.AddChild(&screen);
    EXPECT_EQ(screen.sceneTime, 0);
    // Two steps of 2 must add up to 4, not replace each other.
    manager.AdvanceWidgets(2);
    manager.AdvanceWidgets(2);
    EXPECT_EQ(screen.sceneTime, 4);

    TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
    {
        Graphics g(&render);
        manager.DrawWidgets(g);
    }
    EXPECT_NEAR(screen.framer->frame, 0.4f, 1e-5) << "40 ms at 10 frames per second";
    EXPECT_EQ(screen.sceneTime, 0);

    // These 3 units are never drawn, and attaching the screen again must discard them.
    manager.AdvanceWidgets(3);
    manager.RemoveChild(&screen);
    manager.AddChild(&screen);
    EXPECT_EQ(screen.sceneTime, 0);
}

// --- The golden scene: sprites (framer, rotater, tiler, cross-fade), primitives and text drawn
// through the software renderer at two clock times.

// A disc of the given colour on a transparent square.
std::vector<std::uint32_t> Disc(int size, std::uint32_t rgb)
{
    std::vector<std::uint32_t> pixels;
    // For an even size the centre falls between pixels (7.5 for 16), which keeps the disc
    // symmetrical.
    const float centre = static_cast<float>(size - 1) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            // Opacity falls from full to none over the outer 1.5 pixels. For size 16, a distance
            // up to 6.5 is opaque, 7.25 gives 0.5 (alpha 127), and 8 or more is transparent.
            const float edge = std::clamp((static_cast<float>(size) / 2 - d) / 1.5f, 0.0f, 1.0f);
            // Alpha goes into the top byte, so rgb must have that byte clear. Transparent pixels
            // keep their colour bits.
            pixels.push_back(static_cast<std::uint32_t>(edge * 255) << 24 | rgb);
        }
    }
    return pixels;
}

// A strip of discs in four colours, one per cel.
MemoryImagePtr DiscStrip(int size)
{
    const std::uint32_t colours[4] = { 0xE04040u, 0x40E040u, 0x4040E0u, 0xE0E040u };
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * 4 * size));
    for (int cel = 0; cel < 4; ++cel) {
        const std::vector<std::uint32_t> disc = Disc(size, colours[cel]);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A strip row is four discs wide. For size 16, pixel (3, 1) of cel 2 goes to 1 *
                // 64 + 2 * 16 + 3 = 99.
                pixels[static_cast<std::size_t>(y * size * 4 + cel * size + x)]
                    = disc[static_cast<std::size_t>(y * size + x)];
            }
        }
    }
    return MakeImage(size * 4, size, pixels, 4);
}

// Glyphs are 5 × 7 blocks with a hollow middle, 6 pixels apart.
class BlockFont : public Fw::Font {
public:
    BlockFont()
    {
        mAscent = 7;
        mHeight = 9;
        std::vector<std::uint32_t> pixels(35, 0xFFFFFFFFu);
        // Clears column 2 of rows 2 to 4, which are entries 12, 17 and 22 of the 35.
        for (int y = 2; y < 5; ++y) {
            pixels[static_cast<std::size_t>(y * 5 + 2)] = 0;
        }
        glyph = MakeImage(5, 7, pixels);
    }
    // The copy shares the glyph image, since copying the pointer just adds a reference.
    Fw::FontPtr Duplicate() const override { return new BlockFont(*this); }
    // The previous character is ignored, so there is no kerning. A space is 4 wide, anything else
    // is the 5-pixel block plus a gap of 1.
    int CharWidthAfter(int c, int) override { return c == ' ' ? 4 : 6; }
    int DrawString(
        Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous) override
    {
        int advance = 0;
        const std::size_t n = Fw::TextLength(text, length);
        for (std::size_t i = 0; i < n; ++i) {
            // Through unsigned char, bytes above 127 stay positive.
            const int c = static_cast<unsigned char>(text[i]);
            if (c != ' ') {
                // y is the baseline, and the glyph's top lies mAscent = 7 pixels above it.
                const float at[2] = { static_cast<float>(x + advance), static_cast<float>(y - mAscent) };
                Velk::TriVertex quad[4];
                renderer.BuildQuadVertices({ 0, 0, 5, 7 }, quad, false, at);
                renderer.DrawPrimitives(glyph.get(), Velk::PrimQuadList, 4, quad, nullptr, 0);
            }
            // Spaces move the pen without drawing: "Hi " advances by 6 + 6 + 4 = 16.
            advance += CharWidthAfter(c, 0);
        }
        // The output is optional and stays untouched for empty text.
        if (previous && n > 0) {
            *previous = static_cast<unsigned char>(text[n - 1]);
        }
        return advance;
    }

    MemoryImagePtr glyph;
};

// Holds the scene together with the clock, control and font it runs on. The constructor builds the
// nodes and starts the cross-fade; each Draw call continues from the time the previous one
// reached.
class GoldenScene {
public:
    GoldenScene()
    {
        // Members are constructed before this body runs, so the fake clock already stands at 5000.
        // The tick has to come before the control is started further down.
        TickAnimaClock();
        // The local has the group type needed for AddChild and FindByPath; the member of the same
        // name keeps the tree alive as a plain node.
        SGxVecGroupPtr root(new SGxVecGroup);
        this->root = root;

        // Background: a checker cel tiled over the whole picture, behind everything.
        std::vector<std::uint32_t> checker;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Two by two squares of 4 pixels, so the pattern continues without a seam from
                // tile to tile.
                checker.push_back((x / 4 + y / 4) % 2 ? 0xFF303848u : 0xFF485060u);
            }
        }
        SGxSpritePtr tiles(new SGxSprite(MakeImage(8, 8, checker)));
        tiles->AddParam(new SGxSpriteTiler({ 0, 0, 128, 96 }, 0, 0));
        // (4, 4) is the middle of the 8 × 8 cel, which puts the grid's corner at (0, 0). The last
        // argument is the largest in the scene and places the tiles at the back.
        root->AddChild(new SGxPosition(tiles, 4, 4, 100));

        // A framer running through the four cels.
        SGxSpritePtr framed(new SGxSprite(DiscStrip(16)));
        // After the 0.6 s of the second picture the framer has moved 4.5 * 0.6 = 2.7 frames, still
        // short of its wrap at 4.
        framed->AddParam(new SGxSpriteSimpleFramer(4.5f, ClampMode::Looped));
        root->AddChild(new SGxPosition(framed, 20, 20, 10));

        // A rotater swinging about a pivot 12 pixels to its right, under a tint.
        SGxSpritePtr swinging(new SGxSprite(DiscStrip(12)));
        swinging->cel = 3;
        auto* rotater = new SGxSimpleSpriteRotater(1.5f, 0);
        rotater->mode = 2;
        rotater->period = 2;
        rotater->pivot = { 12, 0 };
        swinging->AddParam(rotater);
        root->AddChild(new SGxColor(new SGxPosition(swinging, 60, 24, 5), Color(255, 200, 160, 255)));

        // A cross-fade driven by a frame track from cel 0 to cel 2 over one second.
        crossfaded = new SGxSprite(DiscStrip(16));
        // The name has to match the first part of the path looked up below.
        root->AddChild(new SGxName(new SGxPosition(crossfaded, 100, 22, 5), "Fade"));
        std::istringstream track("<Anima><Clamp>Const , Const</Clamp><Range>0 , 1</Range><KeyFrames><Keys>"
                                 "(0, 0),(1, 2)</Keys></KeyFrames></Anima>");
        VFS::LoaderXml loader(track, "anims/fade.xml");
        // The range and the keys are read from inside this section, so it must be entered first.
        loader.EnterSection("Anima");
        AbstractAnimaPtr frames = CreateAnima("IntIntFloat.KeyFramed");
        EXPECT_TRUE(frames->SerializeRangeAndKeys(loader));
        frames->SetControl(control.get());
        // FindByPath takes the string and the depth by reference, and the host is built from
        // whatever it leaves in the string. The lookup therefore has to come before the host.
        std::string param = "Fade/Framer.Crossfade";
        int depth = SGxNode::kDefaultDepthLimit;
        SGxNode* target = root->FindByPath(param, depth);
        EXPECT_EQ(target, crossfaded.get());
        SGxNodeAnimaHost host(param, frames.get());
        // The visit is what connects the track to the sprite; the host itself is needed no longer
        // than this.
        target->Accept(host);
        control->Play();

        // Primitives and a text with a colour code, half visible.
        root->AddChild(new SGxPosition(new SGxRect(0, 0, 30, 14, 0xFFC03030u, 5, 0xFFFFFFFFu), 8, 70, 1));
        root->AddChild(new SGxPosition(new SGxEllipse({ 14, 8 }, 8, 0xFFFFFFFFu, 0xFF3080C0u), 60, 76, 1));
        SGxTextPtr text(new SGxText("Hi ^60FF60^ok", 5));
        // The text is given no font of its own; the enclosing SGxFont node supplies it, as the
        // visibility node does the half strength.
        root->AddChild(new SGxFont(new SGxVisibility(new SGxPosition(text, 84, 64, 0), 0.5f), font));
    }

    // Advances the scene by steps × 0.1 s and draws it into a new picture.
    MemoryImagePtr Draw(int steps)
    {
        MemoryImagePtr target(new Fw::MemoryImage);
        target->Create(128, 96);
        Fw::MemoryImageRender render(*target);
        // One step may not be longer than 0.1 s, because a single draw counts no more than that.
        // 0.6 s therefore takes six passes, run without a renderer so that time moves on but
        // nothing is painted.
        for (int i = 0; i < steps; ++i) {
            Advance(10);
            Graphics quiet(nullptr);
            widget.DrawNodeTree(quiet, root.get());
        }
        // The visible pass adds no time, so Draw(0) shows the scene exactly where it stands.
        Advance(0);
        Graphics g(&render);
        widget.DrawNodeTree(g, root.get());
        return target;
    }

    SGxSpritePtr crossfaded;

private:
    void Advance(float sceneTime)
    {
        // Hundredths of a second become milliseconds: 10 gives 100. The tick must follow, so that
        // the animations see the new time in the next draw.
        clock.Advance(static_cast<std::uint32_t>(sceneTime * 10));
        TickAnimaClock();
        widget.sceneTime = sceneTime;
    }

    Plat::FakeClock clock { 5000 };
    AnimaControlPtr control { new AnimaControl(0, 1, ClampMode::Const, ClampMode::Const) };
    boost::intrusive_ptr<BlockFont> font { new BlockFont };
    SGxNodePtr root;
    SGxWidgetBase widget;
};

TEST(SGxWidgetGoldenTest, SceneMatchesTheExpectedPictures)
{
    // The software renderer draws no shapes: the primitives' fans and strips are reported (once
    // each, answered Ignore) and leave no pixels.
    Plat::FakeMessageBox box(Plat::kMsgIgnore);
    // A global flag, so it is switched off again before the comparisons and does not carry over
    // into other tests.
    Velk::gDeveloperMode = true;
    GoldenScene scene;
    MemoryImagePtr first = scene.Draw(0);
    // The same scene runs on for 0.6 s, which catches the one-second cross-fade under way.
    MemoryImagePtr later = scene.Draw(6);
    Velk::gDeveloperMode = false;
    EXPECT_NE(scene.crossfaded->image, nullptr);
    TestSupport::ExpectMatchesGolden(*first, "scene_golden_1.png");
    TestSupport::ExpectMatchesGolden(*later, "scene_golden_2.png");
}

} // namespace

} // namespace SGxWidgetTest
