#pragma once

#include "velk/_tesk/particles/EmitterShape.h"
#include "velk/_tesk/particles/ValueRange.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

#include <vector>

class ParticleSystemDesc;

// The record a particle system runs from: every value-and-mutation pair of a definition file has
// become a range ready for sampling, angles have become vectors and spreads, the emitter shape
// exists and the force fields have their run-time form. Built once per file or resource and
// shared; each running system works on its own copy.

namespace Tesk {

struct emitter_definition {
    enum particle_blend_mode { blend_normal = 0, blend_add = 1 };
    enum motion_inheritance_mode {
        motion_free = 0, // particles stay where they were born
        motion_linked = 1, // particles move with the emitter
    };

    emitter_shape_ptr shape;
    Fw::ImagePtr image; // the particle image; may be empty
    float emitTime = 1; // seconds; below 0: endless
    particle_blend_mode blendMode = blend_normal;
    bool useEmitterColor = false;
    motion_inheritance_mode motionInheritance = motion_free;
};

struct emission_rate {
    int maxParticles = -1; // above 0: never more alive
    int minParticles = -1; // above 0: at least that many alive
    float rate = 100; // particles per second
    value_range lifeTime; // seconds
    float velocityDependentRate = 0; // kept; no effect
    float squareDependentRate = 0; // per second per (half width x half height) of the emitter
};

struct particle_definition {
    enum particle_animation_mode {
        anim_stretch = -1,
        anim_none = 0,
        anim_once = 1,
        anim_loop = 2,
        anim_pingpong = 3
    };

    value_range size;
    value_range grow; // end size = grow sample x size
    color_range startColor;
    color_range middleColor;
    color_range endColor;
    value_range middlePoint; // fraction of life
    direction_range direction;
    value_range speed;
    value_range normalAcc;
    value_range tangAcc;
    value_range phase; // radians
    value_range rotation; // radians per second
    value_range divergenceAmplX;
    value_range divergenceAmplY;
    value_range divergencePeriodX;
    value_range divergencePeriodY;
    value_range divergencePhaseX;
    value_range divergencePhaseY;
    value_range chaosAmplX;
    value_range chaosAmplY;
    value_range chaosPeriod;
    particle_animation_mode animationMode = anim_stretch;
    value_range fps;
    bool speedOriented = false;
    bool dieOffscreen = true; // kept; no effect
};

// A field as defined: where it acts, its direction and strength.
struct force_field {
    Fw::TRect<int> region;
    direction_range direction;
    value_range force;
};

// A field as it acts in one running system: the force vector sampled once.
struct force_field_instance {
    Fw::TRect<int> region;
    TVector2<float> force;
};

struct force_field_set {
    TVector2<float> gravity; // units per second²
    float airResistance = 0;
    std::vector<force_field> fields;
    std::vector<force_field_instance> instances; // empty until instantiated

    // Replaces the instances by one per field: its region and a force sample times a direction
    // sample, drawn in field order from the particle generator.
    void Instantiate();
};

class particle_system_definition {
public:
    // Builds the record from a description. Throws emitter_shape_creation_exception when the
    // emitter shape cannot be made.
    explicit particle_system_definition(const ParticleSystemDesc& desc);
    // A copy shares the particle image and gets a clone of the emitter shape.
    particle_system_definition(const particle_system_definition& other);
    particle_system_definition& operator=(const particle_system_definition& other);

    // Passes a number derived from s to the shape's seed and instantiates the force fields. Each
    // running system calls it once on its own copy.
    void Seed(unsigned s);

    float startTimeShift = 0; // seconds
    bool reverseDrawOrder = false;
    emitter_definition emitter;
    emission_rate rate;
    particle_definition particle;
    force_field_set forces;
};

} // namespace Tesk
