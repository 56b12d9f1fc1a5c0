#pragma once

#include "velk/framework/widgets/Widget.h"

// The confirmation the player sees before the game ends. For now an empty widget over the screen.
class QuitDialog : public Fw::Widget {
public:
    QuitDialog();
};
