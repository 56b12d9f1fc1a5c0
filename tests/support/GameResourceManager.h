#pragma once

#include "velk/framework/resources/ResourceManager.h"

#include <memory>

namespace TestSupport {

// The game's resource manager (with string tables, particle definitions and the "Gui.Widget"
// prototypes, as the application sets it up) behind the framework's interface, for tests whose
// level headers cannot be compiled together with its header.
std::unique_ptr<Fw::ResourceManager> MakeGameResourceManager(Fw::SoundManager* sounds);

} // namespace TestSupport
