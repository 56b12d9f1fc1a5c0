#pragma once

#include <string>

// The pictures of the demo's cut-scenes. Each draws its picture and writes it to path; false when
// it cannot be written.
namespace Mkart {

// The intro's back layer: the night sky over the horizon with the last light of dusk and stars,
// 1024 x 768, opaque (JPEG).
bool DrawIntroSky(const std::string& path);
// The intro's clouds drifting slowly, 1600 x 260 with alpha.
bool DrawIntroClouds(const std::string& path);
// The intro's cliffs with the lighthouse on them, its lamp dark, 1400 x 520 with alpha.
bool DrawIntroCliffs(const std::string& path);
// The intro's sea in front, swell and foam, 1700 x 240 with alpha.
bool DrawIntroSea(const std::string& path);
// The closing scene's back: the sea at night under the stars, the lighthouse far off, 1024 x 768,
// opaque (JPEG).
bool DrawEndingSea(const std::string& path);
// The closing scene's lamp: the lit lamp seen close, its beam in 8 cels of one turn, 8 x 256 x 256
// with alpha.
bool DrawEndingLamp(const std::string& path);

} // namespace Mkart
