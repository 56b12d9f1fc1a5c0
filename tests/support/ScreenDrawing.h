#pragma once

#include "support/ImageFixtures.h"

namespace Fw {
class WidgetManager;
}

namespace TestSupport {

// The screen's widgets drawn in software onto a black picture of width x height.
MemoryImagePtr DrawScreen(Fw::WidgetManager& screen, int width = 1024, int height = 768);

} // namespace TestSupport
