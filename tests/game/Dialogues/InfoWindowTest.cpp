#include "game/Dialogues/InfoWindow.h"

#include "game/Dialogues/CTextNode.h"
#include "support/ImageFixtures.h"
#include "support/RecordingRender.h"

#include <gtest/gtest.h>

namespace {

// A 20 x 10 box at (50, 40) covers x 40..59 and y 35..44; points are rounded halves to even.
TEST(InfoWindowTest, ContainsTakesTheLeftAndTopEdgesButNotTheRightAndBottom)
{
    InfoWindow box(TestSupport::MakeFilled(20, 10, 0xFFFFFFFFu));
    box.position = Vector3(50, 40, 0);
    const struct {
        float x;
        float y;
        int inside;
    } cases[] = {
        { 40, 35, 1 }, { 59, 44, 1 }, { 60, 40, 0 }, { 50, 45, 0 }, { 39, 40, 0 }, { 50, 34, 0 },
        { 39.5f, 40, 1 }, // rounds to 40
        { 40.5f, 40, 1 }, // rounds to 40
        { 59.5f, 40, 0 }, // rounds to 60
        { 58.5f, 40, 1 }, // rounds to 58
        { 39.4f, 40, 0 }, { 50, 44.5f, 1 }, // rounds to 44
        { 50, 34.5f, 0 }, // rounds to 34
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.Contains(TVector2<float>(c.x, c.y)), c.inside) << c.x << ", " << c.y;
        EXPECT_EQ(box.Contains(c.x, c.y), c.inside != 0) << c.x << ", " << c.y;
    }
}

// The position is cut to whole pixels and half the odd size goes to the right and bottom.
TEST(InfoWindowTest, OddSizesAndFractionalPositionsTruncate)
{
    InfoWindow box(TestSupport::MakeFilled(21, 11, 0xFFFFFFFFu));
    box.position = Vector3(50.9f, -10.9f, 0); // (50, -10): x 40..60, y -15..-5
    EXPECT_EQ(box.Contains(TVector2<float>(40, -15)), 1);
    EXPECT_EQ(box.Contains(TVector2<float>(60, -5)), 1);
    EXPECT_EQ(box.Contains(TVector2<float>(61, -10)), 0);
    EXPECT_EQ(box.Contains(TVector2<float>(50, -4)), 0);

    InfoWindow empty(nullptr);
    EXPECT_EQ(empty.Contains(TVector2<float>(0, 0)), 0);
}

// A speech's box is drawn in the node's colour, invisible until its monolog sets one, and the
// renderer's drawing state is as it was afterwards.
TEST(InfoWindowTest, TextNodeDrawsInItsOwnColour)
{
    GameDialog::CTextNode node(TestSupport::MakeFilled(8, 4, 0xFFFFFFFFu));
    EXPECT_FALSE(node.GetParticles());
    node.SetParticles(true);
    EXPECT_TRUE(node.GetParticles());

    TestSupport::RecordingRender render;
    render.mDrawState.color = Tesk::Color(1, 2, 3, 4);
    render.mDrawState.drawMode = 1;
    const Velk::DrawState before = render.mDrawState;
    const Tesk::SGxContext context;

    node.Render(render, context);
    node.SetColor(200, 150, 100, 128);
    node.Render(render, context);

    ASSERT_EQ(render.calls.size(), 2u);
    EXPECT_EQ(render.calls[0].Color(0), 0x00FFFFFFu) << "white with alpha 0";
    EXPECT_EQ(render.calls[1].Color(0), 0x80C89664u);
    EXPECT_EQ(render.mDrawState, before);
}

} // namespace
