/*
 * Reads and writes the parameters of a particle-system definition file and loads the images they
 * name. ReadParticleSystemFile walks the XML-like sections: it sets the resource folder, loads the
 * optional resource list, then fills the parameters and the force fields. SerializeParams serves
 * both directions, with the archive's loading state deciding which, and relies on its key order
 * because some defaults come from keys read just before. ResolveImages comes afterwards, since it
 * needs the image names and the folder set while reading. Angles are converted at this boundary:
 * degrees in the file, radians in memory.
 */
#include "velk/_tesk/particles/ParticleSystemDesc.h"

#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/scene/NumberKeys.h"
#include "velk/_tesk/particles/ValueRange.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/image/ImageLib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using Tesk::emitter_definition;
using Tesk::particle_definition;

namespace {

// Beyond what any number of a particle file can mean (pixels, seconds, degrees, rates): a value
// this far out is a damaged one.
constexpr float kFar = 1.0e6f;
// Upper bound for MinParticles and MaxParticles; their lower bound is -1, the value of a
// description that was never read.
constexpr int kMostParticles = 1000000;
// Angles are wrapped into their range however far away they are: any finite number is one.
constexpr float kAnyAngle = std::numeric_limits<float>::max();

// The range an angle of the file is wrapped into, in degrees.
enum class AngleWrap { None, Signed, Positive };

// x brought into [lo, hi) by adding or subtracting the range's length; the upper end wraps to the
// lower one. A far-away value is first brought near in one step (fmod is exact), so that no value
// keeps the walk going; a value that is not finite gives lo.
float WrapInto(float x, float lo, float hi)
{
    const float range = hi - lo;
    // NaN and the infinities leave here, as no adding or subtracting could bring them into the
    // range.
    if (!std::isfinite(x))
        return lo;
    // Far out, floats are too coarse for the loops below: near 1e10 neighbouring values lie 1024
    // apart, so subtracting 360 rounds back to the same number and the loop would never end. Up to
    // 1e6 the walk takes fewer than 3000 steps of 360.
    if (std::fabs(x) > 1.0e6f)
        x = std::fmod(x, range);
    // For [-180, 180), 540 goes to 180 and then to -180, because the upper end is not part of the
    // range.
    while (x >= hi)
        x -= range;
    // For [-180, 180), -190 becomes 170.
    while (x < lo)
        x += range;
    // Adding the range to a tiny negative number can round up to hi itself: -1e-9 + 360 is 360 as
    // a float. That is outside the half-open range, so it becomes lo.
    return x < hi ? x : lo;
}

// 270 degrees becomes -90 with Signed and stays 270 with Positive. None returns the number
// untouched, however large.
float WrapDegrees(float degrees, AngleWrap wrap)
{
    switch (wrap) {
    case AngleWrap::Signed:
        return WrapInto(degrees, -180.0f, 180.0f);
    case AngleWrap::Positive:
        return WrapInto(degrees, 0.0f, 360.0f);
    case AngleWrap::None:
        break;
    }
    return degrees;
}

// An angle key: degrees in the file, radians in memory, optionally held negated.
void AngleKey(VFS::IOArchive& archive, const char* name, float& radians, AngleWrap wrap, bool negated = false)
{
    if (archive.IsLoading()) {
        float degrees = 0;
        Tesk::NumberKey(archive, name, degrees, 0.0f, -kAnyAngle, kAnyAngle);
        // The wrap works on the file's degrees, before any negation. A negated Signed angle is
        // therefore held in (-180, 180] degrees: -180 in the file is held as +π, and 90 as -π/2.
        radians = WrapDegrees(degrees, wrap) * Tesk::kDegreesToRadians;
        if (negated)
            radians = -radians;
        return;
    }
    // Saving undoes the negation and the conversion in a local, so the held value does not change.
    // What is written is the wrapped angle: a Signed 270 that was read comes back out as -90.
    float degrees = (negated ? -radians : radians) / Tesk::kDegreesToRadians;
    Tesk::NumberKey(archive, name, degrees, 0.0f, -kAnyAngle, kAnyAngle);
}

// An enumeration key, read and written by name.
template <class E>
void EnumKey(VFS::IOArchive& archive, const char* name, E& value, E fileDefault,
    E (*parse)(const std::string&), const char* (*nameOf)(E))
{
    if (archive.IsLoading()) {
        // Assigned before looking for the attribute, so an absent key overwrites whatever value
        // held before.
        value = fileDefault;
        if (archive.Attrib(name)) {
            std::string text;
            VFS::SerializeValue(archive.GetValueStream(), text);
            // Text that is present but unknown gets the parser's own fallback, not fileDefault.
            value = parse(text);
        }
        return;
    }
    // The comparison comes first so that Attrib is not called at all for a value equal to the
    // default.
    if (value != fileDefault && archive.Attrib(name)) {
        std::string text = nameOf(value);
        VFS::SerializeValue(archive.GetValueStream(), text);
    }
}

// Only the first three characters count, in any letter case: "ADD" and "additive" both give
// blend_add, while "ad", an empty text and anything else give blend_normal.
emitter_definition::particle_blend_mode ParseBlendMode(const std::string& text)
{
    return text.size() >= 3 && EqualNoCase(std::string_view(text).substr(0, 3), "add")
        ? emitter_definition::blend_add
        : emitter_definition::blend_normal;
}

const char* BlendModeName(emitter_definition::particle_blend_mode mode)
{
    return mode == emitter_definition::blend_add ? "add" : "normal";
}

// "true" is accepted as another spelling of "linked"; any other text, "false" included, means
// free. Saving writes "linked", so a file that said "true" changes its spelling but not its
// meaning.
emitter_definition::motion_inheritance_mode ParseMotionInheritance(const std::string& text)
{
    return EqualNoCase(text, "true") || EqualNoCase(text, "linked") ? emitter_definition::motion_linked
                                                                    : emitter_definition::motion_free;
}

const char* MotionInheritanceName(emitter_definition::motion_inheritance_mode mode)
{
    return mode == emitter_definition::motion_linked ? "linked" : "free";
}

// Serves both parsing and naming, so a mode added here can be read and written alike. A mode left
// out would be saved as "stretch".
constexpr struct {
    const char* name;
    particle_definition::particle_animation_mode mode;
} kAnimationModes[] = {
    { "stretch", particle_definition::anim_stretch },
    { "none", particle_definition::anim_none },
    { "once", particle_definition::anim_once },
    { "loop", particle_definition::anim_loop },
    { "pingpong", particle_definition::anim_pingpong },
};

particle_definition::particle_animation_mode ParseAnimationMode(const std::string& text)
{
    for (const auto& entry : kAnimationModes) {
        if (EqualNoCase(text, entry.name))
            return entry.mode;
    }
    // Unknown text gives the same mode as an absent attribute, since SerializeParams also passes
    // anim_stretch as the default.
    return particle_definition::anim_stretch;
}

const char* AnimationModeName(particle_definition::particle_animation_mode mode)
{
    for (const auto& entry : kAnimationModes) {
        if (entry.mode == mode)
            return entry.name;
    }
    // Reached only by a value outside the table, which covers all the enumerators.
    return "stretch";
}

void ReadForceFields(VFS::IOArchive& archive, std::vector<Tesk::force_field_desc>& fields)
{
    VFS::SectionScope section(archive, "ForceFields");
    // Without the section the list is left as it was, not emptied.
    if (!section)
        return;
    // The list gets its full length first and is then filled in place, element by element.
    Tesk::ResizeForceFieldList(archive, fields, "Field");
    for (Tesk::force_field_desc& field : fields) {
        // Stops at the first element that is not found; the entries after it keep what the resize
        // left in them.
        if (!Tesk::SerializeForceFieldElement(archive, field, "Field"))
            break;
    }
}

} // namespace

namespace Tesk {

int ResizeForceFieldList(VFS::IOArchive& archive, std::vector<force_field_desc>& list, const char* itemName)
{
    const int count = VFS::CountListItems(archive, itemName);
    // Entries that were already in the list survive a resize with their old values, which is why
    // force_field_desc::Serialize has to reset absent attributes itself.
    list.resize(static_cast<std::size_t>(count));
    return count;
}

bool SerializeForceFieldElement(VFS::IOArchive& archive, force_field_desc& entry, const char* itemName)
{
    VFS::SectionScope element(archive, itemName);
    if (element)
        entry.Serialize(archive);
    // Answers whether the element exists, not what it contained, so a field without attributes
    // still counts and the caller's loop goes on.
    return element.Found();
}

void force_field_desc::Serialize(VFS::IOArchive& archive)
{
    // The rectangle passes through a plain array of four integers, in the order x, y, width,
    // height. When saving, these initial values are what gets written.
    std::int32_t region[4] = { Region.mX, Region.mY, Region.mWidth, Region.mHeight };
    if (archive.IsLoading()) {
        // Drops the old rectangle, so an absent attribute gives an empty region.
        std::fill(std::begin(region), std::end(region), 0);
        if (archive.Attrib("Region"))
            VFS::SerializeValue(archive.GetValueStream(), region);
        Region = { region[0], region[1], region[2], region[3] };
    } else if (Region != Fw::TRect<int>() && archive.Attrib("Region")) {
        VFS::SerializeValue(archive.GetValueStream(), region);
    }
    Tesk::NumberKey(archive, "Force", Force, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ForceMutation", ForceMutation, 0.0f, -kFar, kFar);
    AngleKey(archive, "ForceDirection", ForceDirection, AngleWrap::Signed);
    AngleKey(archive, "ForceDirectionMutation", ForceDirectionMutation, AngleWrap::Signed);
}

} // namespace Tesk

void ParticleSystemDesc::SerializeParams(VFS::IOArchive& archive)
{
    Tesk::NumberKey(archive, "StartTimeShift", StartTimeShift, 0.0f, -kFar, kFar);
    archive.SerializeKey("ReverseDrawOrder", ReverseDrawOrder, false);
    archive.SerializeAttribString("EmitterType", EmitterType);
    Tesk::NumberKey(archive, "EmitterInnerSize", EmitterInnerSize, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "EmitterOuterSize", EmitterOuterSize, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "EmitterMinOverMax", EmitterMinOverMax, 0.0f, -kFar, kFar);
    archive.SerializeKey("ImageId", ImageId, std::string());
    archive.SerializeKey("GetEmitterColor", GetEmitterColor, false);
    // Negative values must get through here, because an emit time below 0 means endless.
    Tesk::NumberKey(archive, "EmitTime", EmitTime, 1.0f, -kFar, kFar);
    archive.SerializeKey("EmitterMask", EmitterMask, std::string());
    // The file default differs from the member's initial 100, so reading a file without this key
    // changes the rate to 75.
    Tesk::NumberKey(archive, "Rate", Rate, 75.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ParticleLifeTime", ParticleLifeTime, 1.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ParticleLifeTimeMutation", ParticleLifeTimeMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "VelocityDependentRate", VelocityDependentRate, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "SquareDependentRate", SquareDependentRate, 0.0f, -kFar, kFar);
    // The default of 0 and the member's initial -1 mean the same: these limits act only above 0.
    Tesk::NumberKey(archive, "MinParticles", MinParticles, 0, -1, kMostParticles);
    Tesk::NumberKey(archive, "MaxParticles", MaxParticles, 0, -1, kMostParticles);
    Tesk::NumberKey(archive, "Size", Size, 1.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "SizeMutation", SizeMutation, 0.0f, -kFar, kFar);
    // A negative scale is kept here and becomes 0 only when the definition is built.
    Tesk::NumberKey(archive, "GrowScale", GrowScale, 1.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "GrowScaleMutation", GrowScaleMutation, 0.0f, -kFar, kFar);
    Tesk::ColorKey(archive, "StartColor", StartColor, Tesk::Color(255, 255, 255, 255));
    // The default is the StartColor handled just above, so it has to come first. A file that gives
    // only StartColor keeps that colour to the end of a particle's life.
    Tesk::ColorKey(archive, "EndColor", EndColor, StartColor);
    Tesk::ColorKey(archive, "ColorMutation", ColorMutation, Tesk::Color(0, 0, 0, 0));
    Tesk::NumberKey(archive, "MiddlePointMutation", MiddlePointMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "MiddlePoint", MiddlePoint, 0.5f, -kFar, kFar);
    // StartColor, EndColor and MiddlePoint must all be in place by now, as the default is the
    // blend of the two colours at MiddlePoint. It uses MiddlePoint as read, before the check below
    // can replace it.
    Tesk::ColorKey(archive, "MiddleColor", MiddleColor, LerpColor(StartColor, EndColor, MiddlePoint));
    // Catches a middle point that is not above 0 even with its mutation added: 0.2 with -0.3
    // becomes 0.5, while 0 with 0.1 stays 0. When saving, the key has already been written, so the
    // correction changes only the description in memory; reading that file applies it again.
    if (MiddlePoint + MiddlePointMutation <= 0)
        MiddlePoint = 0.5f;
    Tesk::NumberKey(archive, "Speed", Speed, 1.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "SpeedMutation", SpeedMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergenceAmplX", DivergenceAmplX, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergenceAmplY", DivergenceAmplY, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergenceAmplXMutation", DivergenceAmplXMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergenceAmplYMutation", DivergenceAmplYMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePeriodX", DivergencePeriodX, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePeriodY", DivergencePeriodY, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePeriodXMutation", DivergencePeriodXMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePeriodYMutation", DivergencePeriodYMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePhaseX", DivergencePhaseX, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePhaseY", DivergencePhaseY, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePhaseXMutation", DivergencePhaseXMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "DivergencePhaseYMutation", DivergencePhaseYMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosAmplX", ChaosAmplX, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosAmplY", ChaosAmplY, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosAmplXMutation", ChaosAmplXMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosAmplYMutation", ChaosAmplYMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosPeriod", ChaosPeriod, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "ChaosPeriodMutation", ChaosPeriodMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "Fps", Fps, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "FpsMutation", FpsMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "NormalAcc", NormalAcc, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "NormalAccMutation", NormalAccMutation, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "TangAcc", TangAcc, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "TangAccMutation", TangAccMutation, 0.0f, -kFar, kFar);
    archive.SerializeKey("SpeedOriented", SpeedOriented, false);
    archive.SerializeKey("DieOnOffscreen", DieOnOffscreen, true);
    // For these three keys the parser and the namer must agree, so that each name written reads
    // back as the same mode.
    EnumKey(archive, "BlendMode", BlendMode, emitter_definition::blend_normal, ParseBlendMode, BlendModeName);
    EnumKey(archive, "MotionInheritance", MotionInheritance, emitter_definition::motion_free,
        ParseMotionInheritance, MotionInheritanceName);
    EnumKey(archive, "AnimationMode", AnimationMode, particle_definition::anim_stretch, ParseAnimationMode,
        AnimationModeName);
    Tesk::NumberKey(archive, "Gravity", Gravity, 0.0f, -kFar, kFar);
    Tesk::NumberKey(archive, "AirResistance", AirResistance, 0.0f, -kFar, kFar);
    AngleKey(archive, "Direction", Direction, AngleWrap::Signed);
    // Spreads are sizes, not headings, so they wrap into [0, 360): 270 stays 270, where Signed
    // would turn it into -90.
    AngleKey(archive, "DirectionSpreadAngle", DirectionSpreadAngle, AngleWrap::Positive);
    AngleKey(archive, "PhaseSpreadAngle", PhaseSpreadAngle, AngleWrap::Positive);
    AngleKey(archive, "Phase", Phase, AngleWrap::Signed, true);
    // The wrap applies to a speed here: 400 degrees per second in the file is held as -40. The
    // mutation below is not wrapped, so 400 stays 400 there.
    AngleKey(archive, "Rotation", Rotation, AngleWrap::Positive, true);
    AngleKey(archive, "RotationMutation", RotationMutation, AngleWrap::None);
    AngleKey(archive, "GravityDirection", GravityDirection, AngleWrap::Signed);
}

void ParticleSystemDesc::ResolveImages(const VFS::ResLoadContext& context)
{
    // An empty ImageId leaves image as it was.
    if (!ImageId.empty()) {
        // The parent is set for this one lookup and then cleared, so the description keeps no
        // pointer to the context's map after the call.
        resources.parent = context.map;
        image = resources.GetImage(ImageId.c_str());
        resources.parent = nullptr;
    }
    // The type is compared exactly, including letter case. For other emitter types mask is not
    // touched.
    if (EmitterType == "mask" && !EmitterMask.empty()) {
        Tesk::ImageBitsPtr bits = new ImageLib::ImageBits;
        const auto load = [&bits](const std::string& path) {
            return ImageLib::LoadImageWithAlpha(*bits, path, true, "");
        };
        // The tries stop at the first path that loads. The last one uses the folder that
        // ReadParticleSystemFile stored, so reading has to come before resolving.
        if (!load(EmitterMask) && !load(VFS::Normalize(EmitterMask, context.baseDir))
            && !load(VFS::Normalize(EmitterMask, resources.baseDir)))
            bits = nullptr;
        // After three failed tries this assigns null, which also drops a mask from an earlier
        // call.
        mask = bits;
    }
}

bool ReadParticleSystemFile(VFS::IOArchive& archive, ParticleSystemDesc& desc)
{
    VFS::SectionScope root(archive, "ParticleSystem");
    if (!root)
        return false;
    // Set before anything else is read, so the folder is known even when the file has no
    // "Resources"; ResolveImages falls back on it for the mask.
    desc.resources.baseDir = archive.GetBaseDir();
    VFS::SectionScope child(archive);
    if (!child.EnterNextChild())
        return false;
    bool whole = true;
    // "Resources" is recognised only as the first child. If it is there, the scope moves on to the
    // next child, which then has to be "Params".
    if (archive.IsSection("Resources")) {
        // A failure is remembered instead of returned, so the parameters and force fields are
        // still read.
        whole = desc.resources.Load(archive, nullptr);
        if (!child.NextChild())
            return false;
    }
    if (!archive.IsSection("Params"))
        return false;
    desc.SerializeParams(archive);
    // Runs while "Params" is still the current element, because "ForceFields" is looked up inside
    // it.
    ReadForceFields(archive, desc.ForceFields);
    // False here means that a resource record failed although the description is filled in; the
    // return value alone does not tell this from a missing root or "Params".
    return whole;
}
