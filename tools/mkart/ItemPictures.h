#pragma once

#include <string>

// The pictures of the inventory items, 48 x 48 with alpha, lit from the upper left. Each draws its
// picture and writes it to path; false when it cannot be written.
namespace Mkart {

// The keeper's brass key: a ring bow, a shank and a two-toothed bit.
bool DrawKeyItem(const std::string& path);
// A tin oil can with a long spout and a brass cap.
bool DrawOilCanItem(const std::string& path);
// A small brass gear of ten teeth.
bool DrawGearItem(const std::string& path);
// The small round lens, whole, in a brass rim.
bool DrawLensItem(const std::string& path);
// The left and the right half of a small round lens, broken along a jagged line.
bool DrawLensLeftItem(const std::string& path);
bool DrawLensRightItem(const std::string& path);
// The great lamp's prism lens, mended on the workbench: a barrel of ribbed glass in brass bands.
bool DrawLampLensItem(const std::string& path);

} // namespace Mkart
