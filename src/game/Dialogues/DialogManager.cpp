#include "game/Dialogues/DialogManager.h"

#include "game/Profile/PendingEvents.h"
#include "velk/core/Debug.h"

namespace GameDialog {

bool DialogManager::HasDialog(bool) const
{
    return false;
}

bool DialogManager::EndDialogs(bool)
{
    return true;
}

void DialogManager::HandleDialogEvent(const GameEvent_Dialog& event)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Dialog \"" << event.path << "\" " << (event.hide ? "ended" : "asked for")
                            << ": no dialogs yet\n";
}

bool DialogManager::HitTest(int, int, bool) const
{
    return false;
}

} // namespace GameDialog
