/*
 * Checks the overlay that ends a location: a delay, then a fade of about one second, then the
 * final text, with a click to finish if the exit asked for one. The exit event starts it, Advance
 * moves it through these stages, and IsDone tells when the location may be left. SaveState and
 * SetLocation carry a running delay through the profile record, so the test of saving needs both
 * to use the same location name.
 */
#include "game/InLevel/CompleteLocationWidget.h"

#include "InLevelFixture.h"
#include "velk/framework/render/Graphics.h"

namespace {

// The widget is given its location in the constructor, so that it is listening before a test sends
// the exit.
class CompleteLocationWidgetTest : public InLevelFixture {
protected:
    CompleteLocationWidgetTest() { widget.SetLocation("loc"); }

    static void Exit(float delay, bool waitClick = true, bool hideText = false)
    {
        // Sent to every subscriber, so the fixture's own widget hears it along with any other
        // overlay alive in the test.
        Tesk::EmitGlobal(GameEvent_LocationExit { delay, waitClick, hideText });
    }
    // Frames of 1/64 s until seconds have passed.
    static void Run(CompleteLocationWidget& target, float seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 29.5 s are 1888 frames.
        for (int i = 0; i < static_cast<int>(seconds * 64.0f + 0.5f); ++i) {
            // Advance takes hundredths of a second. 100/64 is 1.5625, which a float holds exactly,
            // so the steps add up without drift.
            target.Advance(100.0f / 64.0f);
        }
    }

    CompleteLocationWidget widget;
};

TEST_F(CompleteLocationWidgetTest, TheDelayIsCappedAtThirtySeconds)
{
    EXPECT_FALSE(widget.IsOpaqueAt(10, 10));
    // Asks for 45 s, which are cut to 30.
    Exit(45.0f);
    EXPECT_TRUE(widget.IsActive());
    EXPECT_TRUE(widget.IsOpaqueAt(10, 10));
    Run(widget, 29.5f);
    // After 29.5 s the fade has not begun; at 31.5 s it is over, which a delay of 45 s would not
    // allow.
    EXPECT_EQ(widget.mFadeTime, 0.0f);
    Run(widget, 2.0f);
    EXPECT_TRUE(widget.IsShown());
}

TEST_F(CompleteLocationWidgetTest, WithoutWaitingForAClickItIsDoneWhenTheFadeEnds)
{
    Exit(0.0f, false);
    Run(widget, 0.5f);
    EXPECT_FALSE(widget.IsDone());
    Run(widget, 0.6f);
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.IsDone());
}

TEST_F(CompleteLocationWidgetTest, WaitingForAClickOnlyAPressAfterTheFadeFinishes)
{
    // With a delay of 1 s the fade runs from about 1 s to 2 s, and the times below are chosen
    // around that.
    Exit(1.0f);
    widget.DispatchMouseDown(5, 5, Fw::ClickLeft);
    // Stops in the middle of the fade for the second press.
    Run(widget, 1.5f);
    widget.DispatchMouseDown(5, 5, Fw::ClickLeft);
    EXPECT_FALSE(widget.IsDone()) << "presses during the delay and the fade are swallowed";
    Run(widget, 1.0f);
    EXPECT_TRUE(widget.IsShown());
    EXPECT_FALSE(widget.IsDone());
    Run(widget, 0.9f); // shown for 1.4 s
    EXPECT_EQ(widget.mClickTextTime, 0.0f) << "the click text waits 1.5 s";
    Run(widget, 0.5f);
    EXPECT_GT(widget.mClickTextTime, 0.0f);
    widget.DispatchMouseDown(5, 5, Fw::ClickLeft);
    EXPECT_TRUE(widget.IsDone());
}

TEST_F(CompleteLocationWidgetTest, ASecondExitIsIgnored)
{
    Exit(5.0f);
    // Differs from the first exit in all three values, so any one taken over would show.
    Exit(0.0f, false, true);
    EXPECT_EQ(widget.GetDelay(), 5.0f);
    Run(widget, 6.0f);
    widget.DispatchMouseDown(5, 5, Fw::ClickLeft);
    EXPECT_TRUE(widget.IsDone()) << "still waits for a click as the first exit asked";
}

TEST_F(CompleteLocationWidgetTest, ASaveDuringTheDelayRestoresTheRestOfIt)
{
    widget.SaveState();
    EXPECT_FALSE(Record().PreCompleted) << "nothing to keep before the exit";
    Exit(10.0f, false, true);
    Run(widget, 4.0f);
    // Four of the ten seconds have passed, so the rest of 6 s is stored and not the full delay.
    widget.SaveState();
    EXPECT_TRUE(Record().PreCompleted);
    EXPECT_NEAR(Record().LE_Delay, 6.0f, 0.05f);
    EXPECT_FALSE(Record().LE_MC);
    EXPECT_TRUE(Record().LE_ShT);

    CompleteLocationWidget loaded;
    // Setting the location is what reads the record back; the overlay is active without an exit
    // event.
    loaded.SetLocation("loc");
    EXPECT_TRUE(loaded.IsActive());
    EXPECT_NEAR(loaded.GetDelay(), 6.0f, 0.05f);
    Exit(0.0f);
    EXPECT_NEAR(loaded.GetDelay(), 6.0f, 0.05f) << "a restored overlay takes no further exit";
    // Six seconds of delay and one of fade end at 7 s, so 6.9 s is just too early and 7.1 s
    // enough. The stored flag asks for no click.
    Run(loaded, 6.9f);
    EXPECT_FALSE(loaded.IsDone());
    Run(loaded, 0.2f);
    EXPECT_TRUE(loaded.IsDone());
}

TEST_F(CompleteLocationWidgetTest, HiddenTextLeavesTheVeilAndTheClickText)
{
    RecordingFont text;
    RecordingFont click;
    TestSupport::RecordingRender render;
    Graphics graphics(&render);
    for (const bool hide : { false, true }) {
        // Made anew for each pass, since an overlay takes just one exit.
        CompleteLocationWidget overlay;
        overlay.mTextFont = &text;
        overlay.mClickTextFont = &click;
        overlay.DrawOverlay(graphics);
        EXPECT_TRUE(render.calls.empty()) << "nothing before the exit";
        GameEvent_LocationExit exit { 0.0f, true, hide };
        overlay.OnEvent(exit);
        // Long enough for the fade and the 1.5 s before the click text.
        Run(overlay, 5.0f);
        // Drops what the earlier draw recorded, so the counts below belong to one draw.
        text.drawn.clear();
        click.drawn.clear();
        overlay.DrawOverlay(graphics);
        EXPECT_FALSE(render.calls.empty()) << "the veil";
        EXPECT_EQ(text.drawn.size(), hide ? 0u : 1u);
        ASSERT_EQ(click.drawn.size(), 1u);
        EXPECT_EQ(click.drawn[0].color.a, 220);
        EXPECT_EQ(click.drawn[0].color.r, 128);
        render.calls.clear();
    }
}

} // namespace
