/*
 * Defines one atomic flag, constant-initialized and so ready before static constructors run.
 */
#include "velk/core/DeveloperMode.h"

namespace Velk {

std::atomic<bool> gDeveloperMode { false };

} // namespace Velk
