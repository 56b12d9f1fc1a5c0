#pragma once

#include <string>

namespace Plat {

// The text of a system message box laid out for the X screen the box shows on: wrapped and, if need
// be, cut to as many lines as fit, so that the box takes at most three quarters of the screen's
// width and height and stays inside the screen. The text unchanged when no X display or no box
// font can be opened: then the box is drawn by another desktop, or not at all.
std::string FitBoxTextToScreen(const std::string& text);

} // namespace Plat
