#pragma once

#include <string>

class Graphics;
namespace Fw {
class Font;
}

// Draws a tooltip in font (nothing without one), in the colour "GUI_TooltipColor" (default
// opaque black), at the anchor "GUI_TooltipPos" (default 0, 0) moved by (dx, dy). The text breaks
// into lines at each backslash-n pair; the block is kept on the 1024 x 768 screen by its widest
// line and at least one line spacing down. The text lies on a plate of a contrasting colour.
void DrawTooltip(Graphics& g, Fw::Font* font, const std::string& text, float dx, float dy);
