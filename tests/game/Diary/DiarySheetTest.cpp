/*
 * Checks a single DiarySheet and the rules for a stack of them, without a Diary around them. A
 * sheet's position runs from 1, flat on the right, to -1, flat on the left: StartTurn gives it a
 * direction and a delay, UpdateTurn moves it, and ApplyStackRules then sets visibility and shade
 * from the positions of the whole stack. The drawing tests render into a recorder and read the
 * last call, because the shadow strip or the shading fan is drawn after the page. Expected
 * coordinates follow from the one pages area shared by the tests.
 */
#include "game/Diary/DiarySheet.h"

#include "support/RecordingRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The pages area of every case: 600 x 400 at (100, 50), so W = 300, H = 400 and the spine at 400.
const Fw::TRect<int> kSheetArea { 100, 50, 600, 400 };

// The 200 is the middle of the page's height, not its top. Neither a scene nor a book picture is
// needed, as these tests look at geometry and shading.
PagePtr MakeSheetPage(const char* name, int x)
{
    PagePtr page(new Page(name, "nowhere.xml"));
    page->Place({ x, 200, 300, 400 }, 0, nullptr);
    return page;
}

// The position is set directly, so the sheet is at that place without a turn under way, even at a
// value between the two sides. The back page is placed in the right half of the book picture and
// the front page in the left.
DiarySheetPtr Sheet(int index, bool back, bool front, float position)
{
    DiarySheetPtr sheet(new DiarySheet(kSheetArea, index, 255, 255));
    if (back)
        sheet->mBackPage = MakeSheetPage("back", 300);
    if (front)
        sheet->mFrontPage = MakeSheetPage("front", 0);
    sheet->SetP(position);
    return sheet;
}

// The corners come from sines and cosines in float, hence a tolerance instead of equality.
void ExpectSheetPoint(const Transform2D::Point& p, float x, float y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

TEST(DiarySheetTest, OnlyAFlatSheetWithThePageToShowAcceptsATurn)
{
    struct Case {
        bool back, front;
        float position;
        int direction;
        bool accepted;
    };
    // A turn needs the sheet flat on the side opposite to the direction, position 1 for -1 and
    // position -1 for 1, and a page on the face that will show on landing.
    const Case cases[] = {
        { true, true, 1, -1, true }, // right to left needs a back page
        { false, true, 1, -1, false },
        { true, true, -1, 1, true }, // left to right needs a front page
        { true, false, -1, 1, false }, // the first sheet carries only a back page
        { true, true, -1, -1, false }, // already lying left
        { true, true, 1, 1, false },
        { true, true, 0.5f, -1, false }, // moving
        { true, true, 1, 0, false },
    };
    for (const Case& c : cases) {
        DiarySheetPtr sheet = Sheet(0, c.back, c.front, c.position);
        EXPECT_EQ(sheet->StartTurn(c.direction, 0), c.accepted)
            << c.back << c.front << " at " << c.position << " towards " << c.direction;
        // A refused turn must leave the direction at 0, or the next update would move the sheet.
        EXPECT_EQ(sheet->GetDirection(), c.accepted ? c.direction : 0);
    }
}

TEST(DiarySheetTest, ATurnWaitsForItsDelayThenCrossesInSixTenthsOfASecond)
{
    DiarySheetPtr sheet = Sheet(1, true, true, 1);
    ASSERT_TRUE(sheet->StartTurn(-1, 0.2f));
    sheet->UpdateTurn(0.1f);
    EXPECT_EQ(sheet->GetP(), 1) << "still waiting";
    sheet->UpdateTurn(0.1f);
    // A crossing covers 2 units in 0.6 s. The step of 0.1 s that uses up the delay counts in full,
    // 0.1 * 2 / 0.6 = 1/3, so the sheet stands at 2/3; the next 0.2 s take off another 2/3 and
    // bring it to 0.
    EXPECT_NEAR(sheet->GetP(), 1 - 2.0f / 6, 1e-5) << "the step that ends the delay moves the sheet";
    sheet->UpdateTurn(0.2f);
    EXPECT_NEAR(sheet->GetP(), 0, 1e-5);
    sheet->UpdateTurn(0.3f);
    // Compared exactly: a landed sheet must be at -1 itself, since a sheet at a value between the
    // sides counts as moving and accepts no turn.
    EXPECT_EQ(sheet->GetP(), -1);
    EXPECT_EQ(sheet->GetDirection(), 0) << "at rest on the left";
    sheet->UpdateTurn(1);
    EXPECT_EQ(sheet->GetP(), -1);
}

TEST(DiarySheetTest, StackRulesHideCoveredSheetsAndShadeTheNeighbourOfATurningOne)
{
    struct Case {
        std::vector<float> positions;
        std::vector<bool> visible;
        std::vector<float> shades;
    };
    // On the left the sheet with the highest index covers the others, on the right the one with
    // the lowest. In the second row sheet 2 is turning at -0.25, so its neighbours 1 and 3 both
    // show; it leans to the left, so sheet 1 gets the shade 0.25. In the third row the turning
    // sheet leans to the right and sheet 2 gets 0.75.
    const Case cases[] = {
        { { -1, -1, 1, 1 }, { false, true, true, false }, { 0, 0, 0, 0 } },
        { { -1, -1, -0.25f, 1, 1 }, { false, true, true, true, false }, { 0, 0.25f, 0, 0, 0 } },
        { { -1, 0.75f, 1, 1 }, { true, true, true, false }, { 0, 0, 0.75f, 0 } },
        { { -1 }, { true }, { 0 } },
        { { 1, 1 }, { true, false }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        std::vector<DiarySheetPtr> sheets;
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            sheets.push_back(Sheet(int(i), true, true, c.positions[i]));
        ApplyStackRules(sheets);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            EXPECT_EQ(sheets[i]->IsVisible(), c.visible[i]) << "case " << &c - cases << ", sheet " << i;
            EXPECT_FLOAT_EQ(sheets[i]->GetShade(), c.shades[i]) << "case " << &c - cases << ", sheet " << i;
        }
    }
}

// The depth is the index at positions from 0 up and its negative below 0. The top sheet, lowest
// index on the right and highest on the left, so has the smallest depth on its side.
TEST(DiarySheetTest, SortPositionPutsTheTopSheetOfEachSideLast)
{
    DiarySheetPtr sheet = Sheet(3, true, true, 1);
    EXPECT_EQ(sheet->GetPosition().z, 3);
    sheet->SetP(0);
    EXPECT_EQ(sheet->GetPosition().z, 3);
    sheet->SetP(-0.5f);
    EXPECT_EQ(sheet->GetPosition().z, -3);
}

TEST(DiarySheetTest, ShadowStripWidthAndAlpha)
{
    TestSupport::RecordingRender renderer;
    DiarySheetPtr sheet = Sheet(0, true, true, -1);
    sheet->SetVisible(true);
    struct Case {
        float shade;
        int width;
        int alpha;
    };
    // The alpha follows the shade evenly, 150 * 0.5 = 75, and 150 * 0.001 is cut to 0. The width
    // does not: it is still 50 at almost no shade and already 262 of the page's 300 at half. That
    // strip runs from 138 to the spine at 400.
    const Case cases[] = { { 1, 300, 150 }, { 0.001f, 50, 0 }, { 0.5f, 262, 75 } };
    for (const Case& c : cases) {
        sheet->SetShade(c.shade);
        EXPECT_EQ(sheet->ShadowWidth(), c.width) << c.shade;
        renderer.calls.clear();
        sheet->Render(renderer, {});
        ASSERT_FALSE(renderer.calls.empty());
        const auto& strip = renderer.calls.back();
        ASSERT_EQ(strip.image, nullptr);
        ASSERT_EQ(strip.vertices.size(), 4u);
        // The left page: against the spine, in the page's clip origin (the area's left edge).
        EXPECT_FLOAT_EQ(strip.Target(0).x, 100 + 300 - float(c.width)) << c.shade;
        EXPECT_FLOAT_EQ(strip.Target(2).x, 400) << c.shade;
        EXPECT_EQ(int(strip.Color(0) >> 24), c.alpha) << c.shade;
    }
    EXPECT_EQ(renderer.mDrawState, Velk::DrawState()) << "the state is restored";
}

TEST(DiarySheetTest, TheTurningPageIsWarpedOntoItsQuadrilateralWithTheShadingFan)
{
    DiarySheetPtr sheet = Sheet(1, true, true, 0.5f);
    // P = 0.5: a = pi/4; the right page's spine edge stays, its outer edge comes in and rises.
    const float k = std::sqrt(0.5f);
    // With k about 0.707 the outer edge comes in to 612.1, its bottom rises to 414.6 and its top
    // to -6.6. That edge is then about 421 long against 400 at the spine, which makes the page
    // seem to lean towards the viewer.
    const DiarySheet::Quad right = sheet->TurningQuad(0.5f);
    ExpectSheetPoint(right.corners[0], 400, 50, "spine top");
    ExpectSheetPoint(right.corners[1], 400, 450, "spine bottom");
    ExpectSheetPoint(right.corners[2], 400 + 300 * k, 450 - 50 * k, "outer bottom");
    ExpectSheetPoint(right.corners[3], 400 + 300 * k, 50 - 80 * k, "outer top");
    // P = -0.5: the left page's outer edge is its left edge, left of the spine.
    const DiarySheet::Quad left = sheet->TurningQuad(-0.5f);
    ExpectSheetPoint(left.corners[0], 400 - 300 * k, 50 - 80 * k, "outer top");
    ExpectSheetPoint(left.corners[1], 400 - 300 * k, 450 - 50 * k, "outer bottom");
    ExpectSheetPoint(left.corners[2], 400, 450, "spine bottom");
    ExpectSheetPoint(left.corners[3], 400, 50, "spine top");

    // The source rectangle starts 3 pixels above the page's middle less half its height.
    const Transform2D warp = DiarySheet::PageWarp(*sheet->mFrontPage, right);
    const float yt = 200 - 3 - 200;
    // Same corner order as in the quadrilateral, so that corner i of the source must land on
    // corner i of the target; another order would twist the page.
    const Transform2D::Point source[4] = { { 0, yt }, { 0, yt + 400 }, { 300, yt + 400 }, { 300, yt } };
    for (int i = 0; i < 4; ++i) {
        float x = source[i].x, y = source[i].y;
        warp.TransformPoint(x, y);
        ExpectSheetPoint({ x, y }, right.corners[i].x, right.corners[i].y, "source corner");
    }

    TestSupport::RecordingRender renderer;
    sheet->SetVisible(true);
    sheet->Render(renderer, {});
    ASSERT_FALSE(renderer.calls.empty());
    const auto& fan = renderer.calls.back();
    EXPECT_EQ(fan.kind, Velk::PrimTriangleFan);
    ASSERT_EQ(fan.vertices.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectSheetPoint(fan.Target(std::size_t(i)), right.corners[i].x, right.corners[i].y, "fan corner");
    EXPECT_EQ(fan.Color(0), 0x91000000u) << "spine side: 255 - 110";
    EXPECT_EQ(fan.Color(1), 0x91000000u);
    EXPECT_EQ(fan.Color(2), 0x32000000u) << "outer side: 100 - 50";
    EXPECT_EQ(fan.Color(3), 0x32000000u);
    EXPECT_EQ(renderer.GetTransformTop(), -1) << "the warp is popped";

    // The recorder keeps earlier calls, so it is emptied first; otherwise the turning page drawn
    // above would still be found.
    renderer.calls.clear();
    sheet->SetP(0);
    sheet->Render(renderer, {});
    EXPECT_TRUE(renderer.calls.empty()) << "upright: nothing this frame";
}

} // namespace
