/*
 * Turns the text of an attribute into range-checked numbers, or into one reported sentence that
 * says what is wrong with it. ReadNumbers and ReadDecimals let Fault split and parse the text into
 * a temporary vector and copy it to the caller's array only when the returned fault is empty.
 * CheckListNumbers splits the text itself, because it accepts shorter lists, and stores nothing. A
 * fault found on either path goes to ReportFault, which joins the place, the raw text and what is
 * used instead. The archive overload only fetches the text and its place, then takes the same
 * path.
 */
#include "game/Misc/NumberAttributes.h"

#include "game/App/GameErrors.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/core/PathUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    // Text of blanks alone gives npos, on which substr would throw; the empty view returned here
    // is refused later as a number.
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// The items of a list: split at commas when it has any (each item trimmed, an empty one kept, so
// that it is found wrong), else at runs of blanks.
std::vector<std::string_view> Items(std::string_view text)
{
    std::vector<std::string_view> items;
    // One comma anywhere makes commas the only separators: "1 2,3" gives "1 2" and "3", and the
    // first is then refused.
    if (text.find(',') != std::string_view::npos) {
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            items.push_back(Trimmed(text.substr(start, comma - start)));
            if (comma == std::string_view::npos)
                break;
            // A comma at the end leaves start at the text's size, which substr still allows, so
            // "1,2," yields a third, empty item.
            start = comma + 1;
        }
        return items;
    }
    for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(kBlanks, start);
        items.push_back(text.substr(start, end - start));
        // When the last item runs to the end of the text, end is npos; the search from there finds
        // nothing and the loop stops.
        start = text.find_first_not_of(kBlanks, end);
    }
    return items;
}

// A whole number that fits an int: an optional sign and decimal digits, nothing else.
bool WholeNumber(std::string_view item, int& value)
{
    // from_chars takes a '-' but no '+', so the plus is removed by hand; the digit test after it
    // refuses "+-5" and a lone "+".
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        if (item.empty() || item.front() < '0' || item.front() > '9')
            return false;
    }
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The error covers overflow and missing digits, the end test covers leftovers. "12px" sets
    // value to 12 and still returns false, so callers must go by the result.
    return error == std::errc() && end == item.data() + item.size();
}

// A decimal number: an optional sign, digits with at most one '.', no exponent, finite.
bool DecimalNumber(std::string_view item, float& value)
{
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        // Only '-' is refused after the plus, since "+.5" is a valid decimal.
        if (item.empty() || item.front() == '-')
            return false;
    }
    const auto [end, error]
        = std::from_chars(item.data(), item.data() + item.size(), value, std::chars_format::fixed);
    // The fixed format stops at an 'e', so "1e5" fails the end test; from_chars also accepts "inf"
    // and "nan", which isfinite turns away.
    return error == std::errc() && end == item.data() + item.size() && std::isfinite(value);
}

// The two overloads let the Fault template pick the parser by its value type.
bool Parse(std::string_view item, int& value)
{
    return WholeNumber(item, value);
}

bool Parse(std::string_view item, float& value)
{
    return DecimalNumber(item, value);
}

std::string Shown(int value)
{
    return std::to_string(value);
}

// Without trailing zeros: 0.45, 512, 1e+09.
std::string Shown(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// What is wrong with text as the items of ranges, read into values; empty when nothing is.
template <class T, class Range>
std::string Fault(
    const std::string& text, std::initializer_list<Range> ranges, std::vector<T>& values, const char* kind)
{
    const int count = int(ranges.size());
    const std::vector<std::string_view> items = Items(text);
    values.resize(ranges.size());
    // The count is checked before any item is parsed: "512,384,824" against four ranges gives "is
    // not 4 whole numbers", and so does an empty text, which has no items.
    if (int(items.size()) != count)
        return "is not " + std::to_string(count) + " " + kind + (count == 1 ? " number" : " numbers");
    // The first bad item ends the loop, leaving values partly filled; callers use them only when
    // the fault is empty.
    for (int i = 0; i < count; ++i) {
        const Range& range = ranges.begin()[i];
        const std::string which = count == 1 ? "the value" : "item " + std::to_string(i + 1);
        T& value = values[std::size_t(i)];
        if (!Parse(items[std::size_t(i)], value))
            return which + " \"" + std::string(items[std::size_t(i)]) + "\" is not a " + kind + " number";
        if (value < range.low || value > range.high)
            return which + " " + Shown(value) + " is not within " + Shown(range.low) + ".."
                + Shown(range.high);
    }
    return {};
}

// Reports fault of the attribute at place, naming the value out keeps.
template <class T>
void ReportFault(const AttributePlace& place, const char* attribute, const std::string& text,
    const std::string& fault, const T* out, int count, const std::string& fallback)
{
    std::string where = ShownPath(place.file);
    if (place.line > 0)
        where += " (line " + std::to_string(place.line) + ")";
    // With an empty fallback the count values of out are read for the message, so the caller's
    // array must hold its defaults before the reader is called.
    GameErrors::ReportError(where + ": " + place.element + " " + attribute + " \"" + text + "\": " + fault
            + "; " + (fallback.empty() ? "the default " + NumbersText(out, count) + " is kept" : fallback),
        false);
}

template <class T> std::string ListText(const T* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + Shown(values[i]);
    return text;
}

} // namespace

std::string NumbersText(const int* values, int count)
{
    return ListText(values, count);
}

std::string NumbersText(const float* values, int count)
{
    return ListText(values, count);
}

bool ReadDecimals(const AttributePlace& place, const char* attribute, const std::string& text,
    std::initializer_list<DecimalRange> ranges, float* out, const std::string& fallback)
{
    std::vector<float> values;
    const std::string fault = Fault(text, ranges, values, "decimal");
    if (fault.empty()) {
        // Copying only after every item has passed keeps out from ending up half new and half
        // default; it needs room for ranges.size() values.
        std::copy(values.begin(), values.end(), out);
        return true;
    }
    ReportFault(place, attribute, text, fault, out, int(ranges.size()), fallback);
    return false;
}

bool ReadNumbers(const AttributePlace& place, const char* attribute, const std::string& text,
    std::initializer_list<NumberRange> ranges, int* out, const std::string& fallback)
{
    std::vector<int> values;
    const std::string fault = Fault(text, ranges, values, "whole");
    if (fault.empty()) {
        std::copy(values.begin(), values.end(), out);
        return true;
    }
    ReportFault(place, attribute, text, fault, out, int(ranges.size()), fallback);
    return false;
}

bool CheckListNumbers(const AttributePlace& place, const char* attribute, const std::string& text,
    int maxCount, DecimalRange range, bool whole, const std::string& fallback)
{
    std::vector<std::string_view> items;
    // Splits at commas only and stops at maxCount, so with 2 the text "1,2,x" passes. An empty
    // text still gives one empty item, which is refused, while a maxCount of 0 or less checks
    // nothing and returns true.
    for (std::size_t start = 0; int(items.size()) < maxCount;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(Trimmed(std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    const char* kind = whole ? "whole" : "decimal";
    std::string fault;
    for (std::size_t i = 0; i < items.size() && fault.empty(); ++i) {
        const std::string which = maxCount == 1 ? "the value" : "item " + std::to_string(i + 1);
        int number = 0;
        float value = 0;
        const bool read = whole ? WholeNumber(items[i], number) : DecimalNumber(items[i], value);
        // Whole numbers are compared as floats so that one range type serves both kinds; beyond
        // 16777216 the conversion may round.
        if (whole)
            value = float(number);
        if (!read)
            fault = which + " \"" + std::string(items[i]) + "\" is not a " + kind + " number";
        else if (value < range.low || value > range.high)
            fault = which + " " + Shown(value) + " is not within " + Shown(range.low) + ".."
                + Shown(range.high);
    }
    if (fault.empty())
        return true;
    // No values are known here: the null pointer with count 0 is never read and would show as an
    // empty default, so fallback has to say what happens.
    ReportFault(place, attribute, text, fault, static_cast<const int*>(nullptr), 0, fallback);
    return false;
}

bool ReadNumbers(VFS::IOArchive& file, const char* attribute, std::initializer_list<NumberRange> ranges,
    int* out, const std::string& fallback)
{
    // The place is taken from the archive's current section, so the caller must have entered the
    // element first.
    const AttributePlace place { file.GetName(), file.GetSectionLine(), file.GetSectionName() };
    std::string text;
    return file.SerializeAttribString(attribute, text)
        && ReadNumbers(place, attribute, text, ranges, out, fallback);
}
