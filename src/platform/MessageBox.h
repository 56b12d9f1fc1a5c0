#pragma once

#include <string>

namespace Plat {

// The sets of buttons a message box can offer.
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore };

// The answers a message box gives: the code of the button pressed.
inline constexpr int kMsgOk = 1;
inline constexpr int kMsgCancel = 2;
inline constexpr int kMsgAbort = 3;
inline constexpr int kMsgRetry = 4;
inline constexpr int kMsgIgnore = 5;

// Something that shows message boxes in place of the system's (FakeMessageBox in tests).
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual int Show(const std::string& text, const std::string& caption, MsgButtons buttons) = 0;
};

// Installs a handler for the whole process; nullptr puts the system box back. The caller keeps
// ownership and must keep the handler alive while it is installed.
void SetMessageBoxHandler(MessageBoxHandler* handler);

// Shows a modal error box with the caption, the text and the buttons, and returns the code of the
// button pressed. Without an installed handler this is the system box, unless the environment
// variable QUORVIN_MSGBOX is set or no display exists: then the box is not shown, its caption and
// text go to the standard error stream, and the answer is the one QUORVIN_MSGBOX names ("ok",
// "cancel", "abort", "retry", "ignore", any letter case) when the box has that button, else the
// box's default: OK for OK and OK/Cancel boxes, Ignore for Abort/Retry/Ignore boxes.
//
// The system box is shown by the box program "quorvin_msgbox" beside the executable, while the
// calling thread waits: a stop request (StopRequested) closes the box, and the box answers its
// default, so that a box nobody can answer never keeps the program from ending. A box the desktop
// cannot show (no box program, or the program fails) goes to the standard error stream with its
// default answer as well; after a stop request no box is shown any more.
int ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons);

// How many boxes the player has answered since the program started: system boxes closed by the
// player and boxes answered by an installed handler. A box answered without being shown, or closed
// by a stop request, does not count. Any thread.
unsigned AnsweredMessageBoxes();

// The system box shown by the calling process itself; blocks until it is answered. The code of the
// button pressed (the box's default when it was closed without one), or 0 when the desktop cannot
// show it. For the box programs; everything else calls ShowMessageBox.
int ShowSystemMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons);

} // namespace Plat
