/*
 * Checks the transform stack, the clip stack and the draw state that clips save, driving
 * RenderState alone without a renderer. Transforms are observed by mapping points through the
 * current top, clips through their edges in target pixels. The two stacks are linked: a clip push
 * records the transform depth and the draw state, PopTransform cannot go below that depth, and the
 * matching PopClip brings both back. Both depths start at -1 and go on counting past the limit, so
 * pushes and pops stay paired even when an entry was not stored.
 */
#include "velk/framework/render/RenderState.h"

#include <gtest/gtest.h>

using Fw::TRect;
using Velk::DrawState;
using Velk::RenderState;

namespace {

Transform2D::Point Map(const RenderState& state, float x, float y)
{
    // TransformPoint changes its arguments in place, which is why the point is taken by value and
    // then returned.
    state.GetTransform().TransformPoint(x, y);
    return { x, y };
}

void ExpectClip(const RenderState& state, float left, float top, float right, float bottom)
{
    const RenderState::ClipEntry* clip = state.GetClip();
    // Ends only this helper on a null clip, before the pointer is used; the calling test carries
    // on.
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->left, left);
    EXPECT_FLOAT_EQ(clip->top, top);
    EXPECT_FLOAT_EQ(clip->right, right);
    EXPECT_FLOAT_EQ(clip->bottom, bottom);
}

// Derives all three fields from one number, so a restored state can be recognised: 7 gives alpha
// 7, 1 and false, while 32 gives alpha 32, 2 and true.
DrawState StateWithAlpha(int alpha)
{
    return { Tesk::Color(1, 2, 3, alpha), alpha % 6, alpha % 2 == 0 };
}

} // namespace

TEST(RenderStateTest, TransformsComposeInnerFirst)
{
    RenderState state;
    state.PushTransform(Transform2D::Translation(10, 0));
    state.PushTransform(Transform2D::Scale(0, 0, 0, 2, 2));
    Transform2D::Point p = Map(state, 1, 0);
    EXPECT_FLOAT_EQ(p.x, 12); // scaled first, then moved
    EXPECT_FLOAT_EQ(p.y, 0);

    // A translation pushed under the scale moves in the scaled coordinates.
    state.PushTranslation(5, 1);
    // Traced from the inside out: (0, 0) moves to (5, 1), is scaled to (10, 2) and is then moved
    // by 10 to (20, 2).
    p = Map(state, 0, 0);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 2);

    state.PopTransform();
    state.PopTransform();
    p = Map(state, 1, 0);
    EXPECT_FLOAT_EQ(p.x, 11);
    state.PopTransform();
    EXPECT_EQ(state.GetTransformTop(), -1);
    state.PopTransform(); // nothing below empty
    EXPECT_EQ(state.GetTransformTop(), -1);
}

TEST(RenderStateTest, TransformPushesPastTheLimitAreCountedNotStored)
{
    RenderState state;
    for (int i = 0; i < RenderState::kMaxDepth + 3; ++i)
        state.PushTransform(Transform2D::Translation(1, 0));
    EXPECT_EQ(state.GetTransformTop(), RenderState::kMaxDepth + 2);
    // Drawing at that depth uses the deepest stored entry: 32 translations.
    EXPECT_FLOAT_EQ(Map(state, 0, 0).x, 32);

    // The first three pops only undo the uncounted surplus of 35 - 32 pushes; the fourth removes a
    // stored entry, leaving 31 translations.
    for (int i = 0; i < 4; ++i)
        state.PopTransform();
    EXPECT_EQ(state.GetTransformTop(), RenderState::kMaxDepth - 2);
    EXPECT_FLOAT_EQ(Map(state, 0, 0).x, 31);
}

TEST(RenderStateTest, ThirtyThirdClipIsCountedAndItsPopRestoresNothing)
{
    RenderState state;
    // Clip i spans i to i + 1000, so nesting keeps the largest left edge, 32, and the smallest
    // right edge, 1 + 1000 = 1001.
    for (int i = 1; i <= RenderState::kMaxDepth; ++i) {
        state.mDrawState = StateWithAlpha(i);
        state.PushClip({ i, i, 1000, 1000 }, 0, 0);
    }
    state.mDrawState = StateWithAlpha(100);
    ExpectClip(state, 32, 32, 1001, 1001);

    // The offset (7, 7) would normally add a translation. Past the limit the push only raises the
    // clip depth and leaves clip, draw state and transforms alone.
    state.PushClip({ 500, 500, 1, 1 }, 7, 7); // the 33rd
    EXPECT_EQ(state.GetClipTop(), RenderState::kMaxDepth);
    ExpectClip(state, 32, 32, 1001, 1001);
    EXPECT_EQ(state.mDrawState, StateWithAlpha(100));
    EXPECT_EQ(state.GetTransformTop(), 0); // no translation was pushed

    state.mDrawState = StateWithAlpha(200);
    state.PopClip(); // matches the 33rd: restores nothing
    EXPECT_EQ(state.mDrawState, StateWithAlpha(200));
    // Brings back the state that was current just before the 32nd push, and uncovers the clip of
    // the 31st.
    state.PopClip(); // matches the 32nd
    EXPECT_EQ(state.mDrawState, StateWithAlpha(32));
    ExpectClip(state, 31, 31, 1001, 1001);
}

TEST(RenderStateTest, PopTransformStopsAtTheInnermostClip)
{
    RenderState state;
    state.PushTransform(Transform2D::Translation(3, 4));

    state.PushClip({ 0, 0, 50, 50 }, 0, 0);
    state.PopTransform();
    EXPECT_EQ(state.GetTransformTop(), 0); // the clip saved depth 0
    state.PushTransform(Transform2D::Translation(1, 1));
    state.PushTransform(Transform2D::Translation(1, 1));
    // Drops both translations at once, because the depth returns to the one saved by the clip.
    state.PopClip();
    EXPECT_EQ(state.GetTransformTop(), 0);

    // PushClipAt also pushes a translation to the clip's corner, so x becomes 3 + 10 = 13. The
    // depth saved is the one before that translation, which is why one PopTransform still works
    // here and the next does nothing.
    state.PushClipAt({ 10, 20, 50, 50 });
    EXPECT_EQ(state.GetTransformTop(), 1);
    EXPECT_FLOAT_EQ(Map(state, 0, 0).x, 13);
    state.PopTransform(); // pops the clip's own translation
    EXPECT_EQ(state.GetTransformTop(), 0);
    state.PopTransform();
    EXPECT_EQ(state.GetTransformTop(), 0);
    state.PopClip();
    EXPECT_EQ(state.GetTransformTop(), 0);
}

TEST(RenderStateTest, ClipOnAnEmptyStackStartsWithTheIdentity)
{
    RenderState state;
    // With no transform to build on, the push adds an identity entry, so the depth becomes 0;
    // popping the clip takes it away again.
    state.PushClip({ 5, 6, 10, 20 }, 0, 0);
    EXPECT_EQ(state.GetTransformTop(), 0);
    ExpectClip(state, 5, 6, 15, 26);
    EXPECT_EQ(state.GetClip()->rect, TRect<int>(5, 6, 10, 20));
    state.PopClip();
    EXPECT_EQ(state.GetTransformTop(), -1);
    EXPECT_EQ(state.GetClip(), nullptr);
    state.PopClip(); // nothing to pop
    EXPECT_EQ(state.GetClipTop(), -1);
}

TEST(RenderStateTest, NestedClipsIntersectInTargetPixels)
{
    struct Case {
        const char* name;
        TRect<int> inner;
        float left, top, right, bottom;
        bool empty;
    };
    // The outer clip is (100, 50)-(300, 250) and moves the origin to (100, 50).
    const Case cases[] = {
        { "inside", { 10, 10, 20, 20 }, 110, 60, 130, 80, false },
        { "overlapping", { -20, 150, 100, 100 }, 100, 200, 180, 250, false },
        { "covering", { -500, -500, 2000, 2000 }, 100, 50, 300, 250, false },
        { "outside", { 300, 0, 10, 10 }, 400, 50, 300, 60, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderState state;
        state.PushClipAt({ 100, 50, 200, 200 });
        state.PushClip(c.inner, 0, 0);
        // In the overlapping case the inner clip maps to (80, 200)-(180, 300), and the outer one
        // cuts its left edge to 100 and its bottom to 250.
        ExpectClip(state, c.left, c.top, c.right, c.bottom);
        const RenderState::ClipEntry* clip = state.GetClip();
        // A clip without overlap is recognised by its crossed edges, here left 400 against right
        // 300, and not by a separate flag.
        EXPECT_EQ(clip->right < clip->left || clip->bottom < clip->top, c.empty);
    }
}

TEST(RenderStateTest, ClipCornersFollowTheTransformWithoutReordering)
{
    RenderState state;
    // Maps x to 100 - x and y to 2y, so the x edges 10 and 30 become 90 and 70, and the y edges 10
    // and 15 become 20 and 30.
    state.PushTransform(Transform2D::Scale(100, 0, 0, -1, 2));
    state.PushClip({ 10, 10, 20, 5 }, 0, 0);
    ExpectClip(state, 90, 20, 70, 30); // mirrored in x: right lies left of left, so nothing shows
}

TEST(RenderStateTest, ClipUnderAProjectiveTransformCoversAllFourMappedCorners)
{
    // A trapezoid whose right edge stands higher at the top and ends higher at the bottom than
    // the left edge (a page turning away): the top-left and bottom-right corners alone would cut
    // off its top right and bottom left.
    RenderState state;
    // The unit square's corners go to these points in the order top-left, bottom-left,
    // bottom-right, top-right. The clip's top, 0, therefore comes from the top-right corner and
    // its bottom, 110, from the bottom-left.
    state.PushTransform(Transform2D::FromQuad({ 10, 10 }, { 10, 110 }, { 60, 90 }, { 60, 0 }));
    state.PushClip({ 0, 0, 1, 1 }, 0, 0);
    const RenderState::ClipEntry* clip = state.GetClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->left, 10, 1e-3);
    EXPECT_NEAR(clip->top, 0, 1e-3);
    EXPECT_NEAR(clip->right, 60, 1e-3);
    EXPECT_NEAR(clip->bottom, 110, 1e-3);
}

TEST(RenderStateTest, PopClipRestoresTheStateSavedByItsPush)
{
    RenderState state;
    state.mDrawState = StateWithAlpha(7);
    state.PushClipAt({ 1, 1, 5, 5 });
    state.mDrawState = StateWithAlpha(9);
    // ExchangeColor returns the colour it replaces. Neither this change nor the one before it may
    // outlive PopClip, which goes back to the state of the push.
    EXPECT_EQ(state.ExchangeColor(Tesk::Color::Black), StateWithAlpha(9).color);
    state.PushTransform(Transform2D::Translation(1, 1));
    state.PopClip();
    EXPECT_EQ(state.mDrawState, StateWithAlpha(7));
    EXPECT_EQ(state.GetTransformTop(), -1);
}
