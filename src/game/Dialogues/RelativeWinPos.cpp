/*
 * Turns an anchor code into its horizontal and vertical flags by exact comparison with a table,
 * where "RB" gives 0x44; "LT" is absent because the fallback already yields it.
 */
#include "game/Dialogues/RelativeWinPos.h"

#include <array>
#include <utility>

int RelativeWinPos::ParseAnchor(const std::string& code)
{
    static const std::array<std::pair<const char*, int>, 8> kCodes { {
        { "RT", Right | Top },
        { "LB", Left | Bottom },
        { "RB", Right | Bottom },
        { "LC", Left | VCentre },
        { "RC", Right | VCentre },
        { "CT", HCentre | Top },
        { "CB", HCentre | Bottom },
        { "CC", HCentre | VCentre },
    } };
    for (const auto& [name, flags] : kCodes) {
        if (code == name)
            return flags;
    }
    return Left | Top;
}
