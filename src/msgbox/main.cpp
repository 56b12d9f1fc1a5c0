// quorvin_msgbox: shows one message box for the game, which waits for this program instead of
// showing the box itself, so that it can end the box when it is asked to end.
//
//   quorvin_msgbox <buttons: 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore> <caption> <text>
//
// The exit code is the code of the button pressed (1 to 5), or 0 when the box cannot be shown.

#include "platform/MessageBox.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strlen(argv[1]) != 1 || argv[1][0] < '0' || argv[1][0] > '2')
        return 0;
    const auto buttons = static_cast<Plat::MsgButtons>(argv[1][0] - '0');
    return Plat::ShowSystemMessageBox(argv[3], argv[2], buttons);
}
