#pragma once

#include "velk/framework/widgets/ButtonWidget.h"

namespace Fw {

// The arrow button at the ends of a scroll bar: a grey bevelled box with a black arrow (grey while
// disabled) that moves a pixel down and right while pressed.
class ScrollbuttonWidget : public ButtonWidget {
public:
    // Arrow types; any other value leaves the direction to the id (0: up, or left when
    // horizontal; others: down, or right).
    enum : int { ArrowUp = 1, ArrowDown = 2, ArrowLeft = 3, ArrowRight = 4 };

    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);

    void Draw(Graphics& g) override;

    // The raised grey face of the button's released look, in rect (also a scroll bar's thumb).
    static void DrawRaisedFace(Graphics& g, const TRect<int>& rect);

    bool mHorizontal = false;
    int mArrowType;
};

} // namespace Fw
