#pragma once

#include <string>

// The fish of the cellar's tank. Each kind has a swim sheet (its tail beat, 4 cels in a row, the
// fish facing right) and a turn sheet (4 x 2 cels: the fish turning from facing right to facing
// left, seen narrowing as it faces the viewer half way). Cels have alpha and even sizes, so that a
// cel drawn centred on its place lands on whole pixels.
namespace Mkart {

// A slender silver herring, cels of 48 x 20.
bool DrawHerring(const std::string& path);
bool DrawHerringTurn(const std::string& path);
// A mackerel, green-blue with dark bars over its back, cels of 56 x 22.
bool DrawMackerel(const std::string& path);
bool DrawMackerelTurn(const std::string& path);
// A deep-bodied red bream, cels of 44 x 28.
bool DrawBream(const std::string& path);
bool DrawBreamTurn(const std::string& path);

} // namespace Mkart
