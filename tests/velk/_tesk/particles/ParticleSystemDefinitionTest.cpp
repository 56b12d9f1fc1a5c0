/*
 * Checks how a particle_system_definition is built from a ParticleSystemDesc. The constructor
 * turns a centre value and its mutation into a minimum and a span, angles into vectors and the
 * emitter type into a shape, or throws when no shape can be made. Copies get a shape of their own
 * and share the image. Seed samples the force fields into instances and draws from the global
 * generator, which has to be reset before samples can be compared.
 */
#include "velk/_tesk/particles/ParticleSystemDefinition.h"

#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tesk::Color;
using Tesk::kDegreesToRadians;
using Tesk::particle_system_definition;

// The generator is shared by the whole process and keeps its state between tests, so it is reset
// before each one; otherwise the samples would depend on which tests ran earlier.
class ParticleSystemDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed); }
};

TEST_F(ParticleSystemDefinitionTest, BuildsRangesFromTheDescription)
{
    ParticleSystemDesc desc;
    desc.EmitterType = "ellipse";
    desc.EmitterInnerSize = 100;
    desc.EmitterOuterSize = 40;
    desc.Rate = 20;
    desc.MinParticles = 3;
    desc.MaxParticles = 9;
    desc.ParticleLifeTime = 2;
    desc.ParticleLifeTimeMutation = 0.5f;
    desc.GrowScale = -2;
    desc.StartColor = Color(250, 0, 0, 255);
    desc.ColorMutation = Color(10, 0, 0, 0);
    desc.MiddlePoint = 0.95f;
    desc.MiddlePointMutation = 0.1f;
    desc.Direction = 90 * kDegreesToRadians;
    desc.DirectionSpreadAngle = 20 * kDegreesToRadians;
    desc.Phase = 0.5f;
    desc.PhaseSpreadAngle = 1;
    desc.Gravity = 10;
    desc.GravityDirection = 90 * kDegreesToRadians;
    desc.AnimationMode = Tesk::particle_definition::anim_loop;

    const particle_system_definition def(desc);
    EXPECT_EQ(def.emitter.shape->GetHalfSize(), TVector2<float>(50, 20));
    EXPECT_EQ(def.emitter.emitTime, 1);
    EXPECT_EQ(def.rate.rate, 20);
    EXPECT_EQ(def.rate.minParticles, 3);
    EXPECT_EQ(def.rate.maxParticles, 9);
    // The range starts at 2 - 0.5 and spans twice the mutation, up to 2.5.
    EXPECT_FLOAT_EQ(def.rate.lifeTime.min, 1.5f);
    EXPECT_FLOAT_EQ(def.rate.lifeTime.span, 1);
    // A negative grow scale counts as 0.
    EXPECT_FLOAT_EQ(def.particle.grow.min, -0.001f);
    EXPECT_FLOAT_EQ(def.particle.grow.span, 0.002f);
    // The range is cut at the channel's limit: 250 - 10 is 240, and 250 + 10 stops at 255, leaving
    // a span of 15. The middle point below is cut at 1 in the same way.
    EXPECT_EQ(def.particle.startColor.base[0], 240);
    EXPECT_EQ(def.particle.startColor.span[0], 15);
    EXPECT_NEAR(def.particle.middlePoint.min, 0.85f, 1e-6);
    EXPECT_NEAR(def.particle.middlePoint.span, 0.15f, 1e-6);
    // Direction 90 degrees turns "up" clockwise to the right.
    EXPECT_NEAR(def.particle.direction.x, 1, 1e-6);
    EXPECT_NEAR(def.particle.direction.y, 0, 1e-6);
    EXPECT_NEAR(def.particle.direction.spread, 20 * kDegreesToRadians, 1e-6);
    // The phase spread is the full width: half of it on each side.
    EXPECT_FLOAT_EQ(def.particle.phase.min, 0);
    EXPECT_FLOAT_EQ(def.particle.phase.span, 1);
    // Gravity direction 0 pulls down; 90 degrees turns it clockwise, to the left.
    EXPECT_NEAR(def.forces.gravity.x, -10, 1e-5);
    EXPECT_NEAR(def.forces.gravity.y, 0, 1e-5);
    EXPECT_EQ(def.particle.animationMode, Tesk::particle_definition::anim_loop);
    EXPECT_TRUE(def.forces.instances.empty());
}

TEST_F(ParticleSystemDefinitionTest, AShapeThatCannotBeMadeMakesNoDefinition)
{
    ParticleSystemDesc desc;
    desc.EmitterType = "Mask";
    // The braces matter: the macro uses its argument as a statement, and with parentheses it would
    // declare a new variable named desc instead of building from the existing one.
    EXPECT_THROW(particle_system_definition { desc }, Tesk::emitter_shape_creation_exception);
    desc.EmitterType = "mask";
    desc.EmitterMask = "missing.png";
    // A try block rather than EXPECT_THROW, because the message is checked too; it quotes the name
    // from EmitterMask.
    try {
        particle_system_definition def(desc);
        ADD_FAILURE() << "a mask emitter without its mask was made";
    } catch (const Tesk::emitter_shape_creation_exception& failure) {
        EXPECT_STREQ(failure.what(), "cant open mask file : \"missing.png\"");
    }
}

TEST_F(ParticleSystemDefinitionTest, CopiesCloneTheShapeAndShareTheImage)
{
    ParticleSystemDesc desc;
    desc.EmitterInnerSize = 100;
    desc.EmitterOuterSize = 50;
    desc.image = new ImageLib::ImageBits;
    const particle_system_definition source(desc);
    // Counted after source was built, so the one reference added below belongs to copy alone.
    const int references = desc.image->RefCount();

    particle_system_definition copy(source);
    EXPECT_NE(copy.emitter.shape, source.emitter.shape);
    EXPECT_EQ(copy.emitter.image, source.emitter.image);
    EXPECT_EQ(desc.image->RefCount(), references + 1);
    // Resizing the copy must leave the source at half of 100 by 50; a shared shape would change
    // both.
    copy.emitter.shape->SetSize({ 200, 200 });
    EXPECT_EQ(source.emitter.shape->GetHalfSize(), TVector2<float>(50, 25));

    particle_system_definition assigned(desc);
    assigned = source;
    EXPECT_NE(assigned.emitter.shape, source.emitter.shape);
    EXPECT_EQ(assigned.emitter.shape->GetHalfSize(), TVector2<float>(50, 25));
}

TEST_F(ParticleSystemDefinitionTest, SeedInstantiatesTheForceFields)
{
    ParticleSystemDesc desc;
    Tesk::force_field_desc field;
    field.Region = { 10, 20, 30, 40 };
    field.Force = 5;
    field.ForceDirection = 90 * kDegreesToRadians;
    desc.ForceFields = { field, Tesk::force_field_desc() };
    particle_system_definition def(desc);

    def.Seed(1);
    ASSERT_EQ(def.forces.instances.size(), 2u);
    EXPECT_EQ(def.forces.instances[0].region, Fw::TRect<int>(10, 20, 30, 40));
    // 90 degrees turns the force to the right, giving (5, 0). The tolerance leaves room for a
    // small random deviation, which is there although no ForceMutation is set.
    EXPECT_NEAR(def.forces.instances[0].force.x, 5, 0.002);
    EXPECT_NEAR(def.forces.instances[0].force.y, 0, 0.002);

    // The number passed in does not influence the samples; seeding again replaces the instances.
    Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed);
    particle_system_definition other(desc);
    other.Seed(123456);
    other.Seed(99);
    ASSERT_EQ(other.forces.instances.size(), 2u);
    Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed);
    // def draws first and other continues where it stopped, so the samples differ. Once the state
    // is restored, other draws the values def had.
    def.Seed(7);
    other.Seed(8);
    EXPECT_NE(def.forces.instances[0].force.x, other.forces.instances[0].force.x);
    Tesk::ParticleGenerator().SetState(Tesk::kParticleGeneratorSeed);
    other.Seed(8);
    EXPECT_EQ(def.forces.instances[0].force.x, other.forces.instances[0].force.x);
    EXPECT_EQ(def.forces.instances[0].force.y, other.forces.instances[0].force.y);
}

} // namespace
