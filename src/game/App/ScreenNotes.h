#pragma once

#include <string>

// Writes a line on what the game shows to the log at once (a screen begun or ended: the main
// menu, a cut-scene's scene, a location's level or popup, a dialog's speech), rather than when the
// next message begins: whoever follows the game by its log reads each change as it happens.
void NoteScreen(const std::string& text);
