/*
 * Turns the text attributes of XML elements into typed anima settings. Small helpers read one
 * number each and leave the old value when the text does not parse, so the defaults of the structs
 * survive bad input. The lists pos, tiledist, speed and rect pass a range check before they are
 * parsed. Angles are given in degrees and turned into radians on the way in.
 */
#include "game/GameObjects/AnimaInfo.h"

#include "game/Misc/GameHelpers.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

bool Has(const Fw::XMLElement& element, const char* name)
{
    return element.mAttributes.count(name) != 0;
}

// The number in the attribute, or the value kept when the text is not a number.
void ReadFloat(const Fw::XMLElement& element, const char* name, float& out)
{
    TryStringToFloat(element.GetAttribute(name), out);
}

// Beyond this a position, distance, speed or rectangle of a board file is a damaged one.
constexpr DecimalRange kFar { -1.0e6f, 1.0e6f };

// Whether the attribute is there and its list holds up to count numbers within kFar; one that does
// not is reported.
bool ListFits(
    const Fw::XMLElement& element, const AttributePlace& place, const char* name, int count, bool whole)
{
    // Presence is tested first, so that a missing optional list is not reported as a damaged one.
    return Has(element, name)
        && CheckListNumbers(
            place, name, element.GetAttribute(name), count, kFar, whole, "the default is kept");
}

int ReadInt(const Fw::XMLElement& element, const char* name, int keep)
{
    return StringToIntDefault(element.GetAttribute(name), keep);
}

} // namespace

void AnimaInfo::ReadAttributes(
    const Fw::XMLElement& element, const std::string& levelFolder, const AttributePlace& place)
{
    needSaveParams = Has(element, "NeedSaveParams");
    invisible = Has(element, "invis");
    folder = levelFolder;
    path = levelFolder + element.GetAttribute("path");
    parent = element.GetAttribute("parent");
    localPos = Has(element, "local_pos");
    // Starts from the current values, so that a missing or rejected pos writes the same x, y and z
    // back.
    float pos[3] = { x, y, z };
    if (ListFits(element, place, "pos", 3, false))
        ParseFloatList(element.GetAttribute("pos"), pos, 3);
    x = pos[0];
    y = pos[1];
    z = pos[2];
    if (ListFits(element, place, "tiledist", 2, false))
        ParseFloatList(element.GetAttribute("tiledist"), tiledist, 2);
    // A missing, unreadable, zero or negative count ends at 1: rows = -3 gives max(-3, 1) = 1.
    rows = std::max(ReadInt(element, "rows", 0), 1);
    cols = std::max(ReadInt(element, "cols", 0), 1);
    ReadFloat(element, "fps", fps);
    ReadFloat(element, "scale", scale);
    if (ListFits(element, place, "speed", 2, false))
        ParseFloatList(element.GetAttribute("speed"), speed, 2);
    if (ListFits(element, place, "rect", 4, true))
        ParseIntList(element.GetAttribute("rect"), rect, 4);

    const std::string& blendName = element.GetAttribute("blend");
    // The blend name must be in lower case, unlike animation and rot_type, which are upper-cased
    // before the comparison; other text means normal blending.
    blend = blendName == "add" ? kBlendAdd : blendName == "mul" ? kBlendMul : kBlendNormal;
    // Needs the fps read above; without a positive rate animationMode keeps its value even if the
    // attribute is there.
    if (fps > 0.0f) {
        const std::string mode = ToUpper(element.GetAttribute("animation"));
        animationMode = mode == "PINGPONG" ? kModePingPong : mode == "LOOPED" ? kModeLooped : kModeOnce;
    }
    // Starts from 0 and not from the record's own angle, which is in radians already; 90 becomes
    // about 1.5708.
    float degrees = 0.0f;
    ReadFloat(element, "angle", degrees);
    angle = degrees * kRadiansPerDegree;

    const std::string rotation = ToUpper(element.GetAttribute("rot_type"));
    rotType = rotation == "CYCLE" ? kRotCycle
        : rotation == "BOUNCE"    ? kRotBounce
        : rotation == "SIN"       ? kRotSin
                                  : kRotNone;
    ReadFloat(element, "rot_period", rotPeriod);
    float sector = 0.0f;
    ReadFloat(element, "rot_sector", sector);
    rotSector = sector * kRadiansPerDegree;
    ReadFloat(element, "rot_phase", rotPhase);
    ParseFloatList(element.GetAttribute("pivot"), pivot, 2);

    const std::string& ownName = element.GetAttribute("name");
    // An empty or missing name leaves the one the record already has.
    if (!ownName.empty()) {
        name = ownName;
    }
}

// play_rate is read in the body because ReadFloat writes over an existing value, here the default
// 1.
GameAnimaInfo::GameAnimaInfo(const Fw::XMLElement& element)
    : id(element.GetAttribute("id"))
    , path(element.GetAttribute("path"))
    , obj(element.GetAttribute("obj"))
    , activate(Has(element, "activate"))
    , auto_play(element.GetAttribute("auto_play") == "true")
    , auto_drop(Has(element, "auto_drop"))
    , dont_save(Has(element, "dont_save"))
{
    ReadFloat(element, "play_rate", play_rate);
}
