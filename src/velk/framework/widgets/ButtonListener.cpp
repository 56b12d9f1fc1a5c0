/*
 * Forwards counted presses to the plain press handler and supplies the shared do-nothing listener.
 */
#include "velk/framework/widgets/ButtonListener.h"

namespace Fw {

void ButtonListener::ButtonPressClicks(int id, int)
{
    ButtonPress(id);
}

ButtonListener& ButtonListener::Default()
{
    static ButtonListener listener;
    return listener;
}

} // namespace Fw
