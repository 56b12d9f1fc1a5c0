#pragma once

#include "ArtCanvas.h"
#include "HiddenFind.h"

#include <string>
#include <vector>

// The yard below the lighthouse and the ten things hidden in it. The finds are pictures of their
// own with alpha, so that the level clicks them on their pixels and takes them out of the scene
// when they are found; the backdrop and its foreground layer are drawn around where they lie, so
// that each is tucked among the clutter and partly covered.
namespace Mkart {

// The colours of the yard's ground, which its finds take on where they lie.
namespace YardGround {
inline constexpr Colour Sand { 0.800, 0.675, 0.490 };
inline constexpr Colour WetSand { 0.525, 0.455, 0.365 };
inline constexpr Colour Stone { 0.420, 0.412, 0.400 };
inline constexpr Colour NetTwine { 0.592, 0.529, 0.400 };
} // namespace YardGround

// The ten finds, in the order of the level file.
const std::vector<HiddenFind>& YardFinds();

// The yard at dusk, 1024 x 768, opaque (JPEG): sky, sea, the foot of the lighthouse with its door,
// the rocks, the nets on their posts and the beached rowing boat. The finds are not in it.
bool DrawYard(const std::string& path);
// What lies in front of the finds, 1024 x 768 with alpha: the near rocks, tufts of dune grass and
// the net's hanging fold, each covering a little of a find.
bool DrawYardFront(const std::string& path);
// The brass key lying on the boat's seat, 56 x 28 with a clear frame.
bool DrawYardKey(const std::string& path);

} // namespace Mkart
