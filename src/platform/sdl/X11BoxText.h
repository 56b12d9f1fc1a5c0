#pragma once

#include <string>

namespace Plat {

// The text of a system message box laid out for the X screen the box shows on: wrapped to lines no
// wider than three quarters of the screen and cut to as many lines as fit three quarters of its
// height, so that the box stays inside the screen. The text unchanged when no X display or no box
// font can be opened: then the box is drawn by another desktop, or not at all.
std::string FitBoxTextToScreen(const std::string& text);

} // namespace Plat
