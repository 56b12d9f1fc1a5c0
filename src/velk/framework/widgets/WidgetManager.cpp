#include "velk/framework/widgets/WidgetManager.h"

namespace Fw {

void WidgetManager::TickWidgets() { }

void WidgetManager::AdvanceWidgets(float) { }

void WidgetManager::DrawWidgets(Graphics&) { }

} // namespace Fw
