#pragma once

#include <string>

namespace Tesk::Gui {

// Emits command as a Velk::AppCommand on the program-wide generator, where the developer command
// registry runs the commands it knows; answers the command text as the receivers left it.
std::string PostAppCommand(const std::string& command);

} // namespace Tesk::Gui
