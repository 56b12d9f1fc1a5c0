#pragma once

#include "platform/MessageBox.h"

#include <string>

namespace Plat {

// What became of a box handed to the box program, when no button answered it.
inline constexpr int kBoxNotShown = 0; // the program could not be started or could not show it
inline constexpr int kBoxStopped = -1; // a stop request closed it

// Shows the box in the box program "quorvin_msgbox" beside the executable and waits for its end,
// polling the stop request: on a stop request the program (with everything it started) is ended.
// The code of the button pressed, kBoxNotShown or kBoxStopped.
int RunBoxProgram(const std::string& text, const std::string& caption, MsgButtons buttons);

} // namespace Plat
