#pragma once

#include "velk/_tesk/archive/LoaderTxt.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace VFS {

// Reads text as one value of T (a number, a bool, an array of numbers) with the text archives'
// value reader, so that it means what the same text means in any archive. True only when the text
// was read whole: after the value only blanks and the separators that may stand between numbers
// (commas and parentheses) may follow. An empty text is a valid bool (true), as in the archives.
template <class T> bool ReadWholeValue(const std::string& text, T& value)
{
    constexpr const char* kBlanks = " \t\n\v\f\r";
    if (text.find_first_not_of(kBlanks) == std::string::npos) {
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
            return true;
        }
        return false;
    }
    std::istringstream input(text);
    input.imbue(std::locale::classic());
    ValueInpTxt reader(input);
    if (!SerializeValue(reader, value) || input.fail()) {
        return false;
    }
    for (int c = input.get(); c != std::istringstream::traits_type::eof(); c = input.get()) {
        const bool blank = c != '\0' && std::strchr(kBlanks, c) != nullptr;
        if (!blank && c != ',' && c != '(' && c != ')') {
            return false;
        }
    }
    return true;
}

} // namespace VFS
