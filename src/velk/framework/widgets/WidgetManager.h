#pragma once

class Graphics;

namespace Fw {

// The root of all screens. For now it holds no widgets: the main loop already calls it once per
// fixed step (TickWidgets), once per variable update (AdvanceWidgets) and once per drawn frame
// (DrawWidgets), and these do nothing until the widget tree exists. Main thread only.
class WidgetManager {
public:
    WidgetManager() = default;
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;
    virtual ~WidgetManager() = default;

    void TickWidgets();
    // units: the elapsed time in units of 10 ms.
    void AdvanceWidgets(float units);
    void DrawWidgets(Graphics& g);
};

} // namespace Fw
