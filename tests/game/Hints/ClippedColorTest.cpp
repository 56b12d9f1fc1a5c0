/*
 * Checks an overlay that covers the screen with a colour and can leave a masked window open around
 * the cursor. Tests set the fade times, show or hide the overlay, advance it with Step and then
 * look at the draw calls that a recording renderer collected. Without a window there is one
 * full-screen fill; with one there are up to four fills around a square, followed by the mask. The
 * last test builds nodes on a second thread while the main thread keeps stepping.
 */
#include "game/Hints/ClippedColor.h"

#include "OverlayFixtures.h"
#include "support/RecordingRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using OverlayFixtures::Covered;
using OverlayFixtures::Step;

// Goes without the extension, which is added where the picture is written.
constexpr const char* kMask = "locations/!Orb/Orb/color_orb";

class ClippedColorTest : public ::testing::Test {
protected:
    // The picture has to be on disk before LoadImages runs; the node's colour is 10, 20, 30 with
    // alpha 200.
    boost::intrusive_ptr<ClippedColor> Make(int maskWidth, int maskHeight)
    {
        space.WritePicture(std::string(kMask) + ".png", maskWidth, maskHeight, OverlayFixtures::Mask);
        boost::intrusive_ptr<ClippedColor> node(new ClippedColor(kMask, Tesk::Color(10, 20, 30, 200), -50));
        node->LoadImages();
        return node;
    }
    static std::vector<TestSupport::RecordingRender::Call> Draw(ClippedColor& node)
    {
        TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
        // A mode other than the 0 used for the fills, so that the check after rendering proves the
        // node puts the old state back.
        render.mDrawState.drawMode = 1;
        node.Render(render, Tesk::SGxContext {});
        EXPECT_EQ(render.mDrawState.drawMode, 1);
        return render.calls;
    }

    OverlayFixtures::Workspace space;
};

TEST_F(ClippedColorTest, WideMaskOpensASquareWindowAroundTheCursor)
{
    auto node = Make(128, 96);
    // The first time is for vanishing and the second for appearing, so this overlay takes 1 s to
    // appear.
    node->SetFadeTimes(0, 1);
    node->ShowFrontImage(true);
    Step(0.25f);
    node->SetWindowShown(true);
    node->FollowCursor(300.6f, 200.4f);
    EXPECT_EQ(node->GetPosition(), Vector3(300.6f, 200.4f, -50));
    const auto calls = Draw(*node);
    ASSERT_EQ(calls.size(), 5u);
    // Square of side 128 at (236, 136).
    const Fw::TRect<int> fills[]
        = { { 0, 0, 236, 768 }, { 236, 0, 128, 136 }, { 364, 0, 660, 768 }, { 236, 264, 128, 504 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].image, nullptr);
        EXPECT_EQ(Covered(calls[i]), fills[i]) << i;
        EXPECT_EQ(calls[i].state.drawMode, 0);
        EXPECT_EQ(calls[i].Color(0) >> 24, 64u); // 255 - fade 191.25, a quarter there
    }
    // The mask in the node's own colour, not faded, at the square's corner: 128 x 96 of it, so
    // a strip of 32 rows of the square stays open.
    EXPECT_EQ(calls[4].image, node->GetMaskImage());
    EXPECT_EQ(Covered(calls[4]), (Fw::TRect<int> { 236, 136, 128, 96 }));
    // Alpha first: C8, 0A, 14 and 1E are 200, 10, 20 and 30.
    EXPECT_EQ(calls[4].Color(0), 0xC80A141Eu);
}

TEST_F(ClippedColorTest, FillsTheScreenWithoutAWindowAndVanishesGradually)
{
    auto node = Make(64, 64);
    node->SetFadeTimes(0.5f, 0);
    node->ShowFrontImage(true);
    // With an appearing time of 0, one short step is enough for full alpha.
    Step(0.02f);
    auto calls = Draw(*node);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Covered(calls[0]), (Fw::TRect<int> { 0, 0, 1024, 768 }));
    EXPECT_EQ(calls[0].Color(0) >> 24, 255u);

    node->ShowFrontImage(false);
    Step(0.25f);
    calls = Draw(*node);
    ASSERT_EQ(calls.size(), 1u);
    // Half of the 0.5 s leaves 127.5, rounded to 128.
    EXPECT_EQ(calls[0].Color(0) >> 24, 128u); // still drawn, half gone
    Step(0.25f);
    EXPECT_TRUE(Draw(*node).empty()); // alpha 0 draws nothing

    // Near the edge the fills that would reach backwards are left out.
    node->ShowFrontImage(true);
    Step(0.02f);
    node->SetWindowShown(true);
    node->FollowCursor(10, 10);
    calls = Draw(*node);
    // The window runs from -54 to 74 for a side of 128, but this mask has 64, so it runs from -22
    // to 42. The fills to the left and above would have a negative size, which leaves right, below
    // and the mask.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(Covered(calls[0]), (Fw::TRect<int> { 42, 0, 982, 768 }));
}

TEST_F(ClippedColorTest, WithoutItsMaskNothingIsDrawn)
{
    boost::intrusive_ptr<ClippedColor> node(new ClippedColor(kMask, Tesk::Color(0, 0, 0, 255), 0));
    // No picture was written, so this fails and logs the path; showing and stepping the node must
    // still work.
    node->LoadImages();
    node->ShowFrontImage(true);
    Step(0.02f);
    EXPECT_TRUE(Draw(*node).empty());
    EXPECT_NE(space.Log().find("Cannot load the mask \"locations/!Orb/Orb/color_orb\""), std::string::npos);
}

// Nodes made on a loading thread while the main thread steps the live ones: each is stepped from
// then on like any other (the thread sanitizer build checks the hand-over).
TEST_F(ClippedColorTest, BuiltOnALoadingThreadWhileTheMainThreadUpdates)
{
    space.WritePicture(std::string(kMask) + ".png", 64, 64, OverlayFixtures::Mask);
    std::atomic<bool> done { false };
    std::vector<boost::intrusive_ptr<ClippedColor>> kept;
    std::thread loading([&done, &kept] {
        for (int i = 0; i < 200; ++i) {
            boost::intrusive_ptr<ClippedColor> node(new ClippedColor(kMask, Tesk::Color(0, 0, 0, 255), 0));
            node->SetFadeTimes(0.5f, 0.5f);
            node->ShowFrontImage(true);
            // Keeps the nodes of rounds 0, 50, 100 and 150. The others die at the end of their
            // round on this thread, so removal as well as creation runs against the main thread's
            // steps.
            if (i % 50 == 0) {
                node->LoadImages();
                kept.push_back(node);
            }
        }
        done = true;
    });
    while (!done) {
        Step(0.01f);
    }
    // The list belongs to the loading thread until it is joined; reading it earlier would be a
    // data race.
    loading.join();
    // Longer than the 0.5 s fade, because the last node kept may have seen few steps or none
    // before the loop ended.
    Step(0.6f);
    ASSERT_EQ(kept.size(), 4u);
    for (const auto& node : kept) {
        const auto calls = Draw(*node);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Color(0) >> 24, 255u) << "faded in by the main thread's steps";
    }
}

} // namespace
