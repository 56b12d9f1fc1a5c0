#pragma once

#include "velk/core/Color.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

// One line of text in a box 10 pixels wider and taller than the text, centred on a point. It
// draws only while disabled. Main thread only.
class StringWidget : public Fw::Widget, public Tesk::GCRefable {
public:
    // font may be null (nothing is drawn).
    StringWidget(int x, int y, const std::string& text, Fw::Font* font, const Tesk::Color& color);

    void Draw(Graphics& g) override;

    std::string mText;
    Fw::Font* mFont;
    Tesk::Color mColor;
};
