/*
 * Tests the sliding panel that leads back to another level, along with the moving widget and the
 * image hit test. SetBackLevel opens or closes the panel, Run slides it, and a click on the fully
 * open panel is first offered to a hook and then turned into a jump event. The recorders for hook,
 * hud and jumps keep what they are sent, so the tests can check contents as well as counts. The
 * remaining tests cover saving the target level, reversing a move midway and the limits of the
 * alpha threshold.
 */
#include "game/InLevel/Zadvizhka.h"

#include "InLevelFixture.h"
#include "game/GAME/HookInterface.h"
#include "game/InLevel/CMovingWidget.h"
#include "game/InLevel/ImageAlphaHitTest.h"
#include "support/ImageFixtures.h"
#include "velk/core/Events.h"
#include "velk/framework/widgets/ButtonListener.h"

namespace ZadvizhkaTest {

namespace {

// Takes the clicks when told to and records what it was offered.
class ZadvizhkaHook : public HookInterface {
public:
    // Returning true means that the click is used up and the panel must not act on it.
    bool MouseHook(int x, int y, int, int, int sourceKind) override
    {
        offered.push_back({ x, y, sourceKind });
        return consume;
    }
    std::string GetLocationName() const override { return name; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return false; }

    struct Offer {
        int x, y, kind;
    };
    std::vector<Offer> offered;
    bool consume = false;
    std::string name = "loc";
};

class RecordingHud : public Fw::ButtonListener {
public:
    void ButtonMouseEnter(int id) override { entered.push_back(id); }
    std::vector<int> entered;
};

class Jumps : public Tesk::Subscriber<GameEvent_JumpLevel> {
public:
    Jumps() { Tesk::Generator<GameEvent_JumpLevel>::Instance().Subscribe(this, 0); }
    // Leaves the global generator before the list of seen events is destroyed.
    ~Jumps() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_JumpLevel& event) override { seen.push_back(event); }
    std::vector<GameEvent_JumpLevel> seen;
};

// A 64 x 32 opaque picture with one transparent pixel at (5, 5).
TestSupport::MemoryImagePtr PanelPicture()
{
    std::vector<std::uint32_t> pixels(64 * 32, TestSupport::Opaque(0x806040));
    // Pixels are stored row by row, so (5, 5) is at 5 * 64 + 5. Only the alpha is zero; the colour
    // equals that of its neighbours.
    pixels[5 * 64 + 5] = 0x00806040;
    return TestSupport::MakeImage(64, 32, pixels);
}

class ZadvizhkaTest : public InLevelFixture {
protected:
    // Sets the 0.4 s that the tests' step lengths rely on, before any slide starts.
    ZadvizhkaTest() { panel.mSlideLength = 0.4f; }
    // One step of that many seconds (the panel takes steps in units of 10 ms, which are not exact
    // in floats: a slide is finished with a step of a little more).
    static void Run(Zadvizhka& target, float seconds) { target.Advance(seconds * 100.0f); }

    TestSupport::MemoryImagePtr picture = PanelPicture();
    ZadvizhkaHook hook;
    RecordingHud hud;
    Jumps jumps;
    // Declared last: it is given pointers to the members above and is destroyed before them.
    Zadvizhka panel { "loc", picture.get(), 100, 600, 300, 600, &hud, &hook };
};

TEST_F(ZadvizhkaTest, CoversBothPicturesAndSlidesTwoHundredPixelsInFourTenths)
{
    // (100, 600) and (300, 600) are the picture's centres when closed and open. Half of 64 x 32
    // taken off the first gives (68, 584), and the width is the 200 pixels of travel plus 64.
    EXPECT_EQ(panel.GetRect(), Fw::TRect<int>(68, 584, 264, 32));
    EXPECT_EQ(panel.GetDrawPos(), Fw::TPoint<int>(0, 0));
    panel.SetBackLevel(true, "yard");
    Run(panel, 0.2f);
    // After half of the 0.4 s the picture is halfway along its 200 pixels. The draw position is
    // relative to the widget, whose own bounds stay put.
    EXPECT_NEAR(panel.GetDrawPos().mX, 100, 1);
    EXPECT_FALSE(panel.IsFullyOpen());
    Run(panel, 0.21f);
    EXPECT_EQ(panel.GetDrawPos(), Fw::TPoint<int>(200, 0));
    EXPECT_TRUE(panel.IsFullyOpen());
    panel.SetBackLevel(false, "");
    EXPECT_EQ(panel.GetBackLevel(), "");
    Run(panel, 0.41f);
    EXPECT_EQ(panel.GetDrawPos(), Fw::TPoint<int>(0, 0));
}

TEST_F(ZadvizhkaTest, TransparentPixelsLetThePointerThroughOnlyAtRest)
{
    EXPECT_FALSE(panel.IsOpaqueAt(5, 5));
    EXPECT_TRUE(panel.IsOpaqueAt(6, 5));
    EXPECT_FALSE(panel.IsOpaqueAt(150, 5)); // beside the picture
    panel.SetBackLevel(true, "yard");
    Run(panel, 0.2f);
    // During the slide the whole rectangle takes the pointer, even the transparent pixel and
    // places beside the picture.
    EXPECT_TRUE(panel.IsOpaqueAt(5, 5));
    EXPECT_TRUE(panel.IsOpaqueAt(250, 20));
    Run(panel, 0.21f);
    // Open, the picture starts at x = 200, so (205, 5) falls on its transparent pixel (5, 5) and
    // (206, 5) on an opaque one.
    EXPECT_FALSE(panel.IsOpaqueAt(205, 5));
    EXPECT_TRUE(panel.IsOpaqueAt(206, 5));
    EXPECT_FALSE(panel.IsOpaqueAt(5, 5));
    // A locked panel lets the pointer through even where the picture is opaque.
    panel.mLocked = true;
    EXPECT_FALSE(panel.IsOpaqueAt(206, 5));
}

TEST_F(ZadvizhkaTest, AClickOnTheOpenPanelJumpsUnlessTheHookTakesIt)
{
    panel.SetBackLevel(true, "yard");
    panel.MouseUp(210, 10, 0, 1);
    EXPECT_TRUE(jumps.seen.empty()) << "not yet slid in";
    Run(panel, 0.41f);
    panel.MouseEnter();
    EXPECT_EQ(hud.entered, std::vector<int> { -2 });

    hook.consume = true;
    panel.MouseUp(210, 10, 0, 1);
    EXPECT_TRUE(jumps.seen.empty());
    // The click made before the panel had slid in was offered to the hook too, so this is the
    // second offer.
    ASSERT_EQ(hook.offered.size(), 2u);
    // The hook gets screen coordinates: 68 + 210 = 278 and 584 + 10 = 594.
    EXPECT_EQ(hook.offered[1].x, 278);
    EXPECT_EQ(hook.offered[1].y, 594);
    EXPECT_EQ(hook.offered[1].kind, HookInterface::kBackPanel);

    hook.consume = false;
    panel.MouseUp(210, 10, 0, 1);
    ASSERT_EQ(jumps.seen.size(), 1u);
    EXPECT_EQ(jumps.seen[0].level_name, "yard");
    EXPECT_FALSE(jumps.seen[0].open);
    EXPECT_EQ(jumps.seen[0].jump_effect_time, -1.0f);
    EXPECT_TRUE(jumps.seen[0].play_jump_sound);
    // The jump uses up the target but leaves the panel open, so a further click finds no level and
    // sends nothing.
    EXPECT_EQ(panel.GetBackLevel(), "");
    EXPECT_TRUE(panel.IsOpen());
    panel.MouseUp(210, 10, 0, 1);
    EXPECT_EQ(jumps.seen.size(), 1u) << "no second jump without a level to go to";
}

TEST_F(ZadvizhkaTest, TheBackLevelSurvivesSavingAsLevelToGo)
{
    panel.SetBackLevel(true, "yard");
    panel.SaveState();
    // The target is saved as soon as it is set; the slide need not have finished.
    EXPECT_EQ(Record().LevelToGo, "yard");

    Zadvizhka restored("loc", picture.get(), 100, 600, 300, 600, nullptr, nullptr);
    restored.RestoreState();
    EXPECT_TRUE(restored.IsOpen());
    EXPECT_EQ(restored.GetBackLevel(), "yard");

    // An empty LevelToGo means closed, so the saved name alone decides whether a restored panel is
    // open.
    Record().LevelToGo.clear();
    Zadvizhka closed("loc", picture.get(), 100, 600, 300, 600, nullptr, nullptr);
    closed.RestoreState();
    EXPECT_FALSE(closed.IsOpen());
}

TEST(CMovingWidgetTest, KeepsItsDurationAndReversesFromWhereItIs)
{
    CMovingWidget widget;
    // A duration of 0 is not taken over, and the widget keeps its 0.5 s.
    widget.SetPath({ 0, 0 }, { 100, 0 }, 0.0f);
    EXPECT_EQ(widget.GetDuration(), 0.5f);
    widget.StartMove(true);
    // 20 steps of 10 ms are 0.2 s, 40 percent of the way.
    for (int i = 0; i < 20; ++i) {
        widget.Advance(1.0f);
    }
    EXPECT_EQ(widget.GetState(), CMovingWidget::ToEnd);
    EXPECT_GT(widget.GetRect().mX, 0);
    widget.StartMove(false);
    // The way back takes as long as the part already covered: after 0.19 s the widget is still
    // moving, and the last step of 0.02 s brings it past the 0.2 s needed.
    for (int i = 0; i < 19; ++i) {
        widget.Advance(1.0f);
    }
    EXPECT_EQ(widget.GetState(), CMovingWidget::ToStart);
    widget.Advance(2.0f);
    EXPECT_EQ(widget.GetState(), CMovingWidget::AtStart);
    EXPECT_EQ(widget.GetRect().mX, 0);
}

TEST(ImageAlphaHitTestTest, ThresholdIsClampedAndCellsBoundThePoint)
{
    const TestSupport::MemoryImagePtr image = PanelPicture();
    EXPECT_TRUE(ImageAlphaHitTest(image.get(), { 0, 0 }, 0));
    // 300 is lowered to 255, and alpha must be greater than the threshold, so even an opaque pixel
    // fails.
    EXPECT_FALSE(ImageAlphaHitTest(image.get(), { 0, 0 }, 300));
    EXPECT_TRUE(ImageAlphaHitTest(image.get(), { 0, 0 }, -5));
    // -5 is raised to 0. Compared as it is, the transparent pixel's alpha of 0 would exceed it and
    // count as a hit.
    EXPECT_FALSE(ImageAlphaHitTest(image.get(), { 5, 5 }, -5));
    EXPECT_FALSE(ImageAlphaHitTest(image.get(), { 64, 0 }, 0));
    EXPECT_FALSE(ImageAlphaHitTest(image.get(), { 0, -1 }, 0));
    // With two columns a cell is 32 pixels wide, so x = 32 is already outside although the picture
    // goes on to 63.
    image->mCols = 2;
    EXPECT_FALSE(ImageAlphaHitTest(image.get(), { 32, 0 }, 0));
    EXPECT_FALSE(ImageAlphaHitTest(nullptr, { 0, 0 }, 0));
}

} // namespace

} // namespace ZadvizhkaTest
