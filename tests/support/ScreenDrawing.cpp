/*
 * Renders a widget manager's screen without a window: the software renderer draws into a fresh
 * image, which is handed back for the test to examine.
 */
#include "support/ScreenDrawing.h"

#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace TestSupport {

MemoryImagePtr DrawScreen(Fw::WidgetManager& screen, int width, int height)
{
    MemoryImagePtr target = MakeFilled(width, height, 0);
    Fw::MemoryImageRender render(*target);
    Graphics g(&render);
    screen.DrawWidgets(g);
    return target;
}

} // namespace TestSupport
