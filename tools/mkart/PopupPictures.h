#pragma once

#include <string>

// The pictures of the popups' frames and buttons, and the plate under the level's title. Each
// draws its picture and writes it to path; false when it cannot be written.
namespace Mkart {

// A side of the popup frame, 16 x 16 with alpha, tiled along the edge: a wooden moulding with a
// brass bead, lit from the upper left. Vertical for the left and right sides, horizontal for the
// top and bottom.
bool DrawFrameSideVertical(const std::string& path);
bool DrawFrameSideHorizontal(const std::string& path);
// A corner of the popup frame, 24 x 24 with alpha: a brass boss.
bool DrawFrameCorner(const std::string& path);
// The close button of popups and containers, 40 x 40 with alpha: a brass disc with a cross.
bool DrawCloseButton(const std::string& path);
// The help button of popups, 40 x 40 with alpha: a brass disc with a question mark.
bool DrawHelpButton(const std::string& path);
// The skip-puzzle button, 120 x 40 with alpha: a plank with "Skip" on it, dull while it fills,
// lit once it can be pressed, and lit and pressed in.
bool DrawSkipButton(const std::string& path);
bool DrawSkipButtonFilled(const std::string& path);
bool DrawSkipButtonFilledDown(const std::string& path);

// The parchment plate under the level's title at the top of the screen, 480 x 52 with alpha: the
// title is drawn on it in black, readable over the darkest scene.
bool DrawTitlePlate(const std::string& path);

} // namespace Mkart
