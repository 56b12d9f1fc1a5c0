/*
 * Checks two helpers that find a node in an item picture by a path such as "Item/Normal" and then
 * act on it. One switches a group's visibility and clears particles, the other drives an animation
 * control. The fixture builds the picture in memory and keeps pointers to its nodes, so a test
 * calls a helper with the root and reads the result off the node itself.
 */
#include "game/Inventory/GUICommon.h"

#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/particles/SGxPSys.h"

#include <gtest/gtest.h>

namespace {

using namespace Tesk;

// An item picture: "Normal" shown, "Selected" hidden with a running effect beside it, and an
// animation control under "Spin".
class GUICommonTest : public ::testing::Test {
protected:
    GUICommonTest()
    {
        ParticleSystemDesc desc;
        desc.EmitTime = -1;
        desc.Rate = 0;
        desc.ParticleLifeTime = 1000;
        desc.Speed = 0;
        const particle_system_definition definition(desc);
        sparks = new SGxPSys(definition, {}, 0, {});
        // These five particles are there from the start, so the first call in the particle test
        // has something to clear.
        sparks->Emit(5, 0);
        normal = new SGxVisibility(nullptr, 1);
        selected = new SGxVisibility(sparks, 0);
        spin = new SGxAnimaControl(nullptr, new AnimaControl(0, 1));
        auto* group = new SGxVecGroup();
        group->AddChild(new SGxName(normal, "Normal"));
        group->AddChild(new SGxName(selected, "Selected"));
        group->AddChild(new SGxName(spin, "Spin"));
        // The root's own name is the first part of each path.
        root = new SGxName(group, "Item");
    }

    boost::intrusive_ptr<SGxPSys> sparks;
    boost::intrusive_ptr<SGxVisibility> normal;
    boost::intrusive_ptr<SGxVisibility> selected;
    boost::intrusive_ptr<SGxAnimaControl> spin;
    SGxNodePtr root;
};

TEST_F(GUICommonTest, ShowSGxGroupAnswersWhetherItChangedAndAlwaysClearsParticles)
{
    // The answer is false as the visibility is already 1, yet the particles go, even those under
    // the sibling "Selected".
    EXPECT_FALSE(GUICommon::ShowSGxGroup(root.get(), "Item/Normal", true)); // shown already
    EXPECT_EQ(sparks->GetParticleCount(), 0);
    EXPECT_TRUE(sparks->particles.IsEmpty());

    // Fresh particles are needed, since the call before removed the first five.
    sparks->Emit(3, 0);
    EXPECT_TRUE(GUICommon::ShowSGxGroup(root.get(), "Item/Selected", true));
    EXPECT_EQ(selected->visibility, 1.0f);
    EXPECT_EQ(sparks->GetParticleCount(), 0);
    EXPECT_TRUE(GUICommon::ShowSGxGroup(root.get(), "Item/Normal", false));
    EXPECT_EQ(normal->visibility, 0.0f);
    // An unknown path and a null root both answer false.
    EXPECT_FALSE(GUICommon::ShowSGxGroup(root.get(), "Item/Nothing", true));
    EXPECT_FALSE(GUICommon::ShowSGxGroup(nullptr, "Item/Normal", true));
}

TEST_F(GUICommonTest, PlayNodeAnimaPlaysSetsTheRateOrStops)
{
    AnimaControl& control = *spin->control;
    PlayNodeAnima(root.get(), "Item/Spin", 1.0f);
    EXPECT_TRUE(control.IsPlaying());
    control.time = 0.5f;
    PlayNodeAnima(root.get(), "Item/Spin", 2.0f); // playing: only the rate changes
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.playRate, 2.0f);
    EXPECT_EQ(control.time, 0.5f);
    // A rate of 0 stops the control and is not stored: playRate keeps the 2 set before.
    PlayNodeAnima(root.get(), "Item/Spin", 0.0f);
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_EQ(control.playRate, 2.0f);

    // Paths that name nothing, or a node without a control: nothing happens.
    PlayNodeAnima(root.get(), "Item/Missing", 1.0f);
    PlayNodeAnima(root.get(), "Item/Normal", 1.0f);
    PlayNodeAnima(nullptr, "Item/Spin", 1.0f);
    EXPECT_FALSE(control.IsPlaying());
}

} // namespace
