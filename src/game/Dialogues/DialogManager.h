#pragma once

#include "velk/framework/widgets/Widget.h"

namespace GameDialog {

// The character dialogs of the running location: a widget the application holds for its whole
// life. For now no dialog ever starts.
class DialogManager : public Fw::Widget {
public:
    // With currentOnly whether a dialog is showing; else whether one is showing or waiting.
    bool HasDialog(bool currentOnly) const;
    // Ends the showing dialog when it agrees, or always with force; true when none is showing
    // afterwards.
    bool EndDialogs(bool force);
};

} // namespace GameDialog
