/*
 * Turns a parsed ParticleSystemDesc into the record that running systems sample from, with one
 * Make function each for the emitter, the rate, the particle ranges and the forces. The
 * description's images must be resolved beforehand, because the particle image and mask are taken
 * as they stand at construction. A running system copies the record, which clones the emitter
 * shape, and then calls Seed on its copy to seed the shape and draw one force vector per field. A
 * freshly built record has no force instances until then.
 */
#include "velk/_tesk/particles/ParticleSystemDefinition.h"

#include "velk/_tesk/particles/ParticleRandom.h"
#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include <algorithm>

namespace Tesk {
namespace {

// Screen y grows downwards, so up is negative y. Angles of 0 leave this vector as it is; a quarter
// turn (π/2) takes (0, -1) to (1, 0), which is right.
constexpr TVector2<float> kUp { 0, -1 };

// An exception from CreateEmitterShape passes through here and through the constructor, so no
// half-built record is left behind.
emitter_definition MakeEmitter(const ParticleSystemDesc& desc)
{
    emitter_shape_info info;
    info.size = { desc.EmitterInnerSize, desc.EmitterOuterSize };
    info.hollow = desc.EmitterMinOverMax;
    info.maskPath = desc.EmitterMask;
    info.mask = desc.mask;

    emitter_definition emitter;
    emitter.shape = CreateEmitterShape(desc.EmitterType, info);
    emitter.image = desc.image;
    emitter.emitTime = desc.EmitTime;
    emitter.blendMode = desc.BlendMode;
    emitter.useEmitterColor = desc.GetEmitterColor;
    emitter.motionInheritance = desc.MotionInheritance;
    return emitter;
}

emission_rate MakeRate(const ParticleSystemDesc& desc)
{
    emission_rate rate;
    rate.maxParticles = desc.MaxParticles;
    rate.minParticles = desc.MinParticles;
    rate.rate = desc.Rate;
    rate.lifeTime = value_range(desc.ParticleLifeTime, desc.ParticleLifeTimeMutation);
    rate.velocityDependentRate = desc.VelocityDependentRate;
    rate.squareDependentRate = desc.SquareDependentRate;
    return rate;
}

particle_definition MakeParticle(const ParticleSystemDesc& d)
{
    particle_definition p;
    p.size = value_range(d.Size, d.SizeMutation);
    // A negative GrowScale counts as 0, while its mutation goes in unclamped.
    p.grow = value_range(std::max(d.GrowScale, 0.0f), d.GrowScaleMutation);
    // The three colours share the one ColorMutation but are separate ranges.
    p.startColor = color_range(d.StartColor, d.ColorMutation);
    p.middleColor = color_range(d.MiddleColor, d.ColorMutation);
    p.endColor = color_range(d.EndColor, d.ColorMutation);
    p.middlePoint = value_range::MiddlePoint(d.MiddlePoint, d.MiddlePointMutation);
    p.direction = direction_range(RotateVector(kUp, d.Direction), d.DirectionSpreadAngle);
    p.speed = value_range(d.Speed, d.SpeedMutation);
    p.normalAcc = value_range(d.NormalAcc, d.NormalAccMutation);
    p.tangAcc = value_range(d.TangAcc, d.TangAccMutation);
    // The spread is halved to serve as a mutation: 90 degrees in the file becomes 45 here.
    // DirectionSpreadAngle above is passed whole.
    p.phase = value_range(d.Phase, d.PhaseSpreadAngle / 2);
    p.rotation = value_range(d.Rotation, d.RotationMutation);
    p.divergenceAmplX = value_range(d.DivergenceAmplX, d.DivergenceAmplXMutation);
    p.divergenceAmplY = value_range(d.DivergenceAmplY, d.DivergenceAmplYMutation);
    p.divergencePeriodX = value_range(d.DivergencePeriodX, d.DivergencePeriodXMutation);
    p.divergencePeriodY = value_range(d.DivergencePeriodY, d.DivergencePeriodYMutation);
    p.divergencePhaseX = value_range(d.DivergencePhaseX, d.DivergencePhaseXMutation);
    p.divergencePhaseY = value_range(d.DivergencePhaseY, d.DivergencePhaseYMutation);
    p.chaosAmplX = value_range(d.ChaosAmplX, d.ChaosAmplXMutation);
    p.chaosAmplY = value_range(d.ChaosAmplY, d.ChaosAmplYMutation);
    p.chaosPeriod = value_range(d.ChaosPeriod, d.ChaosPeriodMutation);
    p.animationMode = d.AnimationMode;
    p.fps = value_range(d.Fps, d.FpsMutation);
    p.speedOriented = d.SpeedOriented;
    p.dieOffscreen = d.DieOnOffscreen;
    return p;
}

force_field_set MakeForces(const ParticleSystemDesc& desc)
{
    force_field_set forces;
    // Gravity starts from down, not from kUp, so an angle of 0 pulls towards larger y and a
    // negative Gravity pulls up.
    forces.gravity = RotateVector({ 0, desc.Gravity }, desc.GravityDirection);
    forces.airResistance = desc.AirResistance;
    for (const force_field_desc& field : desc.ForceFields) {
        forces.fields.push_back({ field.Region,
            direction_range(RotateVector(kUp, field.ForceDirection), field.ForceDirectionMutation),
            value_range(field.Force, field.ForceMutation) });
    }
    return forces;
}

} // namespace

void force_field_set::Instantiate()
{
    // Clearing first makes a repeated call replace the old samples instead of appending to them.
    instances.clear();
    instances.reserve(fields.size());
    for (const force_field& field : fields) {
        // Strength is drawn before direction, in separate statements, so the order of draws is
        // fixed; swapping them would change the forces that a given generator state yields. A
        // strength of 10 with direction (0, -1) gives the force (0, -10).
        const float strength = field.force.Sample();
        const TVector2<float> direction = field.direction.Sample();
        instances.push_back({ field.region, { strength * direction.x, strength * direction.y } });
    }
}

particle_system_definition::particle_system_definition(const ParticleSystemDesc& desc)
    : startTimeShift(desc.StartTimeShift)
    , reverseDrawOrder(desc.ReverseDrawOrder)
    , emitter(MakeEmitter(desc))
    , rate(MakeRate(desc))
    , particle(MakeParticle(desc))
    , forces(MakeForces(desc))
{
}

particle_system_definition::particle_system_definition(const particle_system_definition& other)
    : startTimeShift(other.startTimeShift)
    , reverseDrawOrder(other.reverseDrawOrder)
    , emitter(other.emitter)
    , rate(other.rate)
    , particle(other.particle)
    , forces(other.forces)
{
    // The member copy above leaves both records pointing at one shape. Without the clone, resizing
    // or seeding the shape of one system would change the other's.
    if (emitter.shape)
        emitter.shape = emitter.shape->Clone();
}

particle_system_definition& particle_system_definition::operator=(const particle_system_definition& other)
{
    startTimeShift = other.startTimeShift;
    reverseDrawOrder = other.reverseDrawOrder;
    emitter = other.emitter;
    // Same rule as in the copy constructor: the assigned shape is still the other record's until
    // it is cloned. An empty pointer stays empty.
    if (emitter.shape)
        emitter.shape = emitter.shape->Clone();
    rate = other.rate;
    particle = other.particle;
    forces = other.forces;
    return *this;
}

void particle_system_definition::Seed(unsigned s)
{
    // The argument s goes to the shape only, and in derived form; Instantiate takes no seed.
    if (emitter.shape)
        emitter.shape->Seed(ParticleRandom::ValueOf(ParticleRandom::Step(s)));
    forces.Instantiate();
}

} // namespace Tesk
