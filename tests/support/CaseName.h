#pragma once

#include <sstream>
#include <string>

namespace TestSupport {

// The name of a parameterised test case made from a description of it: letters and digits stay, a
// minus sign becomes "minus" and any other run of characters one underscore, since test names may
// hold nothing else ("Looped at -0.5" gives "Looped_at_minus0_5").
std::string CaseNameOf(const std::string& description);

// The same for a description written from parts: CaseName("display ", 1280, "x", 1024).
template <typename... Parts> std::string CaseName(const Parts&... parts)
{
    std::ostringstream description;
    (description << ... << parts);
    return CaseNameOf(description.str());
}

} // namespace TestSupport
