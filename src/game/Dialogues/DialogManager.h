#pragma once

#include "velk/framework/widgets/Widget.h"

struct GameEvent_Dialog;

namespace GameDialog {

// The character dialogs of the running location: a widget the application holds for its whole
// life. For now no dialog ever starts: requests are logged.
class DialogManager : public Fw::Widget {
public:
    // With currentOnly whether a dialog is showing; else whether one is showing or waiting.
    bool HasDialog(bool currentOnly) const;
    // Ends the showing dialog when it agrees, or always with force; true when none is showing
    // afterwards.
    bool EndDialogs(bool force);
    // Starts (or, with hide, ends) the dialog the record names.
    void HandleDialogEvent(const GameEvent_Dialog& event);
    // Whether (x, y) lies over the text box of the current dialog or, unless currentOnly, of any
    // running one.
    bool HitTest(int x, int y, bool currentOnly = false) const;
    // The layer covers the screen but takes the pointer only over a dialog's text box: elsewhere
    // clicks reach the level below.
    bool IsOpaqueAt(int x, int y) override { return HitTest(x, y); }
};

} // namespace GameDialog
