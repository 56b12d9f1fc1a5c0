#pragma once

#include "ArtCanvas.h"
#include "HiddenFind.h"

#include <string>
#include <vector>

// The keeper's shelves seen close, a search by the light of one candle: twelve small things of his
// hidden among the books, jars, boxes and bundles of three crowded boards. The backdrop and the
// layer in front are drawn around where the finds lie, so that each is tucked among things of its
// own colours and partly covered.
namespace Mkart {

// The colours the shelves' finds take on where they lie.
namespace ShelvesGround {
inline constexpr Colour Dust { 0.486, 0.408, 0.318 };
inline constexpr Colour Shadow { 0.212, 0.157, 0.110 };
inline constexpr Colour Candle { 0.765, 0.596, 0.365 };
inline constexpr Colour Spine { 0.369, 0.247, 0.184 };
} // namespace ShelvesGround

// The tops of the three boards the things stand on, from the top down.
inline constexpr double kShelfBoards[] = { 222, 404, 584 };

// The twelve finds, in the order of the level file.
const std::vector<HiddenFind>& ShelvesFinds();

// The shelves by candle light, 1024 x 768, opaque (JPEG): the dark back, the boards and their
// crowd of books, jars, boxes, rolled charts and candles, and the candle lighting them from the
// upper left. The finds are not in it.
bool DrawShelves(const std::string& path);
// What stands in front of the finds, 1024 x 768 with alpha: the boards' front edges, books leaning
// out, a hanging bunch of dried herbs and cobwebs, each covering a little of a find; and the study
// seen past the shelves' left side, the way back.
bool DrawShelvesFront(const std::string& path);

} // namespace Mkart
