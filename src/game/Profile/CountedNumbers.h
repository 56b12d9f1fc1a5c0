#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A list of numbers saved in one value: the number of entries, then the numbers of each entry, all
// separated by blanks ("2 0 5 1 1 7 3" holds two entries of three numbers).
enum class CountedNumbers {
    Whole, // the count and every number of its entries
    NoCount, // the text does not begin with a count of 0 or more
    CountPastNumbers, // the count announces more entries than the text holds numbers for
};

// Reads text into numbers: the numbers of at most count entries, as far as the text holds them
// (numbers past the count are not read). count (when given) receives the count read.
CountedNumbers ReadCountedNumbers(
    const std::string& text, int perEntry, std::vector<std::int32_t>& numbers, long long* count = nullptr);
