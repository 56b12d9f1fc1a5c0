#include "game/ME/MoveText.h"

#include "CutSceneFixture.h"

#include <cmath>
#include <functional>

namespace {

class MoveTextTest : public CutSceneFixture {
protected:
    MoveTextTest()
        : CutSceneFixture("MoveTextTest")
    {
    }
    // Steps while the condition holds (at most limit steps); returns the seconds stepped.
    float StepWhile(MoveText& text, const std::function<bool()>& condition, int limit = 5000)
    {
        float seconds = 0.0f;
        for (int i = 0; i < limit && condition(); ++i) {
            text.Update(kCutSceneStep);
            seconds += kCutSceneStep;
        }
        return seconds;
    }

    Tesk::SGxVecGroupPtr group = new Tesk::SGxVecGroup;
};

// A caption of 10 bytes with the default coefficient: it fades in over 1.275 s, holds 0.48 s and
// fades out over 1.275 s; then the text is done.
TEST_F(MoveTextTest, ACaptionFadesInHoldsByItsLengthAndFadesOut)
{
    MoveText text(*group);
    text.SetTexts({ "0123456789" }, 0.048f);
    EXPECT_FALSE(text.Update(kCutSceneStep));
    EXPECT_EQ(group->GetChildCount(), 1);
    EXPECT_EQ(text.GetShownText(), "0123456789");
    EXPECT_FLOAT_EQ(text.GetHoldTime(), 0.48f);
    EXPECT_TRUE(text.IsQueueEmpty()) << "started";
    const float fadeIn = kCutSceneStep + StepWhile(text, [&] { return text.GetAlpha() < 255.0f; });
    EXPECT_NEAR(fadeIn, 1.28f, 0.011f);
    const float hold = StepWhile(text, [&] { return text.GetAlpha() == 255.0f; });
    EXPECT_NEAR(hold, 0.49f, 0.011f);
    const float fadeOut = StepWhile(text, [&] { return text.GetAlpha() > 0.0f; });
    EXPECT_NEAR(fadeOut, 1.28f - kCutSceneStep, 0.011f);
    EXPECT_TRUE(text.Update(kCutSceneStep));
}

TEST_F(MoveTextTest, NoCaptionsAreDoneAtOnce)
{
    MoveText text(*group);
    EXPECT_TRUE(text.Update(kCutSceneStep));
    EXPECT_EQ(group->GetChildCount(), 0);
}

// Skip during the hold fades the caption out at once; the next caption then fades in normally,
// also when skipped between captions.
TEST_F(MoveTextTest, SkipFadesTheCaptionOnScreenOut)
{
    MoveText text(*group);
    text.SetTexts({ "a long caption that holds for a while", "next" }, 0.048f);
    StepWhile(text, [&] { return text.GetAlpha() < 255.0f; });
    text.Update(kCutSceneStep);
    ASSERT_EQ(text.GetAlpha(), 255.0f);
    text.Skip();
    text.Update(kCutSceneStep);
    EXPECT_NEAR(text.GetAlpha(), 251.0f, 0.01f);
    StepWhile(text, [&] { return text.GetAlpha() > 0.0f; });
    text.Skip(); // between captions
    text.Update(kCutSceneStep);
    EXPECT_EQ(text.GetShownText(), "next");
    EXPECT_NEAR(text.GetAlpha(), 4.0f, 0.01f) << "fading in";
}

// An empty string is a pause of the previous hold time with nothing on screen.
TEST_F(MoveTextTest, AnEmptyStringKeepsTheHold)
{
    MoveText text(*group);
    text.SetTexts({ "0123456789", "", "b" }, 0.048f);
    text.Update(kCutSceneStep);
    StepWhile(text, [&] { return text.GetShownText() != ""; });
    EXPECT_FLOAT_EQ(text.GetHoldTime(), 0.48f);
    EXPECT_EQ(text.GetAlpha(), 255.0f) << "no fade-in";
    const float gap = StepWhile(text, [&] { return text.GetShownText() == ""; });
    EXPECT_NEAR(gap, 0.51f, 0.011f);
    EXPECT_EQ(text.GetShownText(), "b");
}

// The static caption fades in and stays; only the first of several is shown.
TEST_F(MoveTextTest, TheStaticCaptionFadesInAndStays)
{
    StaticText text(*group);
    text.SetTexts({ "Title", "Second" });
    EXPECT_FALSE(text.Update(0.5f));
    EXPECT_EQ(text.GetShownText(), "Title");
    EXPECT_EQ(group->GetChildCount(), 1);
    EXPECT_FLOAT_EQ(text.GetAlpha(), 100.0f);
    text.Update(10.0f);
    EXPECT_FLOAT_EQ(text.GetAlpha(), 255.0f);
    text.Clear();
    EXPECT_EQ(group->GetChildCount(), 0);
}

} // namespace
