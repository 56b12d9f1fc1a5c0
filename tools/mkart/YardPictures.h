#pragma once

#include <string>
#include <vector>

// The yard below the lighthouse and the ten things hidden in it. The finds are pictures of their
// own with alpha, so that the level clicks them on their pixels and takes them out of the scene
// when they are found; the backdrop and its foreground layer are drawn around where they lie.
namespace Mkart {

class ArtCanvas;

// One thing hidden in the yard: its name in the level, the size of the thing (its picture has a
// clear border round it for the hover glow), the centre where the yard's level file places it, how far it is
// turned (radians, clockwise) and how much of the evening light reaches it (1 in the open, less in a shadow).
struct YardFind {
    const char* name;
    int width, height;
    double x, y;
    double turn;
    double light;
    // Draws the thing round the origin, upright, in the light from the upper left.
    void (*draw)(ArtCanvas& canvas);
};

// The ten finds, in the order of the level file.
const std::vector<YardFind>& YardFinds();

// The find's picture: the thing turned and lit as it lies, with its contact shadow.
bool DrawYardFind(const YardFind& find, const std::string& path);
// The hover glow of a find: a warm rim round its outline, nearly clear over the thing itself, of
// the size of the find's picture.
bool DrawYardFindGlow(const YardFind& find, const std::string& path);

// The yard at dusk, 1024 x 768, opaque (JPEG): sky, sea, the foot of the lighthouse with its door,
// the rocks, the nets on their posts and the beached rowing boat. The finds are not in it.
bool DrawYard(const std::string& path);
// What lies in front of the finds, 1024 x 768 with alpha: the near rocks, tufts of dune grass and
// the net's hanging fold, each covering a little of a find.
bool DrawYardFront(const std::string& path);
// The brass key lying on the boat's seat, 56 x 28 with a clear frame.
bool DrawYardKey(const std::string& path);

} // namespace Mkart
