#pragma once

#include "velk/core/Color.h"

#include <string>
#include <string_view>

// Small helpers that the game's readers and screens share: clamps, number lists read from
// attribute texts, strict number parses, property colours and the qualification of names local to
// a level. Pure functions except GetPropColor, which reads the published application properties.

// The middle one of the three values: value clamped to lo..hi whatever the order of the bounds.
float ClampFloat(float lo, float value, float hi);
int ClampInt(int lo, int value, int hi);
// The larger of the two; a when they are equal.
float MaxFloat(float a, float b);

// Reads up to maxCount comma-separated decimal integers into out and returns how many were
// written. Item j is read from the start of the text or from just after its j-th comma: leading
// blanks are skipped, reading stops at the first character that cannot continue the number, and an
// item without a number is 0. Reading stops after maxCount items or when no further comma follows.
// An empty text or a maxCount of 0 or less writes nothing. Values beyond the int range are clamped.
int ParseIntList(std::string_view text, int* out, int maxCount);
// The same for decimal numbers that may hold a fraction and an exponent.
int ParseFloatList(std::string_view text, float* out, int maxCount);

// True when each of the first maxCount comma-separated items of text, the items the two list
// readers above take, is a whole decimal number (blanks around it allowed): false for "a", an
// empty item, "1x" or "inf", which the readers would count as numbers. Lists of a fixed length check
// their text with it.
bool ListItemsAreNumbers(std::string_view text, int maxCount);

// The strict integer parse (optional '-', decimal or "0x" hexadecimal) of text, or defaultValue
// when the text is not such a number.
int StringToIntDefault(std::string_view text, int defaultValue);
// The strict decimal parse (optional '-', one '.', no exponent): true with out set on success,
// false with out unchanged otherwise.
bool TryStringToFloat(std::string_view text, float& out);
// The names the dialog and menu readers use: the strict parses above, each writing out only on
// success (TryParseInt: optional '-', decimal or "0x"/"0X" hexadecimal).
bool TryParseInt(std::string_view text, int& out);
inline bool TryParseFloat(std::string_view text, float& out)
{
    return TryStringToFloat(text, out);
}

// The colour stored under name in the application properties (name case ignored): a colour value,
// or a text of four integers "r g b a". Anything else, an absent name or no published properties
// give defaultColor.
void GetPropColor(std::string_view name, Tesk::Color& out, const Tesk::Color& defaultColor);

// Names inside a level's files are local to the level: a name that is not empty and holds no '.'
// becomes scope + "." + name; any other name stays as it is.
void QualifyName(std::string& name, std::string_view scope);
// The name without its scope: everything up to and including the first '.' removed.
std::string_view StripScopePrefix(std::string_view name);
// The scope alone: the name cut before its first '.'; the whole name when it has none.
std::string_view GetScopePrefix(std::string_view name);
