/*
 * Draws small scene trees through DrawSortVisitor and checks what reaches the renderer. Begin sets
 * the elapsed time and the starting context, Accept walks the tree and collects records with their
 * accumulated colour, clip and transform, Sort orders these by depth, and Render replays them into
 * a RecordingRender. The tests then compare the records with the recorded calls. The walk also has
 * side effects on the nodes, which are checked too: frames advance, sounds start and ended
 * particle systems are taken out.
 */
#include "velk/_tesk/scene/DrawSortVisitor.h"

#include "velk/_tesk/anima/AnimaKeyFramed.h"

#include "support/RecordingRender.h"
#include "support/ScopedLog.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tesk;
using TestSupport::RecordingRender;

// One opaque white pixel, so a sprite's quad has size 1 and its corners lie half a unit from its
// position.
Fw::ImagePtr Pixel()
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    const std::uint32_t white = 0xFFFFFFFFu;
    image->SetBits(&white, 1, 1, true);
    return image;
}

// A sprite with an image of its own, so that its draw call can be told apart.
SGxSpritePtr Sprite()
{
    return new SGxSprite(Pixel());
}

// Wraps child in a position link. The z is added to the depth of what lies below, and the link
// shares ownership of the child.
SGxNodePtr At(float z, SGxNodePtr child, float x = 0, float y = 0)
{
    return new SGxPosition(std::move(child), x, y, z);
}

// Keeps the renderer and the visitor together, so that calls and records can be compared after
// Draw. The visitor's references to the leaves last until Reset or until this object is gone.
struct Drawn {
    RecordingRender render;
    DrawSortVisitor visitor;

    void Draw(SGxNode& root, float elapsed = 0, const SGxContext& start = {})
    {
        visitor.Begin(elapsed, start);
        root.Accept(visitor);
        visitor.Sort();
        visitor.Render(render);
    }
    // Gives the draw order as image pointers, which identify the sprites because Sprite makes a
    // new image for each.
    std::vector<Fw::Image*> Images() const
    {
        std::vector<Fw::Image*> images;
        for (const auto& call : render.calls) {
            images.push_back(call.image);
        }
        return images;
    }
};

TEST(DrawSortVisitorTest, LargerDepthIsDrawnFirst)
{
    SGxSpritePtr near = Sprite();
    SGxSpritePtr far = Sprite();
    SGxSpritePtr middle = Sprite();
    middle->position.z = 3; // a sprite's own z adds to its depth
    SGxVecGroupPtr root(new SGxVecGroup);
    // The depths are 1 for near, 5 for far and 3 for middle. None of the three is added in sorted
    // order, so tree order alone would fail.
    root->AddChild(At(1, near, 10, 20));
    root->AddChild(At(5, far));
    root->AddChild(middle);
    Drawn drawn;
    drawn.Draw(*root);
    EXPECT_EQ(drawn.Images(),
        (std::vector<Fw::Image*> { far->image.get(), middle->image.get(), near->image.get() }));
    // The sprite's quad is centred on its place.
    const auto& nearCall = drawn.render.calls[2];
    EXPECT_EQ(nearCall.kind, Velk::PrimQuadList);
    EXPECT_FLOAT_EQ(nearCall.Target(0).x, 9.5f);
    EXPECT_FLOAT_EQ(nearCall.Target(0).y, 19.5f);
    // Records hold their leaves until Reset.
    EXPECT_EQ(near->RefCount(), 3);
    drawn.visitor.Reset();
    // The count was 3 from the variable near, the position link and the visitor's record; Reset
    // gives up the last of them.
    EXPECT_EQ(near->RefCount(), 2);
}

TEST(DrawSortVisitorTest, EqualDepthsKeepTreeOrderUpToFifteen)
{
    // Below 16 records the sort keeps equal depths in tree order, from 16 on it does not. Both
    // sides of the limit are pinned down, since the look of overlapping sprites of equal depth
    // depends on it.
    for (int n : { 15, 16 }) {
        std::vector<SGxSpritePtr> sprites;
        SGxVecGroupPtr root(new SGxVecGroup);
        for (int i = 0; i < n; ++i) {
            sprites.push_back(Sprite());
            root->AddChild(sprites.back());
        }
        Drawn drawn;
        drawn.Draw(*root);
        std::vector<int> order;
        for (Fw::Image* image : drawn.Images()) {
            for (int i = 0; i < n; ++i) {
                if (sprites[i]->image.get() == image) {
                    order.push_back(i);
                }
            }
        }
        // For 16 records: record 8 goes to the front in exchange for 0, then 1 to 7 trade places
        // with 15 to 9. Finally 8 is exchanged with the 9 now at index 7, which gives 9, 15, ...
        // 10, 8, 0, 7, ... 1.
        if (n == 15) {
            EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }));
        } else {
            // The partition pass moves the middle record to the front and swaps from both ends.
            EXPECT_EQ(order, (std::vector<int> { 9, 15, 14, 13, 12, 11, 10, 8, 0, 7, 6, 5, 4, 3, 2, 1 }));
        }
    }
}

TEST(DrawSortVisitorTest, ManyRecordsAreSortedWhole)
{
    SGxVecGroupPtr root(new SGxVecGroup);
    for (int i = 0; i < 700; ++i) {
        // 37 and 101 have no common factor, so the depths run through 0 to 100 in a scattered
        // order. 700 records over 101 values also give 6 or 7 records for each depth.
        root->AddChild(At(static_cast<float>((i * 37) % 101), Sprite()));
    }
    Drawn drawn;
    drawn.Draw(*root);
    ASSERT_EQ(drawn.visitor.GetRecords().size(), 700u);
    ASSERT_EQ(drawn.render.calls.size(), 700u);
    // Neighbours may be equal but not rise, as larger depths are drawn first.
    for (std::size_t i = 1; i < 700; ++i) {
        EXPECT_GE(
            drawn.visitor.GetRecords()[i - 1].context.Depth(), drawn.visitor.GetRecords()[i].context.Depth());
    }
}

TEST(DrawSortVisitorTest, ColourAndVisibilityMultiplyAndSkip)
{
    SGxSpritePtr half = Sprite();
    SGxSpritePtr hidden = Sprite();
    hidden->image->Create(4, 1);
    hidden->image->mCols = 4;
    SGxSpritePtr transparent = Sprite();
    auto* framer = new SGxSpriteSimpleFramer(10, ClampMode::Looped);
    hidden->AddParam(framer);
    // A sound whose track says "play": it would start on its first update.
    SGxSoundPtr sound(new SGxSound);
    AnimaControlPtr control(new AnimaControl(0, 10, ClampMode::Const, ClampMode::Const));
    boost::intrusive_ptr<AnimaPlayableKeyFramed> play(new AnimaPlayableKeyFramed);
    play->times = { 0, 10 };
    play->values = { PlayableActionId::Play, PlayableActionId::Play };
    play->count = 2;
    play->range = { 0, 10, ClampMode::Const, ClampMode::Const };
    play->SetControl(control.get());
    sound->playAnimator = new AbstractAnimator;
    sound->playAnimator->Add(*play);
    control->QueueBoundAnimas();
    SGxVecGroupPtr hiddenGroup(new SGxVecGroup);
    hiddenGroup->AddChild(hidden);
    hiddenGroup->AddChild(sound);

    SGxVecGroupPtr root(new SGxVecGroup);
    root->AddChild(new SGxColor(new SGxVisibility(half, 0.5f), Color(255, 128, 255, 200)));
    // Visibility 0 has to skip the whole branch, updates included: the framer stays at 0 and the
    // sound does not start.
    root->AddChild(new SGxVisibility(hiddenGroup, 0));
    root->AddChild(new SGxColor(transparent, Color(255, 255, 255, 0)));
    // The alpha is 199 × 0.001, which falls to 0 as an integer, so this sprite is dropped like the
    // fully transparent one above it.
    root->AddChild(new SGxColor(new SGxVisibility(Sprite(), 0.001f), Color(255, 255, 255, 200)));
    Drawn drawn;
    drawn.Draw(*root, 0.5f);
    // Out of four branches just the one with half leaves a record.
    ASSERT_EQ(drawn.visitor.GetRecords().size(), 1u);
    // 255 × 200 >> 8 = 199, then half of it.
    EXPECT_EQ(drawn.visitor.GetRecords()[0].context.color, Color(254, 127, 254, 99));
    // Visibility touches alpha alone. The other channels lose a little to the shift: 255 × 255 >>
    // 8 = 254 and 128 × 255 >> 8 = 127.
    EXPECT_EQ(drawn.render.calls[0].state.color, Color(254, 127, 254, 99));
    EXPECT_FLOAT_EQ(framer->frame, 0);
    EXPECT_FALSE(sound->playing);
    Drawn shown;
    // The counterpart without the visibility link: the same nodes now play and advance by 0.5 × 10
    // = 5, so the zeros above came from the skipping.
    shown.Draw(*hiddenGroup, 0.5f);
    EXPECT_TRUE(sound->playing);
    EXPECT_FLOAT_EQ(framer->frame, 5);

    // With no colour link in between there is no shift: 200 × 0.5 is exactly 100, and 200 × 3 =
    // 600 is held at 255.
    SGxContext start;
    start.color.a = 200;
    Drawn faded;
    faded.Draw(*SGxNodePtr(new SGxVisibility(Sprite(), 0.5f)), 0, start);
    EXPECT_EQ(faded.visitor.GetRecords()[0].context.color.a, 100);
    Drawn raised;
    raised.Draw(*SGxNodePtr(new SGxVisibility(Sprite(), 3)), 0, start);
    EXPECT_EQ(raised.visitor.GetRecords()[0].context.color.a, 255);
    // Content may give channels far out of range: they saturate.
    Drawn extreme;
    extreme.Draw(
        *SGxNodePtr(new SGxColor(new SGxVisibility(Sprite(), 1e30f), Color(22020255, -7, 0, 300))), 0);
    // 22020255 × 255 is about 5.6 billion, more than a 32-bit int can hold, and 1e30 is out of
    // range for an integer cast. The limits must therefore apply before either can wrap, and -7
    // must end as 0.
    EXPECT_EQ(extreme.visitor.GetRecords()[0].context.color, Color(255, 0, 0, 255));
}

TEST(DrawSortVisitorTest, HiddenSpriteStillAdvances)
{
    SGxSpritePtr sprite = Sprite();
    // The flag suppresses the drawing but not the update, unlike a visibility of 0: the framer
    // still moves by 0.05 × 10 = 0.5.
    sprite->flags |= SGxSprite::FlagHidden;
    auto* framer = new SGxSpriteSimpleFramer(10, ClampMode::Looped);
    sprite->AddParam(framer);
    Drawn drawn;
    drawn.Draw(*sprite, 0.05f);
    EXPECT_FLOAT_EQ(framer->frame, 0.5f);
    EXPECT_TRUE(drawn.render.calls.empty());
}

TEST(DrawSortVisitorTest, ClipRectanglesAndPolygons)
{
    TestSupport::ScopedLog log("DrawSort");
    SGxSpritePtr clipped = Sprite();
    SGxSpritePtr unclipped = Sprite();
    SGxNodePtr rect(new SGxRect(0, 0, 10, 10, 0xFF00FF00u, 5, 0));
    SGxVecGroupPtr inner(new SGxVecGroup);
    inner->AddChild(clipped);
    inner->AddChild(new SGxClip(unclipped)); // 0, 0, -1, -1 lifts the enclosing rectangle
    inner->AddChild(new SGxClip(rect, { 0, 0, -1, -1 }, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }));
    // The position link moves what lies below it by (20, 30). The clip rectangle stays in screen
    // coordinates, whereas the polygon's points move along.
    SGxNodePtr root = At(0, new SGxClip(inner, { 5, 6, 100, 50 }), 20, 30);
    Drawn drawn;
    drawn.Draw(*root);
    ASSERT_EQ(drawn.render.calls.size(), 3u);
    ASSERT_TRUE(drawn.render.calls[0].clip);
    // Clip lists left, right, top, bottom: 5 + 100 = 105 and 6 + 50 = 56, without the offset of
    // (20, 30).
    EXPECT_EQ(*drawn.render.calls[0].clip, (RecordingRender::Clip { 5, 105, 6, 56 }));
    EXPECT_FALSE(drawn.render.calls[1].clip);
    EXPECT_EQ(drawn.render.calls[0].clipTop, 0);
    // A clip top of 0 during the call and -1 afterwards shows that the clip pushed for drawing was
    // popped again.
    EXPECT_EQ(drawn.render.GetClipTop(), -1);

    const SGxContext& polygonContext = drawn.visitor.GetRecords()[2].context;
    ASSERT_EQ(polygonContext.ClipPointCount(), 4);
    // The third corner (10, 10) plus (20, 30).
    EXPECT_EQ((*polygonContext.clipPolygon)[2], TVector2<float>(30, 40)); // moved with the position
    EXPECT_EQ(drawn.visitor.GetRecords()[0].context.ClipPointCount(), 0);
    // A primitive under a clip polygon is drawn unclipped and says so.
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("theContext.mClipPoly.empty()"), std::string::npos) << log.Content();
}

TEST(DrawSortVisitorTest, ManyClipPointsOnOnePath)
{
    std::vector<TVector2<float>> points(300, TVector2<float>(1, 2));
    SGxNodePtr node = Sprite();
    for (int level = 0; level < 3; ++level) {
        node = new SGxClip(node, { 0, 0, -1, -1 }, points);
    }
    Drawn drawn;
    drawn.Draw(*node);
    ASSERT_EQ(drawn.visitor.GetRecords().size(), 1u);
    // Three nested polygons of 300 points still give 300 and not 900, so nesting does not append
    // the points of one level to the next.
    EXPECT_EQ(drawn.visitor.GetRecords()[0].context.ClipPointCount(), 300);
}

TEST(DrawSortVisitorTest, ScaleRotationAndPropsComposeTheTransform)
{
    SGxSpritePtr sprite = Sprite();
    // The orientation is given as a direction: (0, 1) is cosine 0 and sine 1, a turn by 90
    // degrees.
    SGxNodePtr tree
        = At(2, new SGx2dScreenScale(new SGx2dScreenOri(At(0, sprite, 10, 0), 0, 1), 2, 3), 100, 50);
    SGxNodePtr scaled = At(1, new SGxProps(tree, SGxProps::FlagScalePosition, 0.5f, 0.5f, 2), 40, 60);
    Drawn drawn;
    drawn.Draw(*scaled);
    const Transform2D& t = drawn.visitor.GetRecords()[0].context.transform;
    // The props link halves the translation (40, 60) above it and doubles its depth; then (10, 0)
    // turned by 90 degrees is (0, 10), scaled by (2, 3) is (0, 30).
    EXPECT_NEAR(t.tx, 120, 1e-4);
    // x is 20 + 100 + 0 = 120 and y is 30 + 50 + 30 = 110. The scale acts on the offset below it
    // and not on (100, 50), which lies above.
    EXPECT_NEAR(t.ty, 110, 1e-4);
    // The doubled 1 of the outer link plus the 2 of the inner one.
    EXPECT_FLOAT_EQ(t.tz, 4);
    EXPECT_EQ(t.kind, Transform2D::KindScale | Transform2D::KindLinear);
}

TEST(DrawSortVisitorTest, EndedParticleSystemsLeaveTheTree)
{
    ParticleSystemDesc desc;
    // Emission ends after 0.05 and particles live 0.1, so ten frames of 0.1 are well beyond the
    // end of both systems.
    desc.EmitTime = 0.05f;
    desc.ParticleLifeTime = 0.1f;
    const particle_system_definition definition(desc);
    SGxPSysPtr underGroup(new SGxPSys(definition, { 10, 10 }, 0, { 0, 0 }));
    SGxPSysPtr underLink(new SGxPSys(definition, { 10, 10 }, 0, { 0, 0 }));
    SGxPositionPtr link(new SGxPosition(underLink, 5, 5, 1));
    SGxVecGroupPtr root(new SGxVecGroup);
    root->AddChild(underGroup);
    root->AddChild(link);
    // Shows that the systems were drawn before they ended; without it, systems that produced
    // nothing at all would pass as well.
    bool recorded = false;
    for (int frame = 0; frame < 10; ++frame) {
        Drawn drawn;
        drawn.Draw(*root, 0.1f);
        recorded = recorded || !drawn.visitor.GetRecords().empty();
    }
    EXPECT_TRUE(recorded);
    EXPECT_FALSE(root->Contains(underGroup.get()));
    EXPECT_TRUE(root->Contains(link.get()));
    // A group removes the ended system from its children, while a link with a single child stays
    // in the tree and has its child set to null. Code that walks links must expect such a null.
    EXPECT_EQ(link->child, nullptr);
}

} // namespace
