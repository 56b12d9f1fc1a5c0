#pragma once

#include <string>

// The frames of the game's text boxes: each frame is drawn whole, 56 x 56 pixels, and cut into
// nine pieces that the game puts back together around a box of any size: 24 x 24 corners, edges
// 8 pixels long (stretched along their length, so every edge keeps one profile across it) and an
// 8 x 8 centre (stretched both ways, so it is one flat colour).
namespace Mkart {

enum TextBoxFrame {
    // Dialogs: a weathered wood frame with a brass bead and brass rivets around the night sea.
    DialogFrame,
    // Captions of the front end: a thin brass and lamp-light rim around dark ink.
    GuiTextFrame,
    // The keeper's voice in a monolog: the night sea fading out towards a soft lamp-lit edge.
    MonologFrame,
};

// Draws piece (0 = top left ... 8 = bottom right, row by row) of frame and writes it to path; false
// when it cannot be written.
bool DrawTextBoxPiece(const std::string& path, TextBoxFrame frame, int piece);

} // namespace Mkart
