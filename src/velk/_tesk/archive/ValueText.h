#pragma once

#include "velk/_tesk/archive/LoaderTxt.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace VFS {

// Reads the start of text as one value of T (a number, a bool, an array of numbers) with the text
// archives' value reader, so that it means what the same text means in any archive: "1.5" read as
// an int is 1, "10 20 30" read as two ints is 10 and 20. True when every number of the value was
// read; what follows is left in input. An empty text is a valid bool (true), as in the archives.
template <class T> bool ReadValueStart(std::istringstream& input, T& value)
{
    constexpr const char* kBlanks = " \t\n\v\f\r";
    if (input.str().find_first_not_of(kBlanks) == std::string::npos) {
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
            return true;
        }
        return false;
    }
    input.imbue(std::locale::classic());
    ValueInpTxt reader(input);
    return SerializeValue(reader, value) && !input.fail();
}

template <class T> bool ReadValueStart(const std::string& text, T& value)
{
    std::istringstream input(text);
    return ReadValueStart(input, value);
}

// As ReadValueStart, but true only when the text was read whole: after the value only blanks and
// the separators that may stand between numbers (commas and parentheses) may follow.
template <class T> bool ReadWholeValue(const std::string& text, T& value)
{
    std::istringstream input(text);
    if (!ReadValueStart(input, value)) {
        return false;
    }
    constexpr const char* kBlanks = " \t\n\v\f\r";
    for (int c = input.get(); c != std::istringstream::traits_type::eof(); c = input.get()) {
        const bool blank = c != '\0' && std::strchr(kBlanks, c) != nullptr;
        if (!blank && c != ',' && c != '(' && c != ')') {
            return false;
        }
    }
    return true;
}

} // namespace VFS
