#include "velk/_tesk/particles/ParticleSystemManager.h"

#include "support/RecordingRender.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace ParticleSystemManagerTest {

// One frame of the depth-sorted drawing of root, elapsed seconds long; the quads it drew.
std::vector<TestSupport::RecordingRender::Call> DrawFrame(Tesk::SGxNode& root, float elapsed)
{
    Tesk::DrawSortVisitor visitor;
    visitor.Begin(elapsed, Tesk::SGxContext());
    root.Accept(visitor);
    visitor.Sort();
    TestSupport::RecordingRender renderer;
    visitor.Render(renderer);
    visitor.Reset();
    return renderer.calls;
}

} // namespace ParticleSystemManagerTest

namespace {

using namespace ParticleSystemManagerTest;

TEST(ParticleSystemManagerTest, CreatesSystemsAsItsChildren)
{
    const boost::intrusive_ptr<Tesk::particle_system_manager> manager = new Tesk::particle_system_manager;
    EXPECT_EQ(manager->CreateSystem(nullptr, { 0, 0 }, 0, { 0, 0 }), nullptr);
    EXPECT_EQ(manager->GetChildCount(), 0);

    ParticleSystemDesc desc;
    desc.Rate = 33;
    const Tesk::particle_system_definition def(desc);
    Tesk::SGxPSys* first = manager->CreateSystem(&def, { 10, 20 }, 5, { 1, 2 });
    Tesk::SGxPSys* second = manager->CreateSystem(&def, { 0, 0 }, 0, { 0, 0 });
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(manager->GetChildCount(), 2);
    EXPECT_EQ(manager->GetChildren()[0].get(), first);
    EXPECT_EQ(manager->GetChildren()[1].get(), second);
    EXPECT_EQ(first->RefCount(), 1); // held by the group alone
    EXPECT_EQ(first->definition.rate.rate, 33);
    EXPECT_NE(first->definition.emitter.shape, def.emitter.shape); // its own copy
    EXPECT_EQ(first->position, TVector2<float>(10, 20));
    EXPECT_EQ(first->depth, 5);
    EXPECT_EQ(first->velocity, TVector2<float>(1, 2));
}

// A short puff asked for between two frames, as a level answers a click: it is drawn where it was
// asked for on every frame from the first one after (a frame drawn without time passing does not
// cost it its place) until its particles have lived their life; then the group lets it go.
// Frames of a fast machine, and the longest step the scene's drawing takes on a slow one.
TEST(ParticleSystemManagerTest, AShortEffectShowsFromTheNextFrameUntilItsParticlesDie)
{
    ParticleSystemDesc desc;
    desc.EmitTime = 0.08f;
    desc.Rate = 150;
    desc.MaxParticles = 12;
    desc.ParticleLifeTime = 0.6f;
    desc.Speed = 0;
    desc.EndColor = Tesk::Color(255, 255, 255, 255);
    const Tesk::particle_system_definition puff(desc);

    for (const float frame : { 1.0f / 60, 0.1f }) {
        SCOPED_TRACE(frame);
        const boost::intrusive_ptr<Tesk::particle_system_manager> group = new Tesk::particle_system_manager;
        const Tesk::SGxVecGroupPtr scene = new Tesk::SGxVecGroup;
        scene->AddChild(group);
        const Tesk::SGxNodePtr root = new Tesk::SGxPosition(scene, 100, 50, 0);
        group->CreateSystem(&puff, { 20, 30 }, -100, { 0, 0 });
        DrawFrame(*root, 0);
        ASSERT_EQ(group->GetChildCount(), 1) << "dropped before its first step";
        float shown = 0;
        while (group->GetChildCount() > 0 && shown < 2) {
            const auto quads = DrawFrame(*root, frame);
            if (group->GetChildCount() == 0)
                break;
            ASSERT_FALSE(quads.empty()) << "not drawn " << shown << " s after it was made";
            EXPECT_NEAR(quads.front().transform.tx, 120, 0.1);
            EXPECT_NEAR(quads.front().transform.ty, 80, 0.1);
            shown += frame;
        }
        EXPECT_EQ(group->GetChildCount(), 0);
        EXPECT_GE(shown, 0.6f - frame);
        EXPECT_LE(shown, 0.6f + 0.08f + frame);
    }
}

} // namespace
