#pragma once

#include "velk/framework/widgets/Widget.h"

// The main menu. For now an empty widget over the screen.
class MainScreen : public Fw::Widget {
public:
    MainScreen();
};
