/*
 * Checks the text of numeric keys before the archive converts it. Each public function calls Fits,
 * which splits the text with Items, reads every piece with Parse and reports the first fault it
 * meets. Only a key that passes goes on to the archive's own transfer; otherwise the function
 * stores the default itself. Saving and absent keys pass unchecked.
 */
#include "velk/_tesk/scene/NumberKeys.h"

#include "velk/_tesk/scene/SGxReport.h"
#include "velk/core/PathUtils.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace Tesk {

namespace {

// A run of separators counts as one, so "1, 2" and "1,,2" both hold two items.
constexpr std::string_view kSeparators = " \t\r\n,";

// The items are views into text, which has to outlive them.
std::vector<std::string_view> Items(std::string_view text)
{
    std::vector<std::string_view> items;
    for (std::size_t start = text.find_first_not_of(kSeparators); start != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(kSeparators, start);
        // For the last item end is npos; the oversized length is cut at the end of the text, and
        // the next search from npos ends the loop.
        items.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(kSeparators, end);
    }
    return items;
}

bool Parse(std::string_view item, double& value, bool whole)
{
    // from_chars does not accept a leading plus, so one is taken off here; a second one makes the
    // item invalid.
    if (!item.empty() && item.front() == '+')
        item.remove_prefix(1);
    if (item.empty() || item.front() == '+')
        return false;
    if (whole) {
        long long number = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        value = double(number);
        // The whole item must be used up: "12px" and, for a whole number, "3.0" are refused. A
        // number too large for the type comes back as an error.
        return error == std::errc() && end == item.data() + item.size();
    }
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // from_chars also reads "inf" and "nan". They are refused here because a NaN would pass both
    // comparisons of the range check in Fits.
    return error == std::errc() && end == item.data() + item.size() && std::isfinite(value);
}

std::string Shown(double value)
{
    char text[32];
    // Six significant digits hide the float's widening to double: 0.1f shows as 0.1. The longest
    // such text fits the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Whether the key, when the archive loads it and it is there, holds count numbers (or, with
// fewer, at least one and at most count) within low..high; a key that does not is reported, naming
// keptText as the value kept.
bool Fits(VFS::IOArchive& archive, const char* name, int count, double low, double high, bool whole,
    const std::string& keptText, bool fewer = false)
{
    std::string text;
    // The attribute is read only while loading, so saving never touches it here.
    if (!archive.IsLoading() || !archive.SerializeAttribString(name, text))
        return true;
    const std::vector<std::string_view> items = Items(text);
    const char* kind = whole ? "whole" : "decimal";
    std::string fault;
    // With fewer and a count of 2, "5" passes while an empty text and "1 2 3" do not. Without it
    // the number of items must match exactly.
    if (fewer ? items.empty() || int(items.size()) > count : int(items.size()) != count) {
        fault = "is not " + std::string(fewer ? "up to " : "") + std::to_string(count) + " " + kind
            + (count == 1 ? " number" : " numbers");
    } else {
        // Stops at the first fault, so a key yields one report. Both bounds are allowed values;
        // the colour "12 300 0 255" gives "item 2 300 is not within 0..255".
        for (int i = 0; i < int(items.size()) && fault.empty(); ++i) {
            const std::string which = items.size() == 1 ? "the value" : "item " + std::to_string(i + 1);
            double value = 0;
            if (!Parse(items[std::size_t(i)], value, whole))
                fault
                    = which + " \"" + std::string(items[std::size_t(i)]) + "\" is not a " + kind + " number";
            else if (value < low || value > high)
                fault = which + " " + Shown(value) + " is not within " + Shown(low) + ".." + Shown(high);
        }
    }
    if (fault.empty())
        return true;
    std::string where = ShownPath(archive.GetName());
    // The line is named only when the archive knows a positive one.
    if (archive.GetSectionLine() > 0)
        where += " (line " + std::to_string(archive.GetSectionLine()) + ")";
    LogContentError(where + ": " + archive.GetSectionName() + " " + name + " \"" + text + "\": " + fault
        + "; the default " + keptText + " is kept");
    return false;
}

} // namespace

void NumberKey(
    VFS::IOArchive& archive, const char* name, float& value, float fileDefault, float low, float high)
{
    // Fits only judges the text; the archive reads the key again for the actual value.
    if (Fits(archive, name, 1, low, high, false, Shown(fileDefault)))
        archive.SerializeKey(name, value, fileDefault);
    else
        value = fileDefault;
}

void NumberKey(VFS::IOArchive& archive, const char* name, int& value, int fileDefault, int low, int high)
{
    if (Fits(archive, name, 1, low, high, true, std::to_string(fileDefault)))
        archive.SerializeKey(name, value, fileDefault);
    else
        value = fileDefault;
}

void ColorKey(VFS::IOArchive& archive, const char* name, Color& value, const Color& fileDefault)
{
    // Built before the check, since the report names the default in the same four-channel form.
    const std::string kept = std::to_string(fileDefault.r) + " " + std::to_string(fileDefault.g) + " "
        + std::to_string(fileDefault.b) + " " + std::to_string(fileDefault.a);
    if (Fits(archive, name, 4, 0, 255, true, kept))
        archive.SerializeKey(name, value, fileDefault);
    else
        value = fileDefault;
}

void RangeKey(VFS::IOArchive& archive, const char* name, float (&range)[2], float defaultLow,
    float defaultHigh, float low, float high)
{
    if (Fits(archive, name, 2, low, high, false, Shown(defaultLow) + ", " + Shown(defaultHigh), true)) {
        archive.SerializeRange(name, range, defaultLow, defaultHigh);
    } else {
        // One bad number discards both: "1 x" does not keep the 1 as the low end.
        range[0] = defaultLow;
        range[1] = defaultHigh;
    }
}

} // namespace Tesk
