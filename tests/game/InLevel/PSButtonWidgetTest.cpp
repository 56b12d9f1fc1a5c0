/*
 * Checks how a push button answers the pointer, what it draws in each state, how its hover
 * particles live and how nested pauses count. The fixture tests send pointer events through a
 * screen manager, so hook, sounds and listener are reached along the normal path. The drawing
 * tests skip the manager: they write the state fields of a fresh button, call one drawing method
 * and read back what a recording renderer or font received. Each drawing case is a table row whose
 * name appears in a failure message, or whose margin does in the label position test.
 */
#include "game/InLevel/PSButtonWidget.h"

#include "ButtonWorld.h"
#include "RecordingFont.h"
#include "game/GAME/HookInterface.h"
#include "platform/SysFontRasterizer.h"
#include "support/ImageFixtures.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using InLevelTest::DrawnImage;
using TestSupport::MakeFilled;

// A click filter that takes releases when told to and writes down what it was asked.
class RecordingHook : public HookInterface {
public:
    bool MouseHook(int x, int y, int button, int clicks, int sourceKind) override
    {
        // The fields are position, button, click count and source kind, in that order, so one
        // string comparison checks all the arguments of a call.
        asked.push_back(std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(button) + " c"
            + std::to_string(clicks) + " k" + std::to_string(sourceKind));
        // True means that the hook has taken the release, and the button then tells its listener
        // nothing.
        return take;
    }
    std::string GetLocationName() const override { return name; }
    bool IsHoverBlocked(const Fw::Widget*) const override { return false; }

    bool take = false;
    std::string name = "lighthouse";
    std::vector<std::string> asked;
};

class PSButtonWidgetTest : public ::testing::Test {
protected:
    PSButtonWidgetTest()
    {
        // The button covers x 100 to 139 and y 200 to 219, so (120, 210) is its middle and (0, 0)
        // lies well outside.
        button.SetBounds(100, 200, 40, 20);
        button.mNormalImage = MakeFilled(40, 20, 0xFF2040A0); // opaque: the whole button takes the pointer
        manager.AddChild(&button);
    }
    // The manager still refers to the button, which is the first member to be destroyed, so it is
    // detached here.
    ~PSButtonWidgetTest() override { manager.RemoveChild(&button); }

    // A press and release at the button's middle.
    void Click()
    {
        // The move comes first so that the button has the pointer, and with it the highlight and
        // the hover sound, before the press.
        manager.MouseMove(120, 210);
        manager.MouseDown(120, 210, Fw::ClickLeft);
        manager.MouseUp(120, 210, Fw::ClickLeft);
    }

    InLevelTest::ButtonWorld world;
    InLevelTest::ScreenManager manager;
    InLevelTest::ClickRecorder listener;
    RecordingHook hook;
    // Declared last because it is built with pointers to the listener and the hook, which
    // therefore also outlive it.
    PSButtonWidget button { 7, &listener, &hook };
};

// The hook refuses by default, so one click runs the whole chain. The single entry in asked shows
// that the hook is consulted once per click, not once for the press and again for the release.
TEST_F(PSButtonWidgetTest, AClickPlaysBothSoundsAndReachesTheListenerAfterTheHookRefusedIt)
{
    Click();
    EXPECT_EQ(listener.clicks, std::vector<int> { 7 });
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_OVER"), 1);
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 1);
    EXPECT_EQ(hook.asked, std::vector<std::string> { "120,210 b0 c1 k3" }) << "screen coordinates, kind 3";
}

// The missing press sound shows that it belongs to the accepted click: the button did go down
// here, yet nothing is played once the hook takes the release.
TEST_F(PSButtonWidgetTest, AReleaseTheHookTakesGoesNoFurther)
{
    hook.take = true;
    Click();
    EXPECT_TRUE(listener.clicks.empty());
    EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 0);
    EXPECT_FALSE(button.mPressed) << "the pressed look ends with the manager's release";
}

// Disabled (own switch) or paused: no highlight, no press, no sound, no click; the pointer is
// still remembered, so enabling the button under it lights it up at once.
TEST_F(PSButtonWidgetTest, ADisabledOrPausedButtonIgnoresThePointer)
{
    // Both ways of blocking go through the same steps on the same button, so each pass has to undo
    // its own block at the end.
    for (const bool pause : { false, true }) {
        SCOPED_TRACE(pause ? "paused" : "disabled");
        if (pause)
            button.Pause(true);
        else
            button.SetEnabled(false);
        Click();
        EXPECT_FALSE(button.mHovered);
        EXPECT_TRUE(button.mPointerInside);
        EXPECT_TRUE(listener.clicks.empty());
        EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_OVER"), 0);
        EXPECT_EQ(world.Plays("SOUND_BUTTON_MOUSE_PRESS"), 0);
        // Click has already released the button, so mPressed is checked again while the mouse
        // button is still held down.
        manager.MouseDown(120, 210, Fw::ClickLeft);
        EXPECT_FALSE(button.mPressed);
        manager.MouseUp(120, 210, Fw::ClickLeft);
        if (pause)
            button.Pause(false);
        else
            button.SetEnabled(true);
        // Takes the pointer off the button, so that the next pass starts with a fresh enter.
        manager.MouseMove(0, 0);
    }
    // Now the button is enabled when the pointer enters. The switch then goes off and on with no
    // further mouse move, so the highlight can only come from the remembered pointer position.
    manager.MouseMove(120, 210);
    button.SetEnabled(false);
    EXPECT_FALSE(button.mHovered) << "disabling drops the highlight";
    button.SetEnabled(true);
    EXPECT_TRUE(button.mHovered) << "enabling under the pointer highlights without a new enter";
}

// Which images DrawImages draws, in order, for the button's state: N normal, O over, D down,
// X disabled; "+1" marks the one-pixel shift of the pressed look without a down image, "~" the
// over image at the fade's alpha.
TEST(PSButtonWidgetDrawTest, DrawImagesFollowsThePressedOverInvertedDisabledAndFadeState)
{
    InLevelTest::ButtonWorld world;
    const auto normal = MakeFilled(30, 10, 0xFF0000FF);
    const auto over = MakeFilled(30, 10, 0xFF00FF00);
    const auto down = MakeFilled(30, 10, 0xFFFF0000);
    const auto disabled = MakeFilled(30, 10, 0xFF808080);
    struct Case {
        const char* name;
        bool hovered, pressed, inverted, disabled, hasDown, hasOver;
        float fade;
        std::vector<std::string> expected;
    };
    // The down look needs pressed and hovered together, and inverted swaps it: an idle inverted
    // button draws D, a pressed and hovered one O. The disabled look comes before all of these,
    // and a running fade replaces the plain hover image. The fade's alpha is cut to a whole
    // number: 0.5 × 255 = 127.5 gives 127, and 0.2 × 255 gives 51.
    const Case cases[] = {
        { "idle", false, false, false, false, true, true, 0, { "N" } },
        { "over", true, false, false, false, true, true, 0, { "N", "O" } },
        { "pressed over", true, true, false, false, true, true, 0, { "N", "D" } },
        { "pressed, no down image", true, true, false, false, false, true, 0, { "N", "O+1" } },
        { "pressed, only a normal image", true, true, false, false, false, false, 0, { "N+1" } },
        { "pressed, pointer moved off", false, true, false, false, true, true, 0, { "N", "O" } },
        { "disabled, pressed over", true, true, false, true, true, true, 0, { "N", "X" } },
        { "inverted idle", false, false, true, false, true, true, 0, { "N", "D" } },
        { "inverted pressed over", true, true, true, false, true, true, 0, { "N", "O" } },
        { "fading", false, false, false, false, true, true, 0.5f, { "N", "O~127" } },
        { "fade wins over the hover", true, false, false, false, true, true, 0.2f, { "N", "O~51" } },
        { "disabled look wins over the fade", false, false, false, true, true, true, 0.5f, { "N", "X" } },
    };
    for (const Case& c : cases) {
        PSButtonWidget button(1, nullptr, nullptr);
        // With the button at the origin, an image drawn at (1, 1) can only be the shifted one.
        button.SetBounds(0, 0, 30, 10);
        button.mNormalImage = normal;
        button.mOverImage = c.hasOver ? over : nullptr;
        button.mDownImage = c.hasDown ? down : nullptr;
        button.mDisabledImage = disabled;
        button.mHovered = c.hovered;
        button.mPressed = c.pressed;
        button.mInverted = c.inverted;
        button.mDisabled = c.disabled;
        button.mOverAlpha = c.fade;
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawImages(g);
        std::vector<std::string> drawn;
        for (const DrawnImage& d : InLevelTest::DrawnImages(render)) {
            // Images are told apart by pointer, not by colour. Whatever is not one of the first
            // three counts as X.
            std::string name = d.image == normal.get() ? "N"
                : d.image == over.get()                ? "O"
                : d.image == down.get()                ? "D"
                                                       : "X";
            if (d.x == 1 && d.y == 1)
                name += "+1";
            if (d.alpha != 255)
                name += "~" + std::to_string(d.alpha);
            drawn.push_back(name);
        }
        EXPECT_EQ(drawn, c.expected) << c.name;
    }
}

// The label's colour: table entry 2 when hovered (or shown pressed with images), entry 1
// otherwise, black at alpha 100 while the button's own switch is off.
TEST(PSButtonWidgetDrawTest, TheLabelColourFollowsTheTable)
{
    InLevelTest::ButtonWorld world;
    boost::intrusive_ptr<Fw::SysFont> font(
        new Fw::SysFont("DejaVu Sans", 11, Plat::kCharsetAnsi, false, false, false));
    const Tesk::Color one(10, 20, 30, 255);
    const Tesk::Color two(200, 100, 50, 255);
    const Tesk::Color faint(0, 0, 0, 100);
    struct Case {
        const char* name;
        bool images, enabled, hovered, pressed;
        Tesk::Color expected;
    };
    // With images, the pressed look wins even over a switched-off button and gives entry 2. A
    // frame-drawn button in the same state stays faint, which is why both variants are listed.
    const Case cases[] = {
        { "idle", true, true, false, false, one },
        { "hovered", true, true, true, false, two },
        { "shown pressed", true, true, true, true, two },
        { "switched off", true, false, false, false, faint },
        { "switched off, hovered", true, false, true, false, faint },
        { "switched off, shown pressed", true, false, true, true, two },
        { "frame, shown pressed", false, true, true, true, two },
        { "frame, switched off and pressed", false, false, true, true, faint },
    };
    for (const Case& c : cases) {
        PSButtonWidget button(1, nullptr, nullptr);
        button.SetBounds(0, 0, 60, 20);
        if (c.images)
            button.mNormalImage = MakeFilled(60, 20, 0xFF0000FF);
        button.mLabel = "Go";
        button.SetFont(font.get());
        button.SetColor(1, one);
        button.SetColor(2, two);
        button.mEnabled = c.enabled;
        button.mHovered = c.hovered;
        button.mPressed = c.pressed;
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawLabel(g);
        // Stops before back() is called on an empty list, which would be undefined behaviour.
        ASSERT_FALSE(render.calls.empty()) << c.name;
        // The colour is read from the first vertex of the last call, since only the label is drawn
        // here.
        EXPECT_EQ(Tesk::Color(render.calls.back().Color(0)), c.expected) << c.name;
    }
}

// The label is centred in the height that the font's top margin leaves below the margin (ascent
// 16, height 20 on a 40-pixel button), one pixel lower, and one more each way while shown down.
TEST(PSButtonWidgetDrawTest, TheLabelSitsBelowTheFontsTopMargin)
{
    InLevelTest::ButtonWorld world;
    struct Case {
        int margin;
        bool pressed;
        float x, y;
    };
    // Margin 0: (40 - 20) / 2 = 10, plus ascent 16, plus 1 gives 27. Margin 6 leaves 34: 6 + 7 +
    // 16 + 1 = 30. Margin 5 leaves 35, whose spare 15 halves to 7 without the fraction: 5 + 7 + 16
    // + 1 = 29. The pressed row adds 1 to both x and y.
    const Case cases[] = {
        { 0, false, 20, 27 },
        { 6, false, 20, 30 },
        { 5, false, 20, 29 },
        { 6, true, 21, 31 },
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<RecordingFont> font(new RecordingFont);
        font->mVertPadding = c.margin;
        PSButtonWidget button(1, nullptr, nullptr);
        button.SetBounds(0, 0, 60, 40);
        button.mNormalImage = MakeFilled(60, 40, 0xFF0000FF);
        button.mLabel = "Go";
        button.SetFont(font.get());
        // Both flags are set together because the label moves only when the button is shown down.
        button.mHovered = c.pressed;
        button.mPressed = c.pressed;
        TestSupport::RecordingRender render;
        Graphics g(&render);
        button.DrawLabel(g);
        ASSERT_EQ(font->drawn.size(), 1u) << c.margin;
        EXPECT_EQ(font->drawn[0].x, c.x) << c.margin;
        EXPECT_EQ(font->drawn[0].y, c.y) << c.margin;
    }
}

// Hovering lets particles run on a copy of the button's definition sized to the button: the
// shared definition keeps its emitter. Leaving stops the emission; leaving the screen ends them.
TEST_F(PSButtonWidgetTest, HoverParticlesRunOnACopyOfTheDefinition)
{
    // The particle system is made when the button is attached, so the button leaves the manager,
    // gets its definition and is added again.
    manager.RemoveChild(&button);
    ParticleSystemDesc desc;
    desc.EmitTime = -1;
    desc.EmitterInnerSize = 4;
    desc.EmitterOuterSize = 4;
    const Tesk::particle_system_definition shared(desc);
    // Taken before any hover, to prove later that sizing the copy left the shared shape alone.
    const TVector2<float> sharedHalf = shared.emitter.shape->GetHalfSize();
    button.mParticleDefinition = &shared;
    manager.AddChild(&button);
    ASSERT_TRUE(button.mParticles) << "made idle when attached";
    EXPECT_TRUE(button.mParticles->finished);

    manager.MouseMove(120, 210);
    ASSERT_TRUE(button.mParticles);
    EXPECT_FALSE(button.mParticles->finished) << "emitting while hovered";
    // Half of the 40 × 20 button. The position below has the same numbers because it is the centre
    // relative to the button, not the screen point (120, 210).
    EXPECT_EQ(button.mParticles->definition.emitter.shape->GetHalfSize(), TVector2<float>(20, 10));
    EXPECT_EQ(shared.emitter.shape->GetHalfSize(), sharedHalf);
    EXPECT_EQ(button.mParticles->position, TVector2<float>(20, 10)) << "at the button's centre";

    manager.MouseMove(0, 0);
    EXPECT_TRUE(button.mParticles->finished);
    // The button's own pointer is empty after the removal, so a second one is kept to see that the
    // system was stopped.
    Tesk::SGxPSysPtr system = button.mParticles;
    manager.RemoveChild(&button);
    EXPECT_FALSE(button.mParticles);
    EXPECT_TRUE(system->stopped);
    EXPECT_EQ(button.mParticleManager->GetChildCount(), 0);
    // Puts the button back, so that the fixture's destructor finds it attached as in the other
    // tests.
    manager.AddChild(&button);
}

// Pause returns the new count, and the object is paused while that count is above 0. Two pauses
// need two resumes: the count goes 1, 2, 1, 0. Resumes at 0 are not stored up, so they cannot
// cancel a later pause.
TEST(PauseableTest, TheCounterNeverGoesBelowZero)
{
    Pauseable pause;
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(pause.Pause(false), 0) << "a resume without a pause is ignored";
    EXPECT_EQ(pause.Pause(true), 1);
    EXPECT_EQ(pause.Pause(true), 2);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(pause.Pause(false), 1);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(pause.Pause(false), 0);
    EXPECT_EQ(pause.Pause(false), 0);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(pause.Pause(true), 1) << "one pause after surplus resumes pauses at once";
}

} // namespace
