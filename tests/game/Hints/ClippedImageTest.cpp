/*
 * Drives a ClippedImage from image files on disk to recorded draw calls. The fixture writes a
 * picture and a mask, Make builds the node and loads them, and Draw renders one frame into a
 * recorder. In between, the tests set fade times, show or hide the picture, advance time with Step
 * and move the cursor, then compare fade values, window pixels and covered rectangles. The fade
 * counts the other way round from opacity: 255 is gone and 0 is fully shown. The files must be
 * written before Make, because the node reads them there.
 */
#include "game/Hints/ClippedImage.h"

#include "OverlayFixtures.h"
#include "game/Hints/OverlayImages.h"
#include "support/RecordingRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OverlayFixtures::Covered;
using OverlayFixtures::Step;

using OverlayFixtures::Mask;
using OverlayFixtures::Picture;

// The node gets this path without an extension, while the fixture appends ".png" when it writes
// the file.
constexpr const char* kClippedMask = "locations/!Orb/Orb/mask";

class ClippedImageTest : public ::testing::Test {
protected:
    // A 64 x 48 picture centred at (100, 100), so it covers (68, 76) to (132, 124), and a
    // 16 x 16 mask.
    ClippedImageTest() { Write(64, 48, 16, 16); }

    // Overwrites the same two files each time, so a test that wants other sizes calls it again
    // before Make; a node that has already loaded is not rebuilt by it.
    void Write(int width, int height, int maskWidth, int maskHeight)
    {
        space.WritePicture("pics/front.png", width, height, Picture);
        space.WritePicture(std::string(kClippedMask) + ".png", maskWidth, maskHeight, Mask);
    }
    // The depth is fixed at -100, which the sorting test relies on as the z of GetPosition.
    boost::intrusive_ptr<ClippedImage> Make(
        int blend = ClippedImage::blendNormal, float x = 100, float y = 100)
    {
        boost::intrusive_ptr<ClippedImage> node(new ClippedImage("pics/front.png", kClippedMask, x, y, -100, blend));
        node->LoadImages();
        return node;
    }
    // Each call uses a fresh recorder, so the result holds the draw calls of this one frame, in
    // drawing order.
    std::vector<TestSupport::RecordingRender::Call> Draw(ClippedImage& node)
    {
        TestSupport::RecordingRender render({ 0, 0, 1024, 768 });
        node.Render(render, Tesk::SGxContext {});
        EXPECT_EQ(render.mDrawState, Velk::DrawState {}); // the state comes back as it was
        return render.calls;
    }

    OverlayFixtures::Workspace space;
};

TEST_F(ClippedImageTest, FadesOutInStepsAndStaysShown)
{
    auto node = Make();
    EXPECT_FLOAT_EQ(node->GetFade().GetFade(), 255); // a new overlay is gone
    EXPECT_FALSE(node->IsFrontImageOn());
    // The first time is for hiding and the second for showing. Showing over 0.5 s lowers the fade
    // by 255 * 0.1 / 0.5 = 51 in each step of 0.1 s, which gives the values in the loop.
    node->SetFadeTimes(0.25f, 0.5f);
    node->ShowFrontImage(true);
    for (float expected : { 204.0f, 153.0f, 102.0f, 51.0f, 0.0f }) {
        Step(0.1f);
        EXPECT_NEAR(node->GetFade().GetFade(), expected, 0.001f);
        EXPECT_TRUE(node->IsFrontImageOn());
    }
    EXPECT_FALSE(node->GetFade().IsRunning());
    // A step after the end must not push the fade below 0.
    Step(0.1f);
    EXPECT_NEAR(node->GetFade().GetFade(), 0, 0.001f);

    // Hiding stops drawing at once; the fade-in still runs to its end.
    node->ShowFrontImage(false);
    EXPECT_TRUE(Draw(*node).empty());
    // Hiding uses the 0.25 s time: 0.125 s is half of it, so the fade is back at 127.5.
    Step(0.125f);
    EXPECT_NEAR(node->GetFade().GetFade(), 127.5f, 0.001f);
    // 0.2 s would add 204 and reach 331.5; the fade is held at 255 and stops running.
    Step(0.2f);
    EXPECT_FLOAT_EQ(node->GetFade().GetFade(), 255);
    EXPECT_FALSE(node->GetFade().IsRunning());

    // Times of 0 (or below) end the fade in one step; without its picture the node does not fade.
    node->SetFadeTimes(-1, 0);
    node->ShowFrontImage(true);
    Step(0.02f);
    EXPECT_FLOAT_EQ(node->GetFade().GetFade(), 0);
    // With the picture released, hiding starts no fade, so the value stays at the 0 reached above
    // instead of returning to 255.
    node->ReleaseImages();
    node->ShowFrontImage(false);
    Step(0.02f);
    EXPECT_FLOAT_EQ(node->GetFade().GetFade(), 0);
}

TEST_F(ClippedImageTest, WindowHalfOutsideThePictureComposesOnlyTheOverlap)
{
    auto node = Make();
    node->SetWindowShown(true);
    node->ShowFrontImage(true);
    Step(0.02f);
    // Window centre (64, 90): window (56, 82) to (72, 98), of which x 68..71 lies on the picture.
    node->FollowCursor(64.7f, 90.2f);
    Fw::Image& window = *node->GetWindowImage();
    const std::uint32_t* w = window.LockBits(true);
    // Offset from window to picture pixels: wx = -12 and wy = 6. Window columns 12 to 15 fall on
    // picture columns 0 to 3, and rows 0 to 15 on picture rows 6 to 21, so only the left side
    // needs a bounds check.
    const int wx = 56 - 68;
    const int wy = 82 - 76;
    for (int v = 0; v < 16; ++v) {
        for (int u = 0; u < 16; ++u) {
            const std::uint32_t got = w[v * 16 + u];
            if (u + wx < 0) {
                EXPECT_EQ(got, Mask(u, v)) << u << "," << v; // left as the mask's copy
                continue;
            }
            const std::uint32_t p = Picture(u + wx, v + wy);
            // The mask's low byte scales the picture's own alpha, in whole numbers: mask 128 with
            // alpha 100 gives 12800 / 255 = 50. The colour channels are taken over unchanged.
            const std::uint32_t alpha = (Mask(u, v) & 0xFF) * (p >> 24) / 255;
            EXPECT_EQ(got, alpha << 24 | (p & 0xFFFFFF)) << u << "," << v;
        }
    }
    window.UnlockBits();

    // Strips and window: each picture pixel is covered exactly once, the window only over the
    // overlap, the picture's alpha from the fade.
    const auto calls = Draw(*node);
    ASSERT_FALSE(calls.empty());
    const Fw::TRect<int> picture { 68, 76, 64, 48 };
    const Fw::TRect<int> overlap { 68, 82, 4, 16 };
    int area = 0;
    std::vector<Fw::TRect<int>> covered;
    for (const auto& call : calls) {
        const Fw::TRect<int> r = Covered(call);
        for (const auto& earlier : covered) {
            const Fw::TRect<int> both = OverlayImages::Intersection(r, earlier);
            // Rectangles that merely touch have an intersection with no width or no height, so the
            // product is 0 for them too.
            EXPECT_EQ(both.mWidth * both.mHeight, 0);
        }
        EXPECT_EQ(OverlayImages::Intersection(r, picture).mWidth, r.mWidth);
        covered.push_back(r);
        area += r.mWidth * r.mHeight;
        // White at full alpha means the fade has reached 0; with the default times the single
        // short step above is enough for that.
        EXPECT_EQ(call.state.color, Tesk::Color::White);
    }
    // The total must be 64 * 48 = 3072. A strip left out would make it smaller, and the pairwise
    // check above keeps an overlap from hiding the gap.
    EXPECT_EQ(area, picture.mWidth * picture.mHeight);
    // The window comes last, after the strips of the plain picture around it.
    EXPECT_EQ(calls.back().image, node->GetWindowImage());
    EXPECT_EQ(Covered(calls.back()), overlap);
    EXPECT_EQ(calls.back().vertices[0].u, 12); // from the window's column 12
}

TEST_F(ClippedImageTest, PictureIsDrawnWholeWithoutAnOverlapOrAWindow)
{
    auto node = Make();
    node->SetFadeTimes(0, 0.5f);
    node->ShowFrontImage(true);
    // 0.1 s of 0.5 s takes the fade from 255 to 204, and the picture is drawn with alpha 255 - 204
    // = 51.
    Step(0.1f);
    const auto closed = Draw(*node);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(Covered(closed[0]), (Fw::TRect<int> { 68, 76, 64, 48 }));
    EXPECT_EQ(closed[0].state.color, Tesk::Color(255, 255, 255, 51));

    node->SetWindowShown(true);
    node->FollowCursor(900, 700); // far outside: no overlap
    const auto outside = Draw(*node);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].image, node->GetFrontImage());
}

TEST_F(ClippedImageTest, FullScreenPictureAtTheDefaultCursorStartsItsLeftStripAtZero)
{
    Write(1024, 768, 128, 128);
    auto node = Make(ClippedImage::blendNormal, 512, 384);
    // The cursor is never moved here, so the window sits at the default (512, 384). With a 128 x
    // 128 mask it covers (448, 320) to (576, 448).
    node->SetWindowShown(true);
    node->ShowFrontImage(true);
    Step(0.02f);
    const auto calls = Draw(*node);
    ASSERT_EQ(calls.size(), 5u);
    // The strips come in the order left, right, above, below, then the window. The side strips
    // take the full height of 768, so those above and below are only as wide as the window.
    EXPECT_EQ(Covered(calls[0]), (Fw::TRect<int> { 0, 0, 448, 768 }));
    EXPECT_EQ(Covered(calls[1]), (Fw::TRect<int> { 576, 0, 448, 768 }));
    EXPECT_EQ(Covered(calls[2]), (Fw::TRect<int> { 448, 0, 128, 320 }));
    EXPECT_EQ(Covered(calls[3]), (Fw::TRect<int> { 448, 448, 128, 320 }));
    EXPECT_EQ(Covered(calls[4]), (Fw::TRect<int> { 448, 320, 128, 128 }));
}

TEST_F(ClippedImageTest, MultiplyBakesTheFadeIntoTheCopyAndIsNeutralWhenGone)
{
    auto node = Make(ClippedImage::blendMultiply);
    EXPECT_EQ(node->GetFrontImage()->mDrawMode, ClippedImage::blendMultiply);
    node->SetWindowShown(true);
    node->SetFadeTimes(0.2f, 0.2f);
    node->ShowFrontImage(true);
    // 0.1 s of 0.2 s leaves the fade at 127.5, which is the factor 0.5 in the formula below.
    Step(0.1f);
    node->FollowCursor(100, 100);
    // Half way: each channel c + 0.5 (255 - c), alpha 255.
    {
        const std::uint32_t* copy = node->GetFadedCopy()->LockBits(true);
        const std::uint32_t p = Picture(5, 7);
        const std::uint32_t got = copy[7 * 64 + 5];
        EXPECT_EQ(got >> 24, 255u);
        for (int shift : { 0, 8, 16 }) {
            const int c = int((p >> shift) & 0xFF);
            // The fraction is cut off: c = 100 gives 177.5, stored as 177.
            EXPECT_EQ(int((got >> shift) & 0xFF), int(c + 0.5f * (255 - c))) << shift;
        }
        node->GetFadedCopy()->UnlockBits();
    }
    // The fade ends in the update: the copy and the window get its final value there, although
    // the pointer does not move afterwards.
    Step(0.1f);
    node->FollowCursor(100, 100);
    {
        const std::uint32_t* copy = node->GetFadedCopy()->LockBits(true);
        EXPECT_EQ(copy[7 * 64 + 5], Picture(5, 7) | 0xFF000000u);
        node->GetFadedCopy()->UnlockBits();
        // Window pixel (u, v) over copy pixel (u + 24, v + 16): c + m (255 - c) / 255.
        const std::uint32_t* w = node->GetWindowImage()->LockBits(true);
        const std::uint32_t p = Picture(3 + 24, 4 + 16) | 0xFF000000u;
        // Under multiply a closed mask must turn the pixel white rather than transparent. Mask 255
        // gives open = 0 and keeps c; mask 0 gives open = 255 and yields 255. In between, c = 100
        // with open = 100 gives 100 + 15500 / 255 = 160.
        const std::uint32_t open = 255 - (Mask(3, 4) & 0xFF);
        std::uint32_t expected = 0xFF000000u;
        for (int shift : { 0, 8, 16 }) {
            const std::uint32_t c = (p >> shift) & 0xFF;
            expected |= (c + open * (255 - c) / 255) << shift;
        }
        EXPECT_EQ(w[4 * 16 + 3], expected);
        node->GetWindowImage()->UnlockBits();
    }
    // Gone (fade 255): every pixel of the copy is white, which multiplies as nothing.
    node->ShowFrontImage(false);
    Step(0.3f);
    const std::uint32_t* copy = node->GetFadedCopy()->LockBits(true);
    for (int i = 0; i < 64 * 48; ++i) {
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 3072 of them.
        ASSERT_EQ(copy[i], 0xFFFFFFFFu) << i;
    }
    node->GetFadedCopy()->UnlockBits();
}

TEST_F(ClippedImageTest, BadImagesAreReportedAndTheWindowStaysClosed)
{
    struct Case {
        const char* name;
        int maskWidth;
        int maskHeight;
        const char* report;
    } cases[] = {
        { "too wide", 1025, 8, "is 1025 x 8: masks larger than 1024 x 768 are not used" },
        { "too high", 8, 769, "is 8 x 769" },
    };
    for (const Case& c : cases) {
        Write(64, 48, c.maskWidth, c.maskHeight);
        auto node = Make();
        node->SetWindowShown(true);
        node->ShowFrontImage(true);
        Step(0.02f);
        node->FollowCursor(100, 100);
        // The window was asked for and the cursor lies over the picture, yet a refused mask leaves
        // no window image, so the picture is drawn in one piece.
        EXPECT_EQ(node->GetWindowImage(), nullptr) << c.name;
        EXPECT_EQ(Draw(*node).size(), 1u) << c.name; // the whole picture
        EXPECT_NE(space.Log().find(c.report), std::string::npos) << c.name;
    }

    // Written as plain text under the .png name, so the file exists but cannot be decoded.
    space.work.Write(std::string(kClippedMask) + ".png", "not a picture");
    auto noMask = Make();
    EXPECT_EQ(noMask->GetWindowImage(), nullptr);
    EXPECT_NE(space.Log().find("Cannot load the mask \"locations/!Orb/Orb/mask\""), std::string::npos);

    // Without a picture, showing the node, opening the window and moving the cursor must all do no
    // harm and draw nothing.
    boost::intrusive_ptr<ClippedImage> noPicture(new ClippedImage("pics/none.png", kClippedMask, 0, 0, 0, 0));
    noPicture->LoadImages();
    noPicture->ShowFrontImage(true);
    noPicture->SetWindowShown(true);
    noPicture->FollowCursor(10, 10);
    Step(0.02f);
    EXPECT_TRUE(Draw(*noPicture).empty());
    EXPECT_NE(space.Log().find("Cannot load the picture \"pics/none.png\""), std::string::npos);
}

TEST_F(ClippedImageTest, SortsByCursorAndDepthAndReplacesOnlyByANonEmptyPath)
{
    auto node = Make();
    // The position follows the cursor, not the picture's centre at (100, 100); before any movement
    // it is the default cursor (512, 384).
    EXPECT_EQ(node->GetPosition(), Vector3(512, 384, -100));
    node->SetWindowShown(true);
    node->FollowCursor(30, 40);
    EXPECT_EQ(node->GetPosition(), Vector3(30, 40, -100));
    node->SetFrontImagePath("");
    EXPECT_EQ(node->GetFrontImagePath(), "pics/front.png");
    node->SetFrontImagePath("pics/other.png");
    EXPECT_EQ(node->GetFrontImagePath(), "pics/other.png");
}

} // namespace
