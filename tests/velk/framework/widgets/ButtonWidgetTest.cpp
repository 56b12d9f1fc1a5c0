/*
 * Drives a button in two ways and compares text logs. Mouse tests send events and ticks to a
 * widget manager, which passes them to the button, and a recording listener writes down each
 * callback. Drawing tests set the button's fields directly, call its Draw on a recording renderer
 * and turn the calls into lines of position, size and colour. Captions are the exception: they are
 * logged by a recording font instead of the renderer.
 */
#include "velk/framework/widgets/ButtonWidget.h"

#include "DrawLog.h"
#include "RecordingFont.h"
#include "support/ImageFixtures.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace {

using WidgetTests::Log;

// Turns each callback into one line, such as "press 7", so that one comparison covers kind, order
// and button id.
class RecordingListener : public Fw::ButtonListener {
public:
    void ButtonPress(int id) override { Note("press", id); }
    void ButtonDepress(int id) override { Note("depress", id); }
    void ButtonHeldTick(int id) override { Note("held", id); }
    void ButtonMouseEnter(int id) override { Note("enter", id); }
    void ButtonMouseLeave(int id) override { Note("leave", id); }
    void ButtonMouseMove(int id, int x, int y) override
    {
        // Note adds the line first; the coordinates are then appended to it, which gives "move 7
        // 10 10".
        Note("move", id);
        log.back() += " " + std::to_string(x) + " " + std::to_string(y);
    }

    Log Take()
    {
        Log taken;
        // The swap also empties the log, so each check sees just what was heard since the previous
        // Take.
        taken.swap(log);
        return taken;
    }

    Log log;

private:
    void Note(const char* what, int id) { log.push_back(std::string(what) + " " + std::to_string(id)); }
};

class ButtonWidgetTest : public ::testing::Test {
protected:
    ButtonWidgetTest()
    {
        // Both rectangles are equal, so mouse positions map one to one. With the button at 100,
        // 100, a mouse at 110, 110 is reported as 10, 10.
        manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
        button.SetBounds(100, 100, 60, 20);
        manager.AddChild(&button);
        // Images are named by address, so the map needs the image members, which are built before
        // this body runs.
        names = { { normal.get(), "normal" }, { over.get(), "over" }, { down.get(), "down" },
            { disabled.get(), "disabled" }, { overlay.get(), "overlay" } };
    }

    // What the button's Draw sends to the renderer, in the button's own coordinates.
    Log Drawn()
    {
        render.calls.clear();
        Graphics g(&render);
        // Drawn directly and not through the manager, so coordinates start at 0 0 and not at the
        // button's place in its parent.
        button.Draw(g);
        EXPECT_EQ(g.GetColor(), Tesk::Color::White) << "the context's colour is put back";
        return WidgetTests::DrawLog(render, names);
    }

    // Leaves out the overlay, which a test has to set for itself.
    void UseImages()
    {
        button.mNormalImage = normal;
        button.mOverImage = over;
        button.mDownImage = down;
        button.mDisabledImage = disabled;
    }

    Fw::WidgetManager manager { nullptr };
    RecordingListener listener;
    Fw::ButtonWidget button { 7, &listener };
    TestSupport::RecordingRender render { { 0, 0, 1024, 768 } };
    // The fill colours never reach the log: it shows an image's name and the drawing colour, not
    // its pixels.
    TestSupport::MemoryImagePtr normal = TestSupport::MakeFilled(60, 20, 0xFF0000FFu);
    TestSupport::MemoryImagePtr over = TestSupport::MakeFilled(60, 20, 0xFF00FF00u);
    TestSupport::MemoryImagePtr down = TestSupport::MakeFilled(60, 20, 0xFFFF0000u);
    TestSupport::MemoryImagePtr disabled = TestSupport::MakeFilled(60, 20, 0xFF808080u);
    TestSupport::MemoryImagePtr overlay = TestSupport::MakeFilled(60, 20, 0x80FFFFFFu);
    std::map<const Fw::Image*, std::string> names;
};

TEST_F(ButtonWidgetTest, APressCountsAsAClickOnlyWhenReleasedOverTheButton)
{
    manager.MouseMove(110, 110);
    manager.MouseDown(110, 110, Fw::ClickLeft);
    manager.TickWidgets();
    EXPECT_EQ(listener.Take(), (Log { "enter 7", "move 7 10 10", "press 7", "held 7" }));
    EXPECT_TRUE(button.IsShownPressed());

    // The button stays pressed while the mouse is away, but a tick there reports nothing, and the
    // release reports no depress.
    manager.MouseMove(300, 300);
    manager.TickWidgets();
    manager.MouseUp(300, 300, Fw::ClickLeft);
    EXPECT_EQ(listener.Take(), (Log { "leave 7" })) << "no held ticks off the button, no click";

    manager.MouseMove(110, 110);
    // A double click is reported like a single one, as one press and one depress.
    manager.MouseDown(110, 110, Fw::ClickLeftDouble);
    manager.MouseUp(110, 110, Fw::ClickLeftDouble);
    EXPECT_EQ(listener.Take(), (Log { "enter 7", "move 7 10 10", "press 7", "depress 7" }));

    // The mouse has not moved since the last click, so no enter or move comes first. The press is
    // still reported; the depress is what the lost focus holds back.
    manager.WindowFocusLost();
    manager.MouseDown(110, 110, Fw::ClickLeft);
    manager.MouseUp(110, 110, Fw::ClickLeft);
    EXPECT_EQ(listener.Take(), (Log { "press 7" })) << "no click while the window lacks the focus";
}

TEST_F(ButtonWidgetTest, ButtonsWithoutAListenerUseTheSharedSilentOne)
{
    Fw::ButtonWidget silent(1, nullptr);
    EXPECT_EQ(silent.mListener, &Fw::ButtonListener::Default());
    // Placed away from the fixture's button at 100, 100, so that the click at 5, 5 meets this one.
    silent.SetBounds(0, 0, 10, 10);
    manager.AddChild(&silent);
    manager.MouseDown(5, 5, Fw::ClickLeft);
    manager.MouseUp(5, 5, Fw::ClickLeft);
    EXPECT_EQ(silent.mColors.size(), 9u);
}

TEST_F(ButtonWidgetTest, TheOverImageFadesInAndOutOverTicks)
{
    button.mFadeInSpeed = 0.1f;
    manager.MouseMove(110, 110);
    // Nine steps of 0.1 reach about 0.9. The tenth is compared exactly, so the fade has to end on
    // 1 itself and not a rounding error beside it.
    for (int i = 0; i < 9; ++i)
        manager.TickWidgets();
    EXPECT_LT(button.mOverAlpha, 1.0f);
    manager.TickWidgets();
    EXPECT_EQ(button.mOverAlpha, 1.0f) << "full after 10 ticks";

    manager.MouseMove(300, 300);
    EXPECT_EQ(button.mOverAlpha, 0.0f) << "without a fade-out speed it vanishes at once";

    button.mFadeOutSpeed = 0.25f;
    // No tick passes between entering and leaving, so the fade-in has had no time to run, and
    // leaving still sets the alpha to 1.
    manager.MouseMove(110, 110);
    manager.MouseMove(300, 300);
    EXPECT_EQ(button.mOverAlpha, 1.0f) << "leaving starts the fade-out from full";
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        manager.TickWidgets();
        alphas.push_back(button.mOverAlpha);
    }
    // Steps of 0.25 are exact in binary, so the floats can be compared directly. The fifth tick
    // shows that the alpha stops at 0.
    EXPECT_EQ(alphas, (std::vector<float> { 0.75f, 0.5f, 0.25f, 0.0f, 0.0f }));

    button.mFadeInSpeed = 0;
    // A leftover value that entering has to clear.
    button.mOverAlpha = 0.5f;
    manager.MouseMove(110, 110);
    EXPECT_EQ(button.mOverAlpha, 0.0f) << "without a fade-in speed entering starts from 0";
}

TEST_F(ButtonWidgetTest, WithoutImagesTheButtonIsABevelledBoxFromItsColourTable)
{
    // Every colour is multiplied by entry 0 (white): (c × 255) >> 8.
    EXPECT_EQ(Drawn(),
        (Log { "fill 0 0 60 20 D3D3D3FE", "fill 0 0 59 1 FEFEFEFE", "fill 0 0 1 19 FEFEFEFE",
            "fill 0 19 60 1 000000FE", "fill 59 0 1 20 000000FE", "fill 1 18 58 1 838383FE",
            "fill 58 1 1 18 838383FE" }));

    // The pressed look needs both flags; pressed without hovered is the look of a press dragged
    // off the button.
    button.mHovered = true;
    button.mPressed = true;
    EXPECT_EQ(Drawn(),
        (Log { "fill 0 0 60 20 E7E7E7FE", "fill 0 0 59 1 000000FE", "fill 0 0 1 19 000000FE",
            "fill 0 19 60 1 FEFEFEFE", "fill 59 0 1 20 FEFEFEFE", "fill 1 1 57 1 838383FE",
            "fill 1 1 1 17 838383FE" }));

    button.mInverted = true;
    // Entry 1 of the log is the top edge, which tells the looks apart: light when released, black
    // when pressed.
    EXPECT_EQ(Drawn()[1], "fill 0 0 59 1 FEFEFEFE") << "inverted: pressed shows the released look";
    button.mPressed = false;
    EXPECT_EQ(Drawn()[1], "fill 0 0 59 1 000000FE") << "inverted: released shows the pressed look";

    button.mNoFrame = true;
    EXPECT_TRUE(Drawn().empty());
    button.mNoFrame = false;
    button.mNoDraw = true;
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ButtonWidgetTest, WithImagesEachStateDrawsItsImage)
{
    UseImages();
    // The overlay goes with the over look, also for a press dragged off the button, but not with
    // an over image that is merely fading.
    button.mOverlayImage = overlay;
    struct Case {
        const char* name;
        bool hovered, pressed, disabled;
        float overAlpha;
        Log drawn;
    };
    const Case cases[] = {
        { "idle", false, false, false, 0, { "normal 0 0 60 20 FFFFFFFF" } },
        { "hovered", true, false, false, 0, { "over 0 0 60 20 FFFFFFFF", "overlay 0 0 60 20 FFFFFFFF" } },
        { "pressed", true, true, false, 0, { "down 0 0 60 20 FFFFFFFF" } },
        { "pressed off the button", false, true, false, 0,
            { "over 0 0 60 20 FFFFFFFF", "overlay 0 0 60 20 FFFFFFFF" } },
        { "disabled", false, false, true, 0, { "disabled 0 0 60 20 FFFFFFFF" } },
        { "fading", false, false, false, 0.5f, { "normal 0 0 60 20 FFFFFFFF", "over 0 0 60 20 FEFEFE7E" } },
        { "faded in", true, false, false, 1.0f, { "over 0 0 60 20 FEFEFEFE", "overlay 0 0 60 20 FEFEFEFE" } },
    };
    // Each case sets all four fields, so nothing carries over. For "fading", 0.5 gives an alpha of
    // 127, and (127 × 255) >> 8 = 126, which is 7E; the normal image is drawn first and shows
    // through. With an alpha of 0 the images are drawn in plain white, FF.
    for (const Case& c : cases) {
        button.mHovered = c.hovered;
        button.mPressed = c.pressed;
        button.mDisabled = c.disabled;
        button.mOverAlpha = c.overAlpha;
        EXPECT_EQ(Drawn(), c.drawn) << c.name;
    }

    button.mOverlayImage = nullptr;
    button.mOverAlpha = 0;
    button.mDisabled = true;
    // Here the tint is multiplied in as well: (128 × 255) >> 8 = 127, or 7F.
    button.mDisabledColor = Tesk::Color(128, 128, 128, 255);
    button.mHovered = false;
    button.mPressed = false;
    EXPECT_EQ(Drawn(), (Log { "disabled 0 0 60 20 7F7F7FFE" }));
    button.mDisabled = false;
    button.mHovered = true;
    button.mHoverColor = Tesk::Color(255, 0, 0, 255);
    EXPECT_EQ(Drawn(), (Log { "over 0 0 60 20 FE0000FE" }));

    // Without a down image the press shows the over image (or the normal one) a pixel lower.
    button.mPressed = true;
    button.mDownImage = nullptr;
    // The hover colour is still red, but a pressed button is drawn untinted. Hovered is still set
    // too, as the pressed look requires.
    EXPECT_EQ(Drawn(), (Log { "over 1 1 60 20 FFFFFFFF" }));
    button.mOverImage = nullptr;
    EXPECT_EQ(Drawn(), (Log { "normal 1 1 60 20 FFFFFFFF" }));

    // A source rectangle picks a part of a sheet, scaled into the button.
    button.mPressed = false;
    button.mHovered = false;
    button.mNormalRect = { 0, 0, 30, 10 };
    // The line gives the target only: the 30 by 10 part still fills all 60 by 20 pixels.
    EXPECT_EQ(Drawn(), (Log { "normal 0 0 60 20 FFFFFFFF" }));
}

TEST_F(ButtonWidgetTest, TheCaptionIsPlacedByItsAlignmentAndShiftedWhilePressed)
{
    boost::intrusive_ptr<WidgetTests::RecordingFont> font(new WidgetTests::RecordingFont);
    button.SetFont(font.get());
    button.mLabel = "abc";
    // For alignment 0, x is (60 - 15) / 2 = 22 in whole pixels; for 1 it is 60 - 15 = 45; for 5 it
    // is 0. A press adds one pixel both ways, so 22 16 becomes 23 17.
    struct Case {
        int align;
        bool pressed, disabled;
        const char* drawn;
    };
    // Width 15; baseline (ascent 8 + line spacing 2 + height 20) / 2 + 1 = 16.
    const Case cases[] = {
        { 0, false, false, "abc 22 16 000000FE" },
        { 1, false, false, "abc 45 16 000000FE" },
        { 5, false, false, "abc 0 16 000000FE" },
        { 0, true, false, "abc 23 17 000000FE" },
        { 0, false, true, "abc 22 16 636363FE" },
    };
    for (const Case& c : cases) {
        button.mLabelAlign = c.align;
        button.mHovered = c.pressed;
        button.mPressed = c.pressed;
        button.mDisabled = c.disabled;
        font->drawn.clear();
        // Called for its effect on the font, which logs the caption; the returned renderer log is
        // not needed.
        Drawn();
        EXPECT_EQ(font->drawn, (Log { c.drawn })) << c.align << c.pressed << c.disabled;
    }
    button.mColors[2] = Tesk::Color(255, 0, 0, 255);
    button.mHovered = true;
    button.mPressed = false;
    button.mDisabled = false;
    font->drawn.clear();
    Drawn();
    EXPECT_EQ(font->drawn, (Log { "abc 22 16 FE0000FE" })) << "hovered bevel buttons use entry 2";

    // Without a font of its own the button uses the context's, and only for a label.
    button.SetFont(nullptr);
    font->drawn.clear();
    {
        Graphics g(&render);
        g.SetFont(font.get());
        button.Draw(g);
        // The button borrowed this font for its caption and must leave it set for whoever draws
        // next.
        EXPECT_EQ(g.GetFont(), font.get());
    }
    EXPECT_EQ(font->drawn.size(), 1u);
}

TEST_F(ButtonWidgetTest, DisablingAButtonUnderTheMouseLeavesIt)
{
    manager.MouseMove(110, 110);
    // Throws away the enter and move lines, so that the next check sees only what disabling
    // causes.
    listener.Take();
    EXPECT_TRUE(button.SetDisabled(true));
    EXPECT_EQ(listener.Take(), (Log { "leave 7" }));
    manager.MouseDown(110, 110, Fw::ClickLeft);
    EXPECT_TRUE(listener.Take().empty());
    manager.MouseUp(110, 110, Fw::ClickLeft);
    // The left side runs first, so the hover flag is read after enabling. It is set again without
    // a mouse move because the mouse still rests on the button.
    EXPECT_TRUE(button.SetDisabled(false) && button.mHovered);
}

} // namespace
