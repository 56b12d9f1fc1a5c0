#pragma once

#include <string>

class GuiNodeButton;

namespace TestSupport {

// Loads the HUD button with the given id from the demo's guis/game_menu/game_buttons.xml, read from
// the working folder, into button. False, with why in error, when the file cannot be read or names
// no such button.
bool LoadDemoHudButton(const std::string& id, GuiNodeButton& button, std::string& error);

} // namespace TestSupport
