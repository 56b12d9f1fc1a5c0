#pragma once

#include "ArtCanvas.h"

#include <cairo.h>
#include <cmath>

// Colour arithmetic and gradient shorthands for the scene pictures.
namespace Mkart {

inline Colour Scaled(const Colour& c, double factor)
{
    return { c.r * factor, c.g * factor, c.b * factor };
}

// From a (t = 0) to b (t = 1).
inline Colour Mix(const Colour& a, const Colour& b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

inline void AddStop(cairo_pattern_t* pattern, double offset, const Colour& c, double alpha = 1)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
}

// Fills the current path with the pattern, then releases the pattern.
inline void FillWith(cairo_t* cr, cairo_pattern_t* pattern)
{
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// Adds an ellipse centred on (cx, cy) with radii rx and ry to the current path, as a sub-path of its own.
inline void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

} // namespace Mkart
