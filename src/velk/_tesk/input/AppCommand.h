#pragma once

#include <string>

namespace Velk {

// A command text on its way to the developer command registry, emitted on the program-wide
// generator by key bindings and GUI widgets; for example "cm:level.jump 3".
struct AppCommand {
    std::string command;
};

} // namespace Velk
