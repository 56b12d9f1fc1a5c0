#include "game/Misc/NumberAttributes.h"

#include "game/App/GameErrors.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/core/PathUtils.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// The items of a list: split at commas when it has any (each item trimmed, an empty one kept, so
// that it is found wrong), else at runs of blanks.
std::vector<std::string_view> Items(std::string_view text)
{
    std::vector<std::string_view> items;
    if (text.find(',') != std::string_view::npos) {
        for (std::size_t start = 0;;) {
            const std::size_t comma = text.find(',', start);
            items.push_back(Trimmed(text.substr(start, comma - start)));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        return items;
    }
    for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(kBlanks, start);
        items.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(kBlanks, end);
    }
    return items;
}

// A whole number that fits an int: an optional sign and decimal digits, nothing else.
bool WholeNumber(std::string_view item, int& value)
{
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        if (item.empty() || item.front() < '0' || item.front() > '9')
            return false;
    }
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    return error == std::errc() && end == item.data() + item.size();
}

} // namespace

std::string NumbersText(const int* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    return text;
}

bool ReadNumbers(const AttributePlace& place, const char* attribute, const std::string& text,
    std::initializer_list<NumberRange> ranges, int* out, const std::string& fallback)
{
    const int count = int(ranges.size());
    const std::vector<std::string_view> items = Items(text);
    std::vector<int> values(ranges.size());
    std::string fault;
    if (int(items.size()) != count) {
        fault = "is not " + std::to_string(count) + (count == 1 ? " whole number" : " whole numbers");
    } else {
        for (int i = 0; i < count && fault.empty(); ++i) {
            const NumberRange& range = ranges.begin()[i];
            const std::string which = count == 1 ? "the value" : "item " + std::to_string(i + 1);
            if (!WholeNumber(items[std::size_t(i)], values[std::size_t(i)]))
                fault = which + " \"" + std::string(items[std::size_t(i)]) + "\" is not a whole number";
            else if (values[std::size_t(i)] < range.low || values[std::size_t(i)] > range.high)
                fault = which + " " + std::to_string(values[std::size_t(i)]) + " is not within "
                    + std::to_string(range.low) + ".." + std::to_string(range.high);
        }
    }
    if (fault.empty()) {
        std::copy(values.begin(), values.end(), out);
        return true;
    }
    std::string where = ShownPath(place.file);
    if (place.line > 0)
        where += " (line " + std::to_string(place.line) + ")";
    GameErrors::ReportError(where + ": " + place.element + " " + attribute + " \"" + text + "\": " + fault
            + "; " + (fallback.empty() ? "the default " + NumbersText(out, count) + " is kept" : fallback),
        false);
    return false;
}

bool ReadNumbers(VFS::IOArchive& file, const char* attribute, std::initializer_list<NumberRange> ranges,
    int* out, const std::string& fallback)
{
    const AttributePlace place { file.GetName(), file.GetSectionLine(), file.GetSectionName() };
    std::string text;
    return file.SerializeAttribString(attribute, text)
        && ReadNumbers(place, attribute, text, ranges, out, fallback);
}
