/*
 * Turns command-line arguments into font settings and works out which characters the font is to
 * hold. ParseOptions first splices the lines of any spec file into the argument list, then reads
 * that list pair by pair and checks the result as a whole. FontCharacters relies on those checks,
 * so it is to be called with options that ParseOptions accepted. Failures come back as false with
 * a message in the caller's error string.
 */
#include "FontOptions.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utf8.h>

namespace Mkfont {

namespace {

// Commas count as spaces, so "2,3" and "2 3" read alike. On failure, values may already be partly
// overwritten.
bool ParseInts(const std::string& text, int* values, std::size_t count)
{
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(in >> values[i]))
            return false;
    }
    // Anything left after the last number fails the whole text, so "12px" is not taken as 12.
    std::string rest;
    return !(in >> rest);
}

bool ParseColour(const std::string& text, std::array<int, 4>& colour)
{
    // Parsed into a local array so that colour stays untouched unless all four parts lie in 0 to
    // 255.
    int values[4] = {};
    if (!ParseInts(text, values, 4))
        return false;
    for (int v : values) {
        if (v < 0 || v > 255)
            return false;
    }
    std::copy(values, values + 4, colour.begin());
    return true;
}

// "FIRST-LAST" in hexadecimal, both printable characters of the 16-bit codes the game's fonts hold.
bool ParseRange(const std::string& text, std::array<char32_t, 2>& range)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size())
        return false;
    for (int i = 0; i < 2; ++i) {
        const std::string part = i == 0 ? text.substr(0, dash) : text.substr(dash + 1);
        // Four hex digits at most keep the value within 0xFFFF and std::stoul from throwing; a
        // second dash is refused here too. "41-5A" gives 0x41 and 0x5A.
        if (part.size() > 4 || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        range[std::size_t(i)] = char32_t(std::stoul(part, nullptr, 16));
    }
    return range[0] > 0x20 && range[0] <= range[1];
}

// Appends the options of a spec file: one "key value" per line.
bool ReadSpec(const std::string& path, std::vector<std::string>& arguments, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the font recipe " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Files with CRLF line ends leave a '\r' that would otherwise become part of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const std::size_t keyEnd = line.find_first_of(" \t", start);
        // With no blank after the key, keyEnd is npos and substr simply runs to the end of the
        // line. "size 24" becomes "--size" and "24"; "bold" becomes "--bold" alone.
        arguments.push_back("--" + line.substr(start, keyEnd - start));
        if (keyEnd != std::string::npos) {
            // The value is the whole rest of the line, so it may hold spaces, and trailing ones
            // are kept.
            const std::size_t valueStart = line.find_first_not_of(" \t", keyEnd);
            if (valueStart != std::string::npos)
                arguments.push_back(line.substr(valueStart));
        }
    }
    return true;
}

} // namespace

bool ParseOptions(const std::vector<std::string>& given, FontOptions& options, std::string& error)
{
    // Spec lines land where --spec stood, so a single-valued option given later replaces theirs. A
    // "spec" line inside a spec file is not expanded and ends as an unknown option.
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == "--spec" && i + 1 < given.size()) {
            if (!ReadSpec(given[++i], arguments, error))
                return false;
        } else {
            arguments.push_back(given[i]);
        }
    }

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& key = arguments[i];
        // Handled before the check for a following argument, as this is the one option without a
        // value.
        if (key == "--bold") {
            options.bold = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = "unknown or incomplete option " + key;
            return false;
        }
        const std::string& value = arguments[++i];
        bool ok = true;
        if (key == "--face")
            options.face = value;
        else if (key == "--font-file")
            options.fontFile = value;
        else if (key == "--size")
            ok = ParseInts(value, &options.size, 1) && options.size >= 4 && options.size <= 256;
        else if (key == "--chars")
            options.extraChars = value;
        else if (key == "--range") {
            std::array<char32_t, 2> range {};
            ok = ParseRange(value, range);
            if (ok)
                options.ranges.push_back(range);
        } else if (key == "--name")
            options.name = value;
        else if (key == "--out-dir")
            options.outDir = value;
        else if (key == "--colour")
            ok = ParseColour(value, options.colour);
        else if (key == "--shadow") {
            // Shadow and outline share one effect field, so whichever comes last wins.
            options.effect = Effect::Shadow;
            ok = ParseInts(value, options.shadowOffset.data(), 2);
        } else if (key == "--outline") {
            options.effect = Effect::Outline;
            ok = ParseInts(value, &options.outlineWidth, 1) && options.outlineWidth >= 1
                && options.outlineWidth <= 8;
        } else if (key == "--effect-colour")
            ok = ParseColour(value, options.effectColour);
        else {
            error = "unknown option " + key;
            return false;
        }
        if (!ok) {
            error = "bad value for " + key + ": " + value;
            return false;
        }
    }
    if (options.face.empty() && options.fontFile.empty())
        error = "no face: give --face or --font-file";
    else if (options.size == 0)
        error = "no size: give --size (pixels)";
    else if (options.name.empty() || options.name.find_first_of("/\\") != std::string::npos)
        error = "give --name, a plain file name without folders";
    else if (options.outDir.empty())
        error = "no output folder: give --out-dir";
    else if (!utf8::is_valid(options.extraChars.begin(), options.extraChars.end()))
        error = "--chars is not UTF-8";
    // Success is judged by error still being empty, so the caller must pass in an empty string.
    return error.empty();
}

// The order is printable ASCII, then the extra characters, then the ranges, each character once.
std::vector<char32_t> FontCharacters(const FontOptions& options)
{
    std::vector<char32_t> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        characters.push_back(c);
    const auto add = [&characters](char32_t c) {
        // Drops control characters such as line breaks, the space already added above, codes
        // beyond 16 bits and repeats.
        if (c > 0x20 && c <= 0xFFFF && std::find(characters.begin(), characters.end(), c) == characters.end())
            characters.push_back(c);
    };
    // utf8::next throws on malformed text, which ParseOptions has ruled out by then.
    for (auto it = options.extraChars.begin(); it != options.extraChars.end();)
        add(utf8::next(it, options.extraChars.end()));
    for (const std::array<char32_t, 2>& range : options.ranges) {
        // A range may end at 0xFFFF: char32_t is wide enough for c to step past it and end the
        // loop.
        for (char32_t c = range[0]; c <= range[1]; ++c)
            add(c);
    }
    return characters;
}

} // namespace Mkfont
