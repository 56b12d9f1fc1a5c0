/*
 * Checks what the containers around a picture, a particle system and a loaded scene answer to the
 * game: hit tests, rectangles, positions, snapshots and particle play state. The two fixtures
 * build the inner object first, wrap it in a container and keep a pointer to both. A test then
 * changes one side directly and reads the effect on the other. The last tests use a scene entry
 * instead, which a container reads while it lives and which loads its own node from an XML file.
 */
#include "game/GameObjects/BoardAnimaContainer.h"
#include "game/GameObjects/PSysContainer.h"
#include "game/GameObjects/SGxObjContainer.h"

#include "game/Profile/GameObjectRecord.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using TestSupport::ResourceWorkspace;

// A strip of three 4 × 4 cels: cel 0 opaque but for a red pixel of alpha 0 at (2, 2) and a pixel
// of alpha 1 at (3, 1); cel 1 fully transparent; cel 2 opaque.
std::string StripPng()
{
    TestSupport::PngFixture png { 12, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 12; ++column) {
            const int cel = column / 4;
            const int x = column % 4;
            std::uint8_t alpha = cel == 1 ? 0 : 255;
            if (cel == 0 && x == 2 && row == 2) {
                alpha = 0;
            } else if (cel == 0 && x == 3 && row == 1) {
                alpha = 1;
            }
            // Pixels go in as red, green, blue, alpha, row after row. The transparent ones stay
            // red, so a hit test that looked at colour instead of alpha would give a different
            // answer.
            png.rows.insert(png.rows.end(), { 255, 0, 0, alpha });
        }
    }
    return TestSupport::WritePngBytes(png);
}

// Loads the strip once and shares the picture among the animas that a test makes.
class BoardAnimaContainerTest : public ::testing::Test {
protected:
    BoardAnimaContainerTest()
    {
        work.Write("strip.png", StripPng());
        image = new Fw::MemoryImage;
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. A failed load is reported and the test still runs.
        EXPECT_TRUE(ImageLib::LoadImageWithAlpha(*image, work.Folder() + "strip.png", false, "!"));
    }
    // Puts a new anima into the `anima` member on each call, so after a second call that member
    // belongs to the newest container and no longer to the earlier one.
    boost::intrusive_ptr<BoardAnimaContainer> Make(int cols = 3, bool saveParams = false)
    {
        AnimaInfo info;
        info.cols = cols;
        info.x = 10.0f;
        info.y = 10.0f;
        info.needSaveParams = saveParams;
        anima = new BoardAnima(info, image);
        return new BoardAnimaContainer(anima);
    }

    ResourceWorkspace work { "BoardAnimaContainerTest" };
    Fw::ImagePtr image;
    BoardAnimaPtr anima;
};

TEST_F(BoardAnimaContainerTest, PixelHitTable)
{
    const boost::intrusive_ptr<BoardAnimaContainer> visual = Make();
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    visual->GetRect(left, top, width, height);
    // The position is the centre of a cel: 12 pixels in 3 cels give a width of 4, and 10 - 4 / 2 =
    // 8 for left and top.
    ASSERT_EQ((std::vector<int> { left, top, width, height }), (std::vector<int> { 8, 8, 4, 4 }));
    struct Case {
        int cel;
        float x;
        float y;
        bool hit;
    };
    // Points are on the board, so the pixel in the cel is the point minus (8, 8): (10, 10) reads
    // pixel (2, 2) with alpha 0, and (11, 9) reads pixel (3, 1) with alpha 1. An alpha of 1 is
    // already enough for a hit. The left column and the top row do not count even where they are
    // opaque.
    const std::vector<Case> cases {
        { 0, 8, 9, false }, // left column, opaque pixel
        { 0, 9, 8, false }, // top row, opaque pixel
        { 0, 9, 9, true }, { 0, 9.9f, 9.9f, true }, // truncated to (9, 9)
        { 0, 8.9f, 9, false }, // truncated onto the left column
        { 0, 10, 10, false }, // alpha 0 with a red colour
        { 0, 11, 9, true }, // alpha 1
        { 0, 12, 9, false }, // right of the rectangle
        { 0, 9, 12, false }, // below it
        { 1, 9, 9, false }, // the same point on the transparent cel
        { 2, 9, 9, true }, { 100000, 9, 9, false }, // a cel past the strip
    };
    for (const Case& c : cases) {
        // The cel is set on the sprite itself, so no animation time has to pass between cases.
        anima->GetSprite()->cel = c.cel;
        EXPECT_EQ(visual->HitTest(c.x, c.y), c.hit) << "cel " << c.cel << " at " << c.x << ", " << c.y;
    }
}

TEST_F(BoardAnimaContainerTest, CelCountsTooLargeForThePictureNeverHit)
{
    // Twelve pixels shared by 100000 cels leave less than one pixel for a cel, so there is nothing
    // to hit even at the centre.
    const boost::intrusive_ptr<BoardAnimaContainer> visual = Make(100000);
    EXPECT_FALSE(visual->HitTest(10, 10));
    const boost::intrusive_ptr<BoardAnimaContainer> single = Make(0);
    // A cel count of 0 reads as one cel: the whole strip, 12 pixels wide from x = 4.
    EXPECT_EQ(anima->GetSprite()->GetCelCount(), 1);
    // With x = 4 as the left edge, point 5 falls on column 1 in the opaque first part, while point
    // 9 falls on column 5 in the transparent second part.
    EXPECT_TRUE(single->HitTest(5, 9));
    EXPECT_FALSE(single->HitTest(9, 9)); // over the transparent middle
}

TEST_F(BoardAnimaContainerTest, SnapshotOnlyWithNeedSaveParams)
{
    GameObjectRecord record;
    // Starts as true so that the check below proves the container clears the flag instead of
    // leaving it untouched.
    record.CP_Save = true;
    const boost::intrusive_ptr<BoardAnimaContainer> plain = Make();
    EXPECT_FALSE(plain->SaveSnapshot(record));
    EXPECT_FALSE(record.CP_Save);
    // A position that differs from the anima's own 10 shows that restoring is refused too, not
    // just saving.
    record.CP_x = 50.0f;
    plain->RestoreSnapshot(record);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    plain->GetPos(x, y, z);
    EXPECT_FLOAT_EQ(x, 10.0f);

    const boost::intrusive_ptr<BoardAnimaContainer> saved = Make(3, true);
    saved->SetPos(20.0f, 30.0f, 1.0f);
    // Passing true makes the node when it is absent; passing false, as further down, just looks it
    // up. Without this node the record would get no alpha from the anima.
    anima->GetColorNode(true)->color.a = 128; // as a colour track makes it
    ASSERT_TRUE(saved->SaveSnapshot(record));
    EXPECT_TRUE(record.CP_Save);
    EXPECT_FLOAT_EQ(record.CP_x, 20.0f);
    EXPECT_FLOAT_EQ(record.CP_z, 1.0f);
    EXPECT_EQ(record.CP_a, 128);
    EXPECT_FLOAT_EQ(record.CP_scale_x, 1.0f); // no scale node: the record keeps its value

    // Restoring into an anima without scale and colour nodes does not make them.
    record.CP_scale_x = 3.0f;
    // These values differ from what was saved, so the checks below cannot pass on leftovers of the
    // earlier snapshot.
    record.CP_x = 40.0f;
    record.CP_g = 7;
    // From here `anima` is the new object, which has neither a scale nor a colour node yet.
    const boost::intrusive_ptr<BoardAnimaContainer> restored = Make(3, true);
    restored->RestoreSnapshot(record);
    EXPECT_EQ(anima->GetScaleNode(false), nullptr);
    EXPECT_EQ(anima->GetColorNode(false), nullptr);
    restored->GetPos(x, y, z);
    // The position is restored although scale and colour had no node to go to.
    EXPECT_FLOAT_EQ(x, 40.0f);

    const boost::intrusive_ptr<BoardAnimaContainer> tracked = Make(3, true);
    // The nodes must exist before the restore, as they would when tracks have made them; now scale
    // 3 and green 7 arrive.
    anima->GetScaleNode(true);
    anima->GetColorNode(true);
    tracked->RestoreSnapshot(record);
    EXPECT_FLOAT_EQ(anima->GetScaleNode(false)->scale.x, 3.0f);
    EXPECT_EQ(anima->GetColorNode(false)->color.g, 7);
}

TEST_F(BoardAnimaContainerTest, ParentedWhenTheAnimaNamesAParent)
{
    EXPECT_FALSE(Make()->parented);
    AnimaInfo info;
    // Naming the parent is enough: no object called yard.sky exists in this test.
    info.parent = "yard.sky";
    EXPECT_TRUE(BoardAnimaContainer(new BoardAnima(info, image)).parented);
}

// Wraps a particle system that was stopped beforehand, so that a running one afterwards can only
// be the work of the container.
class PSysContainerTest : public ::testing::Test {
protected:
    PSysContainerTest()
    {
        ParticleSystemDesc desc;
        desc.EmitTime = -1;
        const Tesk::particle_system_definition def(desc);
        node = new Tesk::SGxPSys(def, { 3, 4 }, 7, { 0, 0 });
        node->stopped = true;
        visual = new PSysContainer(node, false);
    }

    Tesk::SGxPSysPtr node;
    boost::intrusive_ptr<PSysContainer> visual;
};

TEST_F(PSysContainerTest, EmitsFromTheStartAndFollowsPlayAndStop)
{
    EXPECT_FALSE(node->stopped);
    EXPECT_TRUE(visual->IsPlaying());
    // The second argument tells whether the first one was given at all; with false there the
    // request is ignored.
    visual->SetParticlesPlaying(false, false); // not given: nothing
    EXPECT_TRUE(visual->IsPlaying());

    // Stopped behind the container's back. The container still counts itself as playing, so a play
    // request does not reach the node; a restart would have cleared this flag.
    node->stopped = true;
    visual->SetParticlesPlaying(true, true); // already playing: nothing
    EXPECT_TRUE(node->stopped);
    // Brings the node back in line with the container before the real stop.
    node->stopped = false;

    visual->SetParticlesPlaying(false, true);
    EXPECT_TRUE(node->stopped);
    EXPECT_FALSE(visual->IsPlaying());
    visual->SetParticlesPlaying(true, true); // stopped and not finishing: restarts at once
    EXPECT_FALSE(node->stopped);
    EXPECT_TRUE(visual->IsPlaying());
}

TEST_F(PSysContainerTest, AFinishingSystemWithLiveParticlesRestartsOnlyOnceTheyAreGone)
{
    visual->SetParticlesPlaying(false, true);
    node->finished = true;
    // Five live particles of a finishing system block the restart: the play request leaves the
    // node stopped and the container not playing.
    node->particleCount = 5;
    visual->SetParticlesPlaying(true, true);
    EXPECT_TRUE(node->stopped);
    EXPECT_FALSE(visual->IsPlaying());
    // With the particles gone the same request, made again, starts the system.
    node->particleCount = 0;
    visual->SetParticlesPlaying(true, true);
    EXPECT_FALSE(node->stopped);
    EXPECT_TRUE(visual->IsPlaying());
}

TEST_F(PSysContainerTest, PositionIsTheSystems)
{
    visual->SetPos(5, 6, 2);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    visual->GetPos(x, y, z);
    EXPECT_EQ((std::vector<float> { x, y, z }), (std::vector<float> { 5, 6, 2 }));
    // Even a point exactly on the system's position is no hit, so particles do not catch the
    // mouse.
    EXPECT_FALSE(visual->HitTest(5, 6));
    EXPECT_EQ(visual->BindAnimations(nullptr), nullptr);
}

TEST(SGxObjContainerTest, NeverHitOffBoardAndMovesOnlyALoadedNode)
{
    SGxObjectInfo entry;
    entry.x = 1.0f;
    entry.y = 2.0f;
    entry.z = 3.0f;
    const boost::intrusive_ptr<SGxObjContainer> visual(new SGxObjContainer(entry));
    // Must be harmless, because the entry may not be loaded when the container is first moved.
    visual->SetPos(9, 9, 9); // no node yet: nothing
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    visual->GetRect(left, top, width, height);
    // A rectangle with negative coordinates lies outside the board, so nothing on the board can
    // fall into it.
    EXPECT_EQ((std::vector<int> { left, top, width, height }), (std::vector<int> { -300, -300, 10, 10 }));
    EXPECT_FALSE(visual->HitTest(1, 2));
    GameObjectRecord record;
    EXPECT_FALSE(visual->SaveSnapshot(record));

    // The node is given to the entry after the container was made, and the container finds it. It
    // therefore reads the entry itself, which has to outlive it.
    entry.node = new Tesk::SGxPosition(nullptr, 1, 2, 3);
    visual->SetPos(7, 8, 9);
    const auto* position = dynamic_cast<Tesk::SGxPosition*>(visual->GetNode().get());
    ASSERT_NE(position, nullptr);
    // Moving takes over x and y but keeps the loaded depth: z stays 3 although 9 was asked for.
    EXPECT_EQ(position->position, Vector3(7, 8, 3));
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    visual->GetPos(x, y, z);
    // GetPos reports the entry's x of 1, not the 7 that the node was moved to, so the two must not
    // be taken for the same value.
    EXPECT_FLOAT_EQ(x, 1.0f); // the loaded position
}

TEST(SGxObjectInfoTest, TheSceneIsPlacedAtPosOnce)
{
    ResourceWorkspace work { "SGxObjectInfoTest" };
    work.Write("objects/crate.xml", "<SceneGraph><Resources/><Group name=\"Crate\"/></SceneGraph>");
    SGxObjectInfo entry;
    // The path goes without its extension; loading adds .xml.
    entry.path = "objects/crate";
    entry.x = 5.0f;
    entry.z = 2.0f;
    ASSERT_TRUE(entry.Load(work.Folder()));
    const auto* position = dynamic_cast<Tesk::SGxPosition*>(entry.node.get());
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->position, Vector3(5, 0, 2));
    // The loaded scene hangs below the position node, which is what places it at (5, 0, 2).
    EXPECT_NE(position->child, nullptr);
    // Holding the first node keeps its address in use, so the comparison below cannot be fooled by
    // a second node made at the same place.
    const Tesk::SGxNodePtr first = entry.node;
    EXPECT_TRUE(entry.Load(work.Folder()));
    EXPECT_EQ(entry.node, first);
}

TEST(SGxObjectInfoTest, AMissingSceneFileLeavesTheNodeNull)
{
    ResourceWorkspace work { "SGxObjectInfoTest" };
    SGxObjectInfo entry;
    entry.name = "yard.crate";
    entry.path = "objects/crate";
    EXPECT_FALSE(entry.Load(work.Folder()));
    EXPECT_EQ(entry.node, nullptr);
    // The log is flushed before it is read, otherwise the message might not be in the file yet.
    Debug::FlushLog();
    EXPECT_NE(work.log.Content().find("objects/crate.xml does not open"), std::string::npos);
    // The file is still missing, yet loading succeeds: an entry that has a node does not look for
    // its file again.
    entry.node = new Tesk::SGxPosition;
    EXPECT_TRUE(entry.Load(work.Folder()));
}

} // namespace
