#pragma once

#include <array>
#include <string>
#include <vector>

namespace Mkfont {

enum class Effect { None, Shadow, Outline };

// What to make: the face, its size, the characters and the second layer.
struct FontOptions {
    std::string face; // family name, looked up through the font configuration
    std::string fontFile; // a face file given directly (wins over face)
    bool bold = false;
    int size = 0; // em height in pixels
    std::string extraChars; // UTF-8 characters beyond printable ASCII
    std::vector<std::array<char32_t, 2>> ranges; // further characters, first to last inclusive
    std::string name; // base name of the outputs: <name>.png and <name>.txt
    std::string outDir;
    std::array<int, 4> colour { 255, 255, 255, 255 }; // the main layer's colour multiplier
    Effect effect = Effect::None;
    std::array<int, 2> shadowOffset { 2, 2 };
    int outlineWidth = 2;
    std::array<int, 4> effectColour { 0, 0, 0, 160 }; // the effect layer's colour multiplier
};

// Reads the command line: options, and --spec FILE whose lines are options without their
// leading "--" ("size 24"; '#' starts a comment line). --range FIRST-LAST (hexadecimal code
// points, "0100-017F") may be given more than once. False with a message on bad input.
bool ParseOptions(const std::vector<std::string>& arguments, FontOptions& options, std::string& error);

// The characters of the font in order: printable ASCII, the extra ones, then those of the ranges
// (each once).
std::vector<char32_t> FontCharacters(const FontOptions& options);

} // namespace Mkfont
