#include "velk/_tesk/particles/ParticleSystemManager.h"

#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
