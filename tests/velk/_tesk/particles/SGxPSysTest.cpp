/*
 * Checks a particle system as a node of the scene tree: how visitors see it, and how the
 * depth-sorted drawing handles it. The second test plays whole frames, in which a visitor walks
 * the tree, sorts what it has collected and renders it. The walk is also what advances the systems
 * and removes those that have ended.
 */
#include "velk/_tesk/particles/SGxPSys.h"

#include "support/RecordingRender.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/_tesk/scene/SGxVisitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts general leaves apart from particle systems, so a node that was passed on as a plain leaf
// would show up in leaves. The using line keeps the base's other Visit overloads from being hidden
// by these two.
struct KindRecorder : Tesk::SGxVisitor {
    using SGxVisitor::Visit;
    void Visit(Tesk::SGxNode&) override { ++leaves; }
    void Visit(Tesk::SGxPSys& node) override { systems.push_back(&node); }

    int leaves = 0;
    std::vector<Tesk::SGxPSys*> systems;
};

TEST(SGxPSysTest, IsALeafOfItsOwnKindRunningACopyOfItsDefinition)
{
    ParticleSystemDesc desc;
    desc.EmitTime = -1;
    desc.EmitterInnerSize = 20;
    desc.EmitterOuterSize = 10;
    const Tesk::particle_system_definition def(desc);
    const Tesk::SGxPSysPtr node = new Tesk::SGxPSys(def, { 3, 4 }, 7, { 1, 0 });

    KindRecorder recorder;
    node->Accept(recorder);
    ASSERT_EQ(recorder.systems.size(), 1u);
    EXPECT_EQ(recorder.systems[0], node.get());
    EXPECT_EQ(recorder.leaves, 0);

    EXPECT_EQ(node->GetPosition(), Vector3(3, 4, 7));
    EXPECT_TRUE(node->endless);
    node->SetEmitterSize({ 100, 100 });
    EXPECT_EQ(def.emitter.shape->GetHalfSize(), TVector2<float>(10, 5));
}

// The depth-sorted drawing updates systems where the tree places them, draws the living ones
// and drops those that have ended.
TEST(SGxPSysTest, DrawingUpdatesDrawsAndDropsSystems)
{
    ParticleSystemDesc desc;
    desc.Rate = 10;
    // Emission ends within the first frame of 0.1 s and particles live for about 0.15 s, so this
    // system is over well before the fourth frame.
    desc.EmitTime = 0.05f;
    desc.ParticleLifeTime = 0.15f;
    desc.Speed = 0;
    desc.MiddlePoint = 0.5f;
    desc.EndColor = Tesk::Color(255, 255, 255, 255);
    const Tesk::particle_system_definition brief(desc);
    desc.EmitTime = -1;
    const Tesk::particle_system_definition endless(desc);

    const Tesk::SGxVecGroupPtr root = new Tesk::SGxVecGroup;
    const Tesk::SGxPSysPtr ending = new Tesk::SGxPSys(brief, { 0, 0 }, 1, { 0, 0 });
    const Tesk::SGxPSysPtr lasting = new Tesk::SGxPSys(endless, { 5, 6 }, 2, { 0, 0 });
    root->AddChild(ending);
    root->AddChild(new Tesk::SGxPosition(lasting, 100, 200, 0));

    TestSupport::RecordingRender renderer;
    for (int frame = 0; frame < 4; ++frame) {
        // Each frame uses a new visitor, and the order matters: Begin sets the time step, Accept
        // collects the nodes, and Sort must come before Render.
        Tesk::DrawSortVisitor visitor;
        visitor.Begin(0.1f, Tesk::SGxContext());
        root->Accept(visitor);
        visitor.Sort();
        renderer.calls.clear();
        visitor.Render(renderer);
    }
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_FALSE(root->Contains(ending.get()));
    // The test's own pointer keeps the node alive after the tree has dropped it.
    EXPECT_TRUE(ending->IsFinished());
    // The lasting system was born where the tree put it: its particles are free, in screen units.
    ASSERT_GT(lasting->GetParticleCount(), 0);
    EXPECT_EQ(static_cast<int>(renderer.calls.size()), lasting->GetParticleCount());
    for (const auto& call : renderer.calls) {
        // The wrapper's offset and the node's own position add up: 100 + 5 and 200 + 6.
        EXPECT_NEAR(call.transform.tx, 105, 0.01);
        EXPECT_NEAR(call.transform.ty, 206, 0.01);
    }
}

} // namespace
