/*
 * Parses a counted list in one pass: the count first, then numbers until the announced entries are
 * complete or no further number can be read.
 */
#include "game/Profile/CountedNumbers.h"

#include <locale>
#include <sstream>

CountedNumbers ReadCountedNumbers(
    const std::string& text, int perEntry, std::vector<std::int32_t>& numbers, long long* count)
{
    numbers.clear();
    std::istringstream input(text);
    input.imbue(std::locale::classic());
    long long entries = -1;
    if (!(input >> entries) || entries < 0) {
        return CountedNumbers::NoCount;
    }
    if (count != nullptr) {
        *count = entries;
    }
    // perEntry has to be above 0, since it becomes a divisor below.
    const auto wanted = static_cast<std::size_t>(perEntry);
    // Compared by whole entries, so that no product of a huge count can overflow.
    for (std::int32_t number = 0;
         static_cast<long long>(numbers.size() / wanted) < entries && input >> number;) {
        numbers.push_back(number);
    }
    // With perEntry 3, "2 5 1 1 7" leaves four numbers, and 4 / 3 = 1 whole entry is short of 2;
    // the stray fourth number stays in numbers.
    return static_cast<long long>(numbers.size() / wanted) == entries ? CountedNumbers::Whole
                                                                      : CountedNumbers::CountPastNumbers;
}
