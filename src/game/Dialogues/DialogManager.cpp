#include "game/Dialogues/DialogManager.h"

namespace GameDialog {

bool DialogManager::HasDialog(bool) const
{
    return false;
}

bool DialogManager::EndDialogs(bool)
{
    return true;
}

} // namespace GameDialog
