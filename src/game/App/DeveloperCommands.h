#pragma once

#include <string_view>

class GameApp;

namespace Tesk {
class GameCPU;
}

// The game's developer commands in the command registry: the groups "cm:level.", "cm:location."
// and "cm:app.", sent by the key bindings of the properties files or by GUI prototypes. The
// commands that change saved progress, skip the game order or are developer tools act only in
// developer mode (switched by "cm:app.devmode", which always acts); the others act always. A
// command whose board, location or level does not exist does nothing.
namespace DeveloperCommands {

// Registers every command for app, which must outlive the registry's use of them.
void Register(Tesk::GameCPU& registry, GameApp& app);

// The command's argument read as a decimal integer after leading blanks; -1 when it holds none.
int ReadIndex(std::string_view text);

} // namespace DeveloperCommands
