#pragma once

#include "velk/framework/widgets/Widget.h"

namespace GameDialog {

// The character dialogs of the running location: a widget the application holds for its whole
// life. For now no dialog ever starts.
class DialogManager : public Fw::Widget {
public:
    // With currentOnly whether a dialog is showing; else whether one is showing or waiting.
    bool HasDialog(bool currentOnly) const;
    // Whether (x, y) lies over the text box of the current dialog or, unless currentOnly, of any
    // running one.
    bool HitTest(int x, int y, bool currentOnly) const;
};

} // namespace GameDialog
