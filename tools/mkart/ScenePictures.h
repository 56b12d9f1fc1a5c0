#pragma once

#include <string>

// The pictures of the demo's scenes. Each draws its picture and writes it to path; false when it
// cannot be written.
namespace Mkart {

// The lamp room at night seen from inside, 1024 x 768, opaque (JPEG).
bool DrawLampRoom(const std::string& path);
// The lamp's ribbed glass lens in its brass frame, 180 x 240 with alpha.
bool DrawLens(const std::string& path);
// A brass gear of twelve teeth and four spokes, 96 x 96 with alpha, centred to turn about its middle.
bool DrawGear(const std::string& path);
// Two gulls' wing beat as a strip of three 64 x 40 cels with alpha (wings up, level, down).
bool DrawGulls(const std::string& path);

} // namespace Mkart
