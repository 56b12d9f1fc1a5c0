#include "game/FrontEnd/CreditsScreen.h"
#include "FrontEndWorld.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace FrontEndTest;

struct CreditsOwner : CreditsScreenInterface {
    void OpenCredits() override { }
    void OnCreditsClosed() override { ++closed; }
    int closed = 0;
};

// The text's top at each whole second, advanced in steps of step units of 10 ms.
std::vector<int> TopsEachSecond(CreditsScreen& credits, float step, int seconds)
{
    std::vector<int> tops;
    const int perSecond = int(100 / step);
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < perSecond; ++i)
            credits.Advance(step);
        tops.push_back(credits.GetTextTop());
    }
    return tops;
}

// The text starts with its top at 662 and rises 25 pixels a second; once its bottom is above 249 it
// starts again at 662. Two frame rates give the same places at the same times.
TEST(CreditsScreenTest, TheTextScrollsWithoutEndAtAnyFrameRate)
{
    FrontEndWorld world;
    world.AddCreditsText(300);
    CreditsOwner owner;
    CreditsScreen fast(owner);
    CreditsScreen slow(owner);
    EXPECT_EQ(fast.GetTextTop(), 662);
    const std::vector<int> fastTops = TopsEachSecond(fast, 1, 40);
    const std::vector<int> slowTops = TopsEachSecond(slow, 5, 40);
    for (std::size_t s = 0; s < fastTops.size(); ++s)
        EXPECT_NEAR(fastTops[s], slowTops[s], 1) << "second " << s + 1;
    EXPECT_EQ(fastTops[0], 637);
    EXPECT_EQ(fastTops[9], 412);
    // The bottom (top + 300) passes 249 after (662 + 300 - 249) / 25 = 28.5 s: the text is back
    // near its start after 29 s.
    EXPECT_NEAR(fastTops[27], 662 - 28 * 25, 1);
    EXPECT_NEAR(fastTops[28], 651, 1);
    fast.ButtonDepress(CreditsScreen::kBack);
    fast.ButtonDepress(3);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(fast.GetBack()->mId, CreditsScreen::kBack);
}

// Without a credits picture only the frame and Back show, and nothing scrolls; a picture shorter
// than the window scrolls and starts again all the same.
TEST(CreditsScreenTest, MissingOrShortText)
{
    FrontEndWorld world;
    CreditsOwner owner;
    {
        CreditsScreen empty(owner);
        empty.Advance(500);
        EXPECT_EQ(empty.GetScroll(), CreditsScreen::kStart);
    }
    world.AddCreditsText(20);
    CreditsScreen shortText(owner);
    const std::vector<int> tops = TopsEachSecond(shortText, 2, 20);
    EXPECT_EQ(tops[0], 637);
    EXPECT_GT(tops[17], tops[16]) << "started again after its bottom passed 249";
}

// Only the part of the text inside the frame's window (y 227 to 651) is drawn, at the start (the
// text wholly below it), while it passes and after it started again.
TEST(CreditsScreenTest, TheTextIsDrawnOnlyInsideTheWindow)
{
    FrontEndWorld world;
    world.AddCreditsText(300);
    CreditsOwner owner;
    CreditsScreen credits(owner);
    Fw::Image* text = FrontImage("IMAGE_TEXT_CREDITS").get();
    int drawnRows = 0;
    for (int second = 0; second < 35; ++second) {
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            credits.Draw(g);
        }
        float top = 768;
        float bottom = 0;
        for (const auto& call : render.calls) {
            if (call.image != text)
                continue;
            for (std::size_t i = 0; i < call.vertices.size(); ++i) {
                top = std::min(top, call.Target(i).y);
                bottom = std::max(bottom, call.Target(i).y);
            }
        }
        if (bottom > top) {
            EXPECT_GE(top, 227) << "second " << second;
            EXPECT_LE(bottom, 651) << "second " << second;
            drawnRows += int(bottom - top);
        }
        credits.Advance(100);
    }
    EXPECT_GT(drawnRows, 0) << "the text never showed";
}

} // namespace
