/*
 * Turns free text into a test name, holding each underscore back until a kept character follows,
 * so that none stands at the start or the end.
 */
#include "support/CaseName.h"

#include <cctype>

namespace TestSupport {

std::string CaseNameOf(const std::string& description)
{
    std::string name;
    bool gap = false;
    for (const char c : description) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
        if (!kept) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        if (c == '-')
            name += "minus";
        else
            name += c;
    }
    return name;
}

} // namespace TestSupport
