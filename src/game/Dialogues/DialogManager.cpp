#include "game/Dialogues/DialogManager.h"

namespace GameDialog {

bool DialogManager::HasDialog(bool) const
{
    return false;
}

} // namespace GameDialog
