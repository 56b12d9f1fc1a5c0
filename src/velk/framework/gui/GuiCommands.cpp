/*
 * Wraps a command text in a local event, emits it and hands back the event's possibly rewritten
 * text.
 */
#include "velk/framework/gui/GuiCommands.h"

#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/Events.h"

namespace Tesk::Gui {

std::string PostAppCommand(const std::string& command)
{
    Velk::AppCommand event { command };
    Generator<Velk::AppCommand>::Instance().Emit(event);
    return event.command;
}

} // namespace Tesk::Gui
