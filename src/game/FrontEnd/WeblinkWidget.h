#pragma once

#include "velk/core/Color.h"
#include "velk/framework/widgets/Widget.h"

namespace gui {

// The main menu's web-link widget: a caption drawn in its text colour over a shadow in its shadow
// colour. For now only its colours; the widget itself comes with the main menu.
class WeblinkWidget : public Fw::Widget {
public:
    // Copies both colours channel by channel, as they are (no check, no redraw).
    void SetColors(const Tesk::Color& textColor, const Tesk::Color& shadowColor);

    Tesk::Color mTextColor = Tesk::Color::White;
    Tesk::Color mShadowColor = Tesk::Color::Black;
};

} // namespace gui
