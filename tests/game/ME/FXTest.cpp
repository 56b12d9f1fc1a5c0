#include "game/ME/FX.h"

#include "CutSceneFixture.h"

namespace {

class FXTest : public CutSceneFixture {
protected:
    FXTest()
        : CutSceneFixture("FXTest")
    {
    }
    Tesk::SGxVecGroupPtr root = new Tesk::SGxVecGroup;
};

// A one-second fade in: the alpha follows the progress, and the step that reaches the end reports
// it and keeps the value before (191 after three quarter-second steps, not 255).
TEST_F(FXTest, AFadeEndsOnTheValueOfTheStepBefore)
{
    TransitionInFX fade(1.0f, root.get());
    fade.Show();
    EXPECT_EQ(root->GetChildCount(), 1);
    const int alphas[] = { 64, 128, 191 };
    for (int alpha : alphas) {
        EXPECT_FALSE(fade.Update(0.25f));
        EXPECT_EQ(fade.GetTransition().GetAlpha(), alpha);
    }
    EXPECT_TRUE(fade.Update(0.25f));
    EXPECT_EQ(fade.GetTransition().GetAlpha(), 191);
    EXPECT_TRUE(fade.Update(kCutSceneStep)) << "stays done";

    TransitionOutFX out(1.0f, root.get());
    EXPECT_EQ(out.GetTransition().GetAlpha(), 255);
    out.Update(0.5f);
    EXPECT_EQ(out.GetTransition().GetAlpha(), 128);
}

// The bars slide 224 pixels in over the effect time; sliding out starts from full.
TEST_F(FXTest, TheLetterboxBarsSlideIn)
{
    StartFX in(1.0f, {}, root.get());
    EXPECT_FLOAT_EQ(in.GetBorders().GetTopY(), -768.0f);
    EXPECT_FLOAT_EQ(in.GetBorders().GetBottomY(), 768.0f);
    EXPECT_FALSE(in.Update(0.5f));
    EXPECT_FLOAT_EQ(in.GetBorders().GetTopY(), -768.0f + 112.0f);
    EXPECT_FLOAT_EQ(in.GetBorders().GetBottomY(), 768.0f - 112.0f);
    EXPECT_TRUE(in.Update(0.5f));
    EXPECT_FLOAT_EQ(in.GetBorders().GetBottomY(), 656.0f) << "the finishing step keeps the value before";

    EndFX out(1.0f, {}, root.get());
    EXPECT_FALSE(out.Update(kCutSceneStep));
    EXPECT_NEAR(out.GetBorders().GetBottomY(), 768.0f - 224.0f * 0.98f, 0.01f) << "nearly full at first";
}

// With an effect time of 0 every ramp is done on its first update and keeps its start value.
TEST_F(FXTest, AZeroEffectTimeIsDoneAtOnce)
{
    TransitionOutFX out(0.0f, root.get());
    EXPECT_TRUE(out.Update(kCutSceneStep));
    EXPECT_EQ(out.GetTransition().GetAlpha(), 255) << "the screen stays black";
    TransitionInFX in(0.0f, root.get());
    EXPECT_TRUE(in.Update(kCutSceneStep));
    EXPECT_EQ(in.GetTransition().GetAlpha(), 0);
    StartFX bars(0.0f, {}, root.get());
    EXPECT_TRUE(bars.Update(kCutSceneStep));
    EXPECT_FLOAT_EQ(bars.GetBorders().GetTopY(), -768.0f);
}

// A scene is done when its captions have faded out and its play time has passed, whichever comes
// last; skip hurries only its captions.
TEST_F(FXTest, ASceneWaitsForItsCaptionsAndItsPlayTime)
{
    SceneFX empty(0.0f, root.get());
    EXPECT_TRUE(empty.Update(kCutSceneStep));

    const auto secondsUntilDone = [](SceneFX& scene) {
        int steps = 1;
        while (steps < 2000 && !scene.Update(kCutSceneStep))
            ++steps;
        return steps * kCutSceneStep;
    };
    SceneFX longCaption(5.0f, root.get());
    longCaption.GetMoveText().SetTexts({ std::string(100, 'x') }, 0.055f); // 2.55 + 5.5 s
    EXPECT_NEAR(secondsUntilDone(longCaption), 8.1f, 0.1f);
    SceneFX shortCaption(5.0f, root.get());
    shortCaption.GetMoveText().SetTexts({ "xx" }, 0.048f);
    EXPECT_NEAR(secondsUntilDone(shortCaption), 5.0f, 0.03f);

    TransitionInFX fade(1.0f, root.get());
    fade.Update(0.5f);
    fade.Skip();
    EXPECT_EQ(fade.GetTransition().GetAlpha(), 128) << "skip changes no fade";
    EXPECT_FALSE(fade.IsTextQueueEmpty());
}

} // namespace
