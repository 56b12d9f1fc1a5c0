#include "game/FrontEnd/QuitDialog.h"

QuitDialog::QuitDialog()
{
    SetBounds(0, 0, 1024, 768);
}
