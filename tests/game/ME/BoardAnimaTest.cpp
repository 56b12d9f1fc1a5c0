/*
 * Checks how a BoardAnima turns a description and an image into a scene tree, and how positions
 * are read back through that tree. The root is a position node and the sprite sits at the bottom;
 * optional nodes are inserted right under the root, while attached nodes and child animas join the
 * sprite in a group. Child roots hold offsets from their parents, so a world position is the sum
 * of the chain, turned by the orientation nodes above each offset. ChainBelow exposes the shape of
 * the tree, and PosOf with ExpectNear compares where the sprite ends up. Many expected numbers
 * depend on the default 40 by 20 picture.
 */
#include "game/ME/BoardAnima.h"

#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The default size gives half extents of 20 and 10, which the rectangle expected in the child
// chain test relies on.
Fw::ImagePtr Picture(int width = 40, int height = 20)
{
    Fw::ImagePtr image(new Fw::MemoryImage);
    image->Create(width, height);
    return image;
}

AnimaInfo At(float x, float y, float z = 0.0f)
{
    AnimaInfo info;
    info.x = x;
    info.y = y;
    info.z = z;
    return info;
}

// The kinds of the nodes from the root down to the sprite, following single children.
std::vector<std::string> ChainBelow(const Tesk::SGxNodePtr& root)
{
    // Each kind is recognised by a dynamic_cast, and the walk steps through that kind's own child
    // pointer. An empty tree gives an empty list, and a link without a child simply ends the list.
    std::vector<std::string> kinds;
    for (Tesk::SGxNode* node = root.get(); node != nullptr;) {
        if (auto* position = dynamic_cast<Tesk::SGxPosition*>(node)) {
            kinds.push_back("position");
            node = position->child.get();
        } else if (auto* colour = dynamic_cast<Tesk::SGxColor*>(node)) {
            kinds.push_back("colour");
            node = colour->child.get();
        } else if (auto* scale = dynamic_cast<Tesk::SGx2dScreenScale*>(node)) {
            kinds.push_back("scale");
            node = scale->child.get();
        } else if (auto* ori = dynamic_cast<Tesk::SGx2dScreenOri*>(node)) {
            kinds.push_back("orientation");
            node = ori->child.get();
        } else if (auto* visibility = dynamic_cast<Tesk::SGxVisibility*>(node)) {
            kinds.push_back("visibility");
            node = visibility->child.get();
        } else if (dynamic_cast<Tesk::SGxVecGroup*>(node) != nullptr) {
            // A group may hold several children, so there is no single way down. The walk stops
            // here, and tests that care about the contents look at the group directly.
            kinds.push_back("group");
            node = nullptr;
        } else {
            // A sprite ends the chain. A kind not handled above is listed as "other" and also ends
            // it, so an unexpected node shows up as a mismatch instead of being skipped.
            kinds.push_back(dynamic_cast<Tesk::SGxSprite*>(node) != nullptr ? "sprite" : "other");
            node = nullptr;
        }
    }
    return kinds;
}

Vector3 PosOf(const BoardAnima& anima)
{
    Vector3 at;
    anima.GetPos(at.x, at.y, at.z);
    return at;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
{
    // The tolerance absorbs the float rounding of sums and of turns built from cos and sin, where
    // a quarter turn does not give an exact zero.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A pivot counts from a length of 1 on: then an inner position at −pivot holds the sprite and the
// root sits at position + pivot, so the sprite still lands on the description's position.
TEST(BoardAnimaTest, PivotThreshold)
{
    struct Case {
        float px;
        float py;
        bool pivoted;
    };
    // The cases straddle the threshold by length, not by component: 0.7, 0.7 has two sizeable
    // components but a squared length of 0.98, while 0, -1 reaches 1 exactly and counts, so the
    // sign does not matter.
    const Case cases[] = {
        { 0.0f, 0.0f, false },
        { 0.5f, 0.5f, false }, // 0.5 < 1
        { 0.7f, 0.7f, false }, // 0.98 < 1
        { 1.0f, 0.0f, true },
        { 0.0f, -1.0f, true },
        { 3.0f, 4.0f, true },
    };
    for (const Case& c : cases) {
        AnimaInfo info = At(100.0f, 50.0f, 2.0f);
        info.pivot[0] = c.px;
        info.pivot[1] = c.py;
        const BoardAnimaPtr anima(new BoardAnima(info, Picture()));
        const std::string what = "pivot " + std::to_string(c.px) + ", " + std::to_string(c.py);
        const auto* root = dynamic_cast<Tesk::SGxPosition*>(anima->GetNode().get());
        // Fatal, because the checks below dereference root.
        ASSERT_NE(root, nullptr) << what;
        if (c.pivoted) {
            EXPECT_EQ(
                ChainBelow(anima->GetNode()), (std::vector<std::string> { "position", "position", "sprite" }))
                << what;
            // For the pivot 3, 4 the root is at 103, 54, 2 and the inner position at -3, -4, 0.
            // They add up to 100, 50, 2, the same place as without a pivot.
            EXPECT_EQ(root->position, Vector3(100.0f + c.px, 50.0f + c.py, 2.0f)) << what;
            EXPECT_EQ(static_cast<Tesk::SGxPosition&>(*root->child).position, Vector3(-c.px, -c.py, 0.0f))
                << what;
        } else {
            EXPECT_EQ(ChainBelow(anima->GetNode()), (std::vector<std::string> { "position", "sprite" }))
                << what;
            EXPECT_EQ(root->position, Vector3(100.0f, 50.0f, 2.0f)) << what;
        }
        ExpectNear(PosOf(*anima), { 100.0f, 50.0f, 2.0f }, what);
    }
}

// Which sprite parameters the description asks for, beside the frame animator that is always there.
TEST(BoardAnimaTest, SpriteParametersFollowTheDescription)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one changes a fresh description, so a row states only what differs from the
        // defaults.
        void (*describe)(AnimaInfo&);
        bool mover;
        bool scale;
        bool tiler;
        bool rotater;
    };
    // The rows sit on both sides of each condition. Speed 0.3, 0.1 gives 0.09 + 0.01 = 0.1 and no
    // mover, while -0.4 alone gives 0.16 and one. A scale of 1.005 is too close to 1 to matter,
    // 1.02 is not, and a negative scale is ignored. A tiler needs both width and height, and a
    // rotater needs both a period and a sector.
    const Case cases[] = {
        { "plain", [](AnimaInfo&) {}, false, false, false, false },
        { "speed² exactly 0.1", [](AnimaInfo& i) { i.speed[0] = 0.3f, i.speed[1] = 0.1f; }, false, false,
            false, false },
        { "speed² above 0.1", [](AnimaInfo& i) { i.speed[1] = -0.4f; }, true, false, false, false },
        { "scale 1.005", [](AnimaInfo& i) { i.scale = 1.005f; }, false, false, false, false },
        { "scale 1.02", [](AnimaInfo& i) { i.scale = 1.02f; }, false, true, false, false },
        { "negative scale", [](AnimaInfo& i) { i.scale = -2.0f; }, false, false, false, false },
        { "rect", [](AnimaInfo& i) { i.rect[2] = 100, i.rect[3] = 50; }, false, false, true, false },
        { "rect without height", [](AnimaInfo& i) { i.rect[2] = 100; }, false, false, false, false },
        { "rotation", [](AnimaInfo& i) { i.rotType = 2, i.rotPeriod = 3.0f, i.rotSector = 0.5f; }, false,
            false, false, true },
        { "rotation without period", [](AnimaInfo& i) { i.rotType = 2, i.rotSector = 0.5f; }, false, false,
            false, false },
        { "rotation without sector", [](AnimaInfo& i) { i.rotType = 1, i.rotPeriod = 3.0f; }, false, false,
            false, false },
    };
    for (const Case& c : cases) {
        AnimaInfo info = At(10.0f, 10.0f);
        c.describe(info);
        const BoardAnimaPtr anima(new BoardAnima(info, Picture()));
        // The accumulator sorts the sprite's parameters into one slot per role, and a slot left
        // null means the sprite has no such parameter.
        const Tesk::SGxSpriteParamAccum params(*anima->GetSprite());
        // The framer is checked by type and without a column in the table, because it is expected
        // in each case, including the plain one.
        EXPECT_NE(dynamic_cast<Tesk::SGxSpriteSimpleFramer*>(params.framer.get()), nullptr) << c.what;
        EXPECT_EQ(params.mover != nullptr, c.mover) << c.what;
        EXPECT_EQ(params.scale != nullptr, c.scale) << c.what;
        EXPECT_EQ(params.tiler != nullptr, c.tiler) << c.what;
        EXPECT_EQ(params.rotater != nullptr, c.rotater) << c.what;
    }
}

TEST(BoardAnimaTest, SpriteAndImageTakeTheDescription)
{
    AnimaInfo info = At(0.0f, 0.0f);
    // Two rows of four columns make 8 cels, which is the upper bound for the start frame below.
    info.rows = 2;
    info.cols = 4;
    info.blend = AnimaInfo::kBlendAdd;
    info.angle = 0.25f;
    info.invisible = true;
    info.fps = 5.0f;
    info.animationMode = AnimaInfo::kModeLooped;
    info.speed[0] = 10.0f;
    info.speed[1] = -4.0f;
    info.rotType = AnimaInfo::kRotCycle;
    info.rotPeriod = 2.0f;
    info.rotSector = 1.0f;
    info.rotPhase = 0.5f;
    info.pivot[0] = 6.0f;
    info.pivot[1] = 8.0f;
    const Fw::ImagePtr image = Picture(80, 40);
    const BoardAnimaPtr anima(new BoardAnima(info, image));
    // The grid and the blend mode end up on the image object itself, so a second anima built on
    // the same image with another description would share these settings.
    EXPECT_EQ(image->mRows, 2);
    EXPECT_EQ(image->mCols, 4);
    EXPECT_EQ(image->mDrawMode, Fw::Image::DrawModeAdd);
    EXPECT_NE(image->mFlags & Fw::Image::FlagA8R8G8B8, 0u);
    Tesk::SGxSprite& sprite = *anima->GetSprite();
    EXPECT_EQ(sprite.image, image);
    // The sprite's own position starts at zero; the placement and the pivot offset live in the
    // nodes above it. A mover can therefore add drift here without touching the tree.
    EXPECT_EQ(sprite.position, Vector3());
    EXPECT_FLOAT_EQ(sprite.angle, 0.25f);
    EXPECT_NE(sprite.flags & Tesk::SGxSprite::FlagHidden, 0);

    const Tesk::SGxSpriteParamAccum params(sprite);
    const auto& framer = static_cast<Tesk::SGxSpriteSimpleFramer&>(*params.framer);
    EXPECT_FLOAT_EQ(framer.fps, 5.0f);
    EXPECT_EQ(framer.mode, ClampMode::Looped);
    // The start frame is drawn from a random sequence, so only its range can be checked, not a
    // value.
    EXPECT_GE(framer.frame, 0.0f);
    EXPECT_LE(framer.frame, 8.0f);
    const auto& rotater = static_cast<Tesk::SGxSimpleSpriteRotater&>(*params.rotater);
    EXPECT_FLOAT_EQ(rotater.amplitude, 1.0f);
    EXPECT_FLOAT_EQ(rotater.phase, 0.5f);
    EXPECT_FLOAT_EQ(rotater.period, 2.0f);
    EXPECT_EQ(rotater.mode, AnimaInfo::kRotCycle);
    // The pivot is used twice: by the tree as node offsets, and here as the point handed to the
    // rotater.
    EXPECT_EQ(rotater.pivot, TVector2<float>(6.0f, 8.0f));

    // The drift moves the sprite by speed × dt.
    params.mover->Update(sprite, 0.5f);
    // Half a second at speed 10, -4 moves the sprite by 5, -2. The mover exists because the
    // squared speed of 116 is well above 0.1.
    EXPECT_EQ(sprite.position, Vector3(5.0f, -2.0f, 0.0f));
}

// Start frames come from the animas' own sequence: building one leaves the engine's generator alone.
TEST(BoardAnimaTest, StartFrameDoesNotDrawFromTheEngineGenerator)
{
    // The seed is read before the anima is built and compared afterwards; a single draw from the
    // engine's generator would normally change it. Four columns give the anima several frames to
    // choose a start from.
    const std::uint32_t before = EngineRandom().seed.load();
    AnimaInfo info = At(0.0f, 0.0f);
    info.cols = 4;
    const BoardAnimaPtr anima(new BoardAnima(info, Picture()));
    EXPECT_EQ(EngineRandom().seed.load(), before);
    EXPECT_EQ(anima->GetSprite()->cel, 0); // no frame rate: the frame is not shown yet
}

TEST(BoardAnimaTest, WithoutAPictureThereAreNoNodes)
{
    AnimaInfo info = At(30.0f, 40.0f, 1.0f);
    info.path = "nowhere/missing.png";
    const BoardAnimaPtr anima(new BoardAnima(info, nullptr));
    EXPECT_EQ(anima->GetNode(), nullptr);
    EXPECT_EQ(anima->GetSprite(), nullptr);
    // Without a picture the size is zero, so nothing is subtracted for centring and the corner is
    // the described position itself.
    EXPECT_EQ(anima->GetRect(), Fw::TRect<int>(30, 40, 0, 0));
    ExpectNear(PosOf(*anima), {}, "no sprite");
    // Even a request to create must return null, since there is no root to insert a node under.
    // Callers of these getters therefore have to expect null also when they pass true.
    EXPECT_EQ(anima->GetColorNode(true), nullptr);
    EXPECT_EQ(anima->GetOriNode(true), nullptr);
    // Moving and attaching must be harmless without a tree; the attached node is not kept, as the
    // check for children shows.
    anima->SetPos(1.0f, 2.0f, 3.0f);
    anima->AttachNode(new Tesk::SGxPosition);
    EXPECT_FALSE(anima->HasChildren());

    // Nothing hangs under it: a child stays on its own, where it is.
    const BoardAnimaPtr child(new BoardAnima(At(5.0f, 6.0f), Picture()));
    // The refusal has to come before the child is changed: its parent stays null and its root is
    // not rebased.
    EXPECT_FALSE(anima->AddChildAnima(*child));
    EXPECT_EQ(child->GetParent(), nullptr);
    ExpectNear(PosOf(*child), { 5.0f, 6.0f, 0.0f }, "child");
}

TEST(BoardAnimaTest, RectIsOneCelCentredOnThePosition)
{
    AnimaInfo info = At(300.0f, 200.0f);
    info.cols = 2;
    info.rows = 1;
    const BoardAnimaPtr anima(new BoardAnima(info, Picture(200, 100)));
    // Two columns of a 200 by 100 image make a cel of 100 by 100. Half of it taken from 300, 200
    // gives the corner 250, 150.
    EXPECT_EQ(anima->GetRect(), Fw::TRect<int>(250, 150, 100, 100));

    // Odd cel sizes: integer halves of the integer cel.
    AnimaInfo odd = At(10.7f, 10.2f);
    // 100 / 3 is 33 and half of that is 16, half of 7 is 3, and 10.7, 10.2 becomes 10, 10. The
    // corner is therefore -6, 7 and the size 33 by 7. Halving before the division, or in floats,
    // would shift the result.
    odd.cols = 3;
    const BoardAnimaPtr oddAnima(new BoardAnima(odd, Picture(100, 7)));
    EXPECT_EQ(oddAnima->GetRect(), Fw::TRect<int>(10 - 16, 10 - 3, 33, 7));
}

TEST(BoardAnimaTest, OptionalNodesAreMadeOnDemandDirectlyUnderTheRoot)
{
    const BoardAnimaPtr anima(new BoardAnima(At(10.0f, 20.0f), Picture()));
    EXPECT_EQ(anima->GetColorNode(false), nullptr);
    EXPECT_EQ(anima->GetVisibilityNode(false), nullptr);
    EXPECT_EQ(anima->GetOriNode(false), nullptr);
    EXPECT_EQ(anima->GetScaleNode(false), nullptr);
    EXPECT_EQ(ChainBelow(anima->GetNode()), (std::vector<std::string> { "position", "sprite" }));

    // Scale is requested before colour, yet colour ends up above it: a new node goes directly
    // under the root and pushes the earlier ones down. The order of nodes is thus the reverse of
    // the order of requests.
    Tesk::SGx2dScreenScale* scale = anima->GetScaleNode(true);
    Tesk::SGxColor* colour = anima->GetColorNode(true);
    EXPECT_EQ(
        ChainBelow(anima->GetNode()), (std::vector<std::string> { "position", "colour", "scale", "sprite" }));
    // A repeated request must return the same object, because callers keep these pointers and
    // write values through them.
    EXPECT_EQ(anima->GetScaleNode(true), scale);
    EXPECT_EQ(anima->GetColorNode(false), colour);
    EXPECT_EQ(ChainBelow(anima->GetNode()).size(), 4u); // asking again makes nothing

    Tesk::SGx2dScreenOri* ori = anima->GetOriNode(true);
    Tesk::SGxVisibility* visibility = anima->GetVisibilityNode(true);
    EXPECT_EQ(ChainBelow(anima->GetNode()),
        (std::vector<std::string> { "position", "visibility", "orientation", "colour", "scale", "sprite" }));
    // New nodes start neutral: scale 1, white, cosine 1 with sine 0, and full visibility. Creating
    // one must not change how the anima looks or where it is found.
    EXPECT_EQ(scale->scale, TVector2<float>(1.0f, 1.0f));
    EXPECT_EQ(colour->color, Tesk::Color::White);
    EXPECT_FLOAT_EQ(ori->c, 1.0f);
    EXPECT_FLOAT_EQ(ori->s, 0.0f);
    EXPECT_FLOAT_EQ(visibility->visibility, 1.0f);
    ExpectNear(PosOf(*anima), { 10.0f, 20.0f, 0.0f }, "neutral nodes");

    // With a pivot they go above the inner position, so a turn turns the sprite about the pivot.
    AnimaInfo pivoted = At(100.0f, 100.0f);
    pivoted.pivot[0] = 10.0f;
    pivoted.pivot[1] = 4.0f;
    const BoardAnimaPtr turned(new BoardAnima(pivoted, Picture()));
    Tesk::SGx2dScreenOri* quarter = turned->GetOriNode(true);
    EXPECT_EQ(ChainBelow(turned->GetNode()),
        (std::vector<std::string> { "position", "orientation", "position", "sprite" }));
    // Cosine 0 and sine 1 turn x, y into -y, x. The root is at 110, 104 and the inner offset of
    // -10, -4 becomes 4, -10, which gives 114, 94.
    quarter->c = 0.0f;
    quarter->s = 1.0f;
    ExpectNear(PosOf(*turned), { 114.0f, 94.0f, 0.0f }, "a quarter turn about the pivot");
}

TEST(BoardAnimaTest, AttachedNodesShareAGroupInTheSpritesPlace)
{
    AnimaInfo info = At(10.0f, 20.0f);
    info.pivot[0] = 2.0f;
    const BoardAnimaPtr anima(new BoardAnima(info, Picture()));
    // The colour node makes the chain longer, so the group has to be placed at the bottom, below
    // both the colour and the pivot's inner position.
    anima->GetColorNode(true);
    EXPECT_FALSE(anima->HasChildren());
    const Tesk::SGxNodePtr first(new Tesk::SGxPosition);
    const Tesk::SGxNodePtr second(new Tesk::SGxPosition);
    anima->AttachNode(first);
    anima->AttachNode(second);
    EXPECT_TRUE(anima->HasChildren());
    EXPECT_EQ(ChainBelow(anima->GetNode()),
        (std::vector<std::string> { "position", "colour", "position", "group" }));
    const auto& inner = static_cast<Tesk::SGxPosition&>(*anima->GetColorNode(false)->child);
    const auto& group = static_cast<Tesk::SGxVecGroup&>(*inner.child);
    // The group takes over the sprite as its first child, and attached nodes follow in the order
    // they were attached. The second attach reuses the group instead of nesting another one.
    EXPECT_EQ(group.GetChildren(),
        (std::vector<Tesk::SGxNodePtr> { Tesk::SGxNodePtr(anima->GetSprite()), first, second }));
    ExpectNear(PosOf(*anima), { 10.0f, 20.0f, 0.0f }, "sprite in the group");

    // A node made afterwards still goes directly under the root.
    anima->GetScaleNode(true);
    EXPECT_EQ(ChainBelow(anima->GetNode()),
        (std::vector<std::string> { "position", "scale", "colour", "position", "group" }));
}

// A (absolute) → B (local) → C (absolute), attached in that order: C loses the positions of B and
// of A, B keeps its own; all of them are found where their descriptions put them.
TEST(BoardAnimaTest, PositionChainOfChildAnimas)
{
    AnimaInfo a = At(100.0f, 50.0f, 1.0f);
    AnimaInfo b = At(10.0f, 20.0f, 0.5f);
    // A local description is already relative to its parent, so attaching leaves the root of B
    // alone.
    b.localPos = true;
    AnimaInfo c = At(300.0f, 200.0f, 2.0f);
    const BoardAnimaPtr animaA(new BoardAnima(a, Picture()));
    const BoardAnimaPtr animaB(new BoardAnima(b, Picture()));
    const BoardAnimaPtr animaC(new BoardAnima(c, Picture()));
    // The order matters: B must already hang under A when C is attached, or C would lose only the
    // position of B.
    ASSERT_TRUE(animaA->AddChildAnima(*animaB));
    ASSERT_TRUE(animaB->AddChildAnima(*animaC));

    const auto rootOf = [](const BoardAnimaPtr& anima) {
        return static_cast<Tesk::SGxPosition&>(*anima->GetNode()).position;
    };
    EXPECT_EQ(rootOf(animaB), Vector3(10.0f, 20.0f, 0.5f));
    // 300 - 10 - 100 is 190, 200 - 20 - 50 is 130 and 2 - 0.5 - 1 is 0.5. Adding the three roots
    // again gives the described 300, 200, 2.
    EXPECT_EQ(rootOf(animaC), Vector3(190.0f, 130.0f, 0.5f));
    EXPECT_EQ(animaC->GetParent(), animaB.get());
    EXPECT_EQ(animaB->GetParent(), animaA.get());
    ExpectNear(PosOf(*animaA), { 100.0f, 50.0f, 1.0f }, "A");
    ExpectNear(PosOf(*animaB), { 110.0f, 70.0f, 1.5f }, "B, local to A");
    ExpectNear(PosOf(*animaC), { 300.0f, 200.0f, 2.0f }, "C");
    // The rectangle uses the world position, not the stored offset: 300 - 20 and 200 - 10.
    EXPECT_EQ(animaC->GetRect(), Fw::TRect<int>(280, 190, 40, 20));

    // SetPos moves the root by what is missing.
    animaC->SetPos(310.0f, 190.0f, 2.0f);
    // The target differs from the current place by 10, -10, 0, and that difference is added to the
    // old root of 190, 130, 0.5.
    EXPECT_EQ(rootOf(animaC), Vector3(200.0f, 120.0f, 0.5f));
    ExpectNear(PosOf(*animaC), { 310.0f, 190.0f, 2.0f }, "C moved");

    // An absolute child of an absolute parent loses only the parent's position.
    const BoardAnimaPtr animaD(new BoardAnima(At(150.0f, 60.0f), Picture()));
    ASSERT_TRUE(animaA->AddChildAnima(*animaD));
    // The z value is rebased as well: 0 - 1 is -1, so D still ends up at z 0 below a parent at z
    // 1.
    EXPECT_EQ(rootOf(animaD), Vector3(50.0f, 10.0f, -1.0f));
    ExpectNear(PosOf(*animaD), { 150.0f, 60.0f, 0.0f }, "D");
}

// A child below a turned parent turns with it about the parent's position.
TEST(BoardAnimaTest, PositionsThroughARotatedParent)
{
    // Attached while nothing is turned, the child is stored as the offset 10, 5, 3 and the
    // grandchild keeps its local 5, 0. These offsets are what the turns below act on.
    const BoardAnimaPtr parent(new BoardAnima(At(100.0f, 100.0f), Picture()));
    const BoardAnimaPtr child(new BoardAnima(At(110.0f, 105.0f, 3.0f), Picture()));
    AnimaInfo grandInfo = At(5.0f, 0.0f);
    grandInfo.localPos = true;
    const BoardAnimaPtr grandchild(new BoardAnima(grandInfo, Picture()));
    ASSERT_TRUE(parent->AddChildAnima(*child));
    ASSERT_TRUE(child->AddChildAnima(*grandchild));
    ExpectNear(PosOf(*child), { 110.0f, 105.0f, 3.0f }, "unturned");

    struct Case {
        float angle;
        Vector3 child;
        Vector3 grandchild;
    };
    const float half = std::acos(-1.0f) / 2.0f;
    // At a quarter turn 10, 5 becomes -5, 10, so the child is at 95, 110; the grandchild's 5, 0
    // becomes 0, 5 and puts it at 95, 115. The z value is not affected by turns.
    const Case cases[] = {
        { 0.0f, { 110.0f, 105.0f, 3.0f }, { 115.0f, 105.0f, 3.0f } },
        { half, { 95.0f, 110.0f, 3.0f }, { 95.0f, 115.0f, 3.0f } },
        { 2.0f * half, { 90.0f, 95.0f, 3.0f }, { 85.0f, 95.0f, 3.0f } },
        { -half, { 105.0f, 90.0f, 3.0f }, { 105.0f, 85.0f, 3.0f } },
    };
    Tesk::SGx2dScreenOri* ori = parent->GetOriNode(true);
    for (const Case& c : cases) {
        ori->c = std::cos(c.angle);
        ori->s = std::sin(c.angle);
        ExpectNear(PosOf(*child), c.child, "child at " + std::to_string(c.angle));
        ExpectNear(PosOf(*grandchild), c.grandchild, "grandchild at " + std::to_string(c.angle));
        // The parent's own sprite has no offset below the orientation node, so turning leaves it
        // in place.
        ExpectNear(PosOf(*parent), { 100.0f, 100.0f, 0.0f }, "parent at " + std::to_string(c.angle));
    }

    // The child's own turn adds to the parent's for what lies below it.
    ori->c = 0.0f;
    ori->s = 1.0f;
    Tesk::SGx2dScreenOri* childOri = child->GetOriNode(true);
    childOri->c = 0.0f;
    childOri->s = 1.0f;
    // The child stays put, since its own orientation lies below its root position. The
    // grandchild's offset is turned twice, from 5, 0 to -5, 0, and lands at 90, 110.
    ExpectNear(PosOf(*child), { 95.0f, 110.0f, 3.0f }, "child, both turned");
    ExpectNear(PosOf(*grandchild), { 90.0f, 110.0f, 3.0f }, "grandchild, both turned");
    // A scale node is not applied to positions.
    child->GetScaleNode(true)->scale = { 3.0f, 3.0f };
    // If the scale counted, the offset of -5 would become -15 and the grandchild would be at 80,
    // 110.
    ExpectNear(PosOf(*grandchild), { 90.0f, 110.0f, 3.0f }, "grandchild, scaled");
}

TEST(BoardAnimaTest, AnAnimaCannotBecomeAChildOfItselfOrOfItsChildren)
{
    const BoardAnimaPtr a(new BoardAnima(At(1.0f, 1.0f), Picture()));
    const BoardAnimaPtr b(new BoardAnima(At(2.0f, 2.0f), Picture()));
    const BoardAnimaPtr c(new BoardAnima(At(3.0f, 3.0f), Picture()));
    // Each refused call would close a loop in the parent chain, which a walk up the parents could
    // never leave. The three cases are the anima itself, its grandparent and its direct parent.
    EXPECT_FALSE(a->AddChildAnima(*a));
    ASSERT_TRUE(a->AddChildAnima(*b));
    ASSERT_TRUE(b->AddChildAnima(*c));
    EXPECT_FALSE(c->AddChildAnima(*a));
    EXPECT_FALSE(c->AddChildAnima(*b));
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_FALSE(c->HasChildren());
    // The refused calls must not rebase anything either: each of the three roots holds 1, 1, and
    // together they still give 3, 3.
    ExpectNear(PosOf(*c), { 3.0f, 3.0f, 0.0f }, "c");
}

} // namespace
