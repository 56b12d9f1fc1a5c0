#pragma once

#include <string>

// Which point of a box sits at its anchor point: a two-letter code, horizontal then vertical
// (L, C or R; T, C or B), and its flags. Unknown codes mean left-top.
struct RelativeWinPos {
    enum Flags : int {
        Top = 0x01,
        VCentre = 0x02,
        Bottom = 0x04,
        Left = 0x10,
        HCentre = 0x20,
        Right = 0x40,
    };

    // Parses the code exactly (upper case); an empty or unknown code gives "LT" flags.
    static int ParseAnchor(const std::string& code);

    RelativeWinPos() = default;
    explicit RelativeWinPos(const std::string& anchorCode)
        : code(anchorCode)
        , flags(ParseAnchor(anchorCode))
    {
    }

    std::string code = "LT";
    int flags = Left | Top;
};
