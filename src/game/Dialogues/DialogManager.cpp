#include "game/Dialogues/DialogManager.h"

namespace GameDialog {

bool DialogManager::HasDialog(bool) const
{
    return false;
}

bool DialogManager::HitTest(int, int, bool) const
{
    return false;
}

} // namespace GameDialog
