#pragma once

#include <string>

namespace Tesk {
class AnyProperties;
}

// The text property of that name (any case), or defaultText when it is absent or holds no text.
std::string GetStringProp(
    const Tesk::AnyProperties& props, const std::string& name, const std::string& defaultText);

// The application property "WinTitle" as text; empty when it is absent, holds no text or there are
// no application properties.
std::string GetWinTitle();
