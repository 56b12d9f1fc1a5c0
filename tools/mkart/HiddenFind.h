#pragma once

#include "ArtCanvas.h"

#include <string>

// A thing hidden in a search scene, drawn as a picture of its own with alpha, so that the level
// clicks it on its pixels and takes it out of the scene when it is found. Each search lists its
// finds with where they lie and how the scene hides them; the drawing of the thing itself is the
// search's own.
namespace Mkart {

// One thing hidden in a scene: its name in the level, the centre where the level file places it, how far it
// is turned (radians, clockwise), how large it is drawn (its drawing is made at a size that shows its
// details), how much of the scene's light reaches it (1 in the open, less in a shadow), and the colour of
// what it lies on or in with how much of that colour it takes on (sand or dust on it, water over it, the
// dusk on it), so that it does not stand out in colours of its own.
struct HiddenFind {
    const char* name;
    double x, y;
    double turn;
    double scale;
    double light;
    Colour ground;
    double tint;
    // Draws the thing round the origin, upright, in the light from the upper left.
    void (*draw)(ArtCanvas& canvas);
};

// The find's picture: the thing turned, scaled, tinted and lit as it lies, with its contact shadow.
// A find has no hover glow: nothing but the player's eye tells it from the clutter.
bool DrawHiddenFind(const HiddenFind& find, const std::string& path);

// Shading helpers of the finds' drawings.
// A gradient across the current path from its lit upper left (x0, y0) to its shaded lower right.
void FillLit(cairo_t* cr, const Colour& c, double x0, double y0, double x1, double y1, double alpha = 1);
// A thin dark outline round the current path, kept for filling.
void Outline(cairo_t* cr, double width, double alpha = 0.7);
// Strokes the current path and clears it.
void Stroke(cairo_t* cr, const Colour& c, double alpha, double width);

} // namespace Mkart
