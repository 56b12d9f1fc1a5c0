/*
 * Turns a family, weight and slant into a font file through fontconfig, and accepts the answer
 * only when it is the very face asked for. FindFaceFile builds a pattern, lets fontconfig choose
 * the nearest font, then compares that font's properties with the request; FaceName words the
 * request for the error text.
 */
#include "FaceMatch.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace FaceMatch {

std::string FaceName(const std::string& family, bool bold, Slant slant)
{
    std::string name = family;
    if (bold)
        name += " bold";
    if (slant == Slant::Italic)
        name += " italic";
    else if (slant == Slant::Oblique)
        name += " oblique";
    return name;
}

std::string FindFaceFile(const std::string& family, bool bold, Slant slant, std::string& error)
{
    const int wantedSlant = slant == Slant::Italic ? FC_SLANT_ITALIC
        : slant == Slant::Oblique                  ? FC_SLANT_OBLIQUE
                                                   : FC_SLANT_ROMAN;
    // The weight is compared for equality later, so a semibold face does not pass for bold.
    const int wantedWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, wantedWeight);
    FcPatternAddInteger(pattern, FC_SLANT, wantedSlant);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a match: first the configured rules, then
    // defaults for whatever the pattern still leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is a pattern of its own, so the request can go now.
    FcPatternDestroy(pattern);

    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    // No wanted weight or slant is -1, so a property that cannot be read fails the comparison.
    int matchedWeight = -1;
    int matchedSlant = -1;
    if (match != nullptr) {
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
        FcPatternGetString(match, FC_FILE, 0, &matchedFile);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    }
    // A face the system lacks may come back as another family, or as the family's upright or
    // regular face (slanted or emboldened by fontconfig's synthetic rules): neither is the face.
    const bool same = matchedFamily != nullptr && matchedFile != nullptr
        && strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0
        && matchedWeight == wantedWeight && matchedSlant == wantedSlant;
    std::string file;
    if (same) {
        file = reinterpret_cast<const char*>(matchedFile);
    } else {
        // Written only on failure; on success the caller's string keeps what it held.
        error = "the font face '" + FaceName(family, bold, slant) + "' is not installed (fontconfig offers "
            + (matchedFile != nullptr ? std::string(reinterpret_cast<const char*>(matchedFile)) : "nothing")
            + " in its place); scripts/install-deps.sh installs the faces the demo uses";
    }
    // The matched strings belong to this pattern, so it is freed only after the path or the
    // message has been copied out.
    if (match != nullptr)
        FcPatternDestroy(match);
    return file;
}

} // namespace FaceMatch
