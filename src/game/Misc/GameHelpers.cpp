/*
 * Turns text into numbers and lists, clamps values, looks up colours among the application's
 * properties and handles names of the form scope.name. The list parsers are lenient and store 0
 * for an item that does not start with a number; ListItemsAreNumbers is the strict check that
 * tells such an item from a real 0. The Try functions leave their output untouched on failure.
 */
#include "game/Misc/GameHelpers.h"

#include "velk/_tesk/archive/ValueText.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number at the start of text after leading blanks; 0 when none starts there. A '+' sign is
// taken as a C library parse would take it; "+-1" is no number.
template <class T> T ReadNumberStart(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    // from_chars takes a minus sign but no plus, so the plus is skipped by hand; without the test
    // after it, "+-1" would read as -1.
    if (at < text.size() && text[at] == '+') {
        ++at;
        if (at < text.size() && text[at] == '-') {
            return T {};
        }
    }
    T value {};
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    if constexpr (std::is_integral_v<T>) {
        // Parsing stops at the first character that does not fit, so "12abc" reads as 12.
        const auto result = std::from_chars(first, last, value, 10);
        if (result.ec == std::errc::result_out_of_range) {
            // A run of digits too long for the type: the nearest value it can hold.
            return (at < text.size() && text[at] == '-') ? std::numeric_limits<T>::min()
                                                         : std::numeric_limits<T>::max();
        }
        return result.ec == std::errc() ? value : T {};
    } else {
        // Unlike in the integer branch, a value out of range, such as "1e99" for a float, gives 0.
        const auto result = std::from_chars(first, last, value, std::chars_format::general);
        return result.ec == std::errc() ? value : T {};
    }
}

template <class T, class Read> int ParseList(std::string_view text, T* out, int maxCount, Read read)
{
    // Empty text has no items, but an empty item between commas counts: "1,,3" stores 1, 0, 3 and
    // returns 3. Entries of out past the returned count are not written.
    if (text.empty() || maxCount <= 0) {
        return 0;
    }
    int count = 0;
    std::size_t itemStart = 0;
    for (;;) {
        const std::size_t comma = text.find(',', itemStart);
        out[count++]
            = read(text.substr(itemStart, comma == std::string_view::npos ? text.npos : comma - itemStart));
        if (count >= maxCount || comma == std::string_view::npos) {
            return count;
        }
        itemStart = comma + 1;
    }
}

} // namespace

float ClampFloat(float lo, float value, float hi)
{
    // Picks the middle one of the three values, so the limits may come in either order: limits 10
    // and 0 with value 20 give 10.
    return std::max(std::min(lo, value), std::min(std::max(lo, value), hi));
}

int ClampInt(int lo, int value, int hi)
{
    return std::max(std::min(lo, value), std::min(std::max(lo, value), hi));
}

float MaxFloat(float a, float b)
{
    return b > a ? b : a;
}

int ParseIntList(std::string_view text, int* out, int maxCount)
{
    return ParseList(text, out, maxCount, [](std::string_view item) {
        // Read in 64 bits, then cut to the range of int: "3000000000" becomes 2147483647 and does
        // not wrap to a negative number.
        const std::int64_t wide = ReadNumberStart<std::int64_t>(item);
        return static_cast<int>(
            std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    });
}

int ParseFloatList(std::string_view text, float* out, int maxCount)
{
    return ParseList(text, out, maxCount, [](std::string_view item) { return ReadNumberStart<float>(item); });
}

// Checks at most maxCount items and ignores what follows them. Empty text counts as one empty item
// and fails.
bool ListItemsAreNumbers(std::string_view text, int maxCount)
{
    std::size_t itemStart = 0;
    for (int i = 0; i < maxCount; ++i) {
        const std::size_t comma = text.find(',', itemStart);
        std::string_view item
            = text.substr(itemStart, comma == std::string_view::npos ? text.npos : comma - itemStart);
        while (!item.empty() && IsBlank(item.front())) {
            item.remove_prefix(1);
        }
        while (!item.empty() && IsBlank(item.back())) {
            item.remove_suffix(1);
        }
        // The plus of "+-1" stays in place and from_chars then refuses it; a lone "+" becomes
        // empty and fails below.
        if (!item.empty() && item.front() == '+' && (item.size() < 2 || item[1] != '-')) {
            item.remove_prefix(1);
        }
        float value = 0;
        const auto result
            = std::from_chars(item.data(), item.data() + item.size(), value, std::chars_format::general);
        // The parse must reach the item's end, so "2x" fails here though ParseFloatList reads 2;
        // "inf" and "nan" parse but are not finite.
        if (item.empty() || result.ec != std::errc() || result.ptr != item.data() + item.size()
            || !std::isfinite(value)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        itemStart = comma + 1;
    }
    return true;
}

int StringToIntDefault(std::string_view text, int defaultValue)
{
    int value = 0;
    return StringToInt(text, value) ? value : defaultValue;
}

bool TryStringToFloat(std::string_view text, float& out)
{
    double value = 0;
    if (!StringToDouble(text, value)) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool TryParseInt(std::string_view text, int& out)
{
    int value = 0;
    if (!StringToInt(text, value)) {
        return false;
    }
    out = value;
    return true;
}

void GetPropColor(std::string_view name, Tesk::Color& out, const Tesk::Color& defaultColor)
{
    // Set first, so that missing properties, an unknown name or text that does not read as four
    // integers leave the default.
    out = defaultColor;
    const Velk::AppProps* props = GetAppProps();
    if (props == nullptr) {
        return;
    }
    if (const Tesk::Color* color = props->Find<Tesk::Color>(name)) {
        out = *color;
        return;
    }
    if (const std::string* text = props->Find<std::string>(name)) {
        std::int32_t channels[4] = {};
        if (VFS::ReadWholeValue(*text, channels)) {
            out = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
        }
    }
}

void QualifyName(std::string& name, std::string_view scope)
{
    // "Start" with the scope "Menu" becomes "Menu.Start"; a name that is empty or already has a
    // dot stays as it is.
    if (!name.empty() && name.find('.') == std::string::npos) {
        name.insert(0, ".");
        name.insert(0, scope);
    }
}

std::string_view StripScopePrefix(std::string_view name)
{
    // Cuts at the first dot, so "a.b.c" gives "b.c". The result points into the caller's text,
    // which must outlive it.
    const std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string_view GetScopePrefix(std::string_view name)
{
    // Without a dot the whole name comes back, as it does from StripScopePrefix.
    return name.substr(0, name.find('.'));
}
