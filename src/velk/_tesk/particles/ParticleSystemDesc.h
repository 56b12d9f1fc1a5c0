#pragma once

#include "velk/_tesk/particles/EmitterShape.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/resources/ResSection.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"
#include "velk/framework/image/Image.h"

#include <string>
#include <vector>

namespace VFS {
class IOArchive;
} // namespace VFS

namespace Tesk {

// One force field of a definition file. Angles are radians.
struct force_field_desc {
    Fw::TRect<int> Region; // world units; particles whose rounded position lies inside are pushed
    float Force = 0; // units per second²
    float ForceMutation = 0;
    float ForceDirection = 0; // 0 is up, clockwise on screen
    float ForceDirectionMutation = 0;

    // The attributes of the current "Field" element. Absent attributes give 0, whatever the field
    // held before; angles are degrees in the file, wrapped into [-180, 180).
    void Serialize(VFS::IOArchive& archive);
};

// Inside a "ForceFields" container: resizes list to the number of entries the container holds (its
// "size", at most the number of itemName children; new entries zero) and answers that number.
int ResizeForceFieldList(VFS::IOArchive& archive, std::vector<force_field_desc>& list, const char* itemName);

// Reads the next itemName element into entry; false when there is none (reading an entry never
// fails otherwise).
bool SerializeForceFieldElement(VFS::IOArchive& archive, force_field_desc& entry, const char* itemName);

} // namespace Tesk

// A particle-system definition file as read: one field per parameter of "Params" (named as the
// attribute), angles in radians, the file's own resource list, and the images it names once
// resolved. The constructor gives the defaults of a description that was never read; reading
// "Params" assigns every key, using the file's own default where the attribute is absent (so a
// file without "Rate" has 75, a description never read 100).
class ParticleSystemDesc {
public:
    ParticleSystemDesc() = default;

    // Reads, or with a saving archive writes, the "Params" keys of the current element. Writing
    // puts only keys that differ from their file default, angles in degrees. Both ways a
    // MiddlePoint whose sum with MiddlePointMutation is 0 or less becomes 0.5.
    void SerializeParams(VFS::IOArchive& archive);

    // Fetches the images the description names: the particle image of ImageId from the context's
    // map or else from the file's own resource list, and for "mask" emitters the mask image from
    // EmitterMask, tried as written, against the context's folder and against the definition
    // file's own folder (left empty when none loads).
    void ResolveImages(const VFS::ResLoadContext& context);

    Fw::ImagePtr image;
    Tesk::ImageBitsPtr mask;
    // The file's "Resources" (its folder is the definition file's, also without "Resources"); its
    // parent is the load context's map while images are resolved.
    VFS::ResSection resources { nullptr };

    float StartTimeShift = 0;
    bool ReverseDrawOrder = false;
    std::string EmitterType = "rectangle";
    float EmitterInnerSize = 0;
    float EmitterOuterSize = 0;
    float EmitterMinOverMax = 0;
    std::string ImageId;
    bool GetEmitterColor = false;
    float EmitTime = 1;
    std::string EmitterMask;
    float Rate = 100;
    float ParticleLifeTime = 1;
    float ParticleLifeTimeMutation = 0;
    float VelocityDependentRate = 0;
    float SquareDependentRate = 0;
    int MinParticles = -1;
    int MaxParticles = -1;
    float Size = 1;
    float SizeMutation = 0;
    float GrowScale = 1;
    float GrowScaleMutation = 0;
    Tesk::Color StartColor { 255, 255, 255, 255 };
    Tesk::Color EndColor { 0, 0, 0, 0 };
    Tesk::Color ColorMutation { 0, 0, 0, 0 };
    float MiddlePointMutation = 0;
    float MiddlePoint = 0;
    Tesk::Color MiddleColor { 255, 255, 255, 255 };
    float Speed = 1;
    float SpeedMutation = 0;
    float DivergenceAmplX = 0;
    float DivergenceAmplY = 0;
    float DivergenceAmplXMutation = 0;
    float DivergenceAmplYMutation = 0;
    float DivergencePeriodX = 0;
    float DivergencePeriodY = 0;
    float DivergencePeriodXMutation = 0;
    float DivergencePeriodYMutation = 0;
    float DivergencePhaseX = 0;
    float DivergencePhaseY = 0;
    float DivergencePhaseXMutation = 0;
    float DivergencePhaseYMutation = 0;
    float ChaosAmplX = 0;
    float ChaosAmplY = 0;
    float ChaosAmplXMutation = 0;
    float ChaosAmplYMutation = 0;
    float ChaosPeriod = 0;
    float ChaosPeriodMutation = 0;
    float Fps = 0;
    float FpsMutation = 0;
    float NormalAcc = 0;
    float NormalAccMutation = 0;
    float TangAcc = 0;
    float TangAccMutation = 0;
    bool SpeedOriented = false;
    bool DieOnOffscreen = true;
    Tesk::emitter_definition::particle_blend_mode BlendMode = Tesk::emitter_definition::blend_normal;
    Tesk::emitter_definition::motion_inheritance_mode MotionInheritance
        = Tesk::emitter_definition::motion_free;
    Tesk::particle_definition::particle_animation_mode AnimationMode
        = Tesk::particle_definition::anim_stretch;
    float Gravity = 0;
    float AirResistance = 0;
    // Angles in radians; the file gives degrees.
    float Direction = 0; // 0 is up; wrapped into [-180, 180) degrees
    float DirectionSpreadAngle = 0; // wrapped into [0, 360) degrees
    float PhaseSpreadAngle = 0; // wrapped into [0, 360) degrees
    float Phase = 0; // wrapped into [-180, 180) degrees, held negated
    float Rotation = 0; // per second; wrapped into [0, 360) degrees, held negated
    float RotationMutation = 0; // per second
    float GravityDirection = 0; // 0 is down; wrapped into [-180, 180) degrees

    std::vector<Tesk::force_field_desc> ForceFields;
};

// Reads a definition file: the root "ParticleSystem", an optional first child "Resources" (into
// the description's resource list), then "Params" with its keys and optional "ForceFields". False
// when the root or "Params" is missing (the description then keeps what it held) and when a
// resource record could not be read (the parameters are read all the same).
bool ReadParticleSystemFile(VFS::IOArchive& archive, ParticleSystemDesc& desc);
