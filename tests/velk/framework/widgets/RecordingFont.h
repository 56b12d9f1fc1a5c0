/*
 * Gives tests a font with fixed metrics, so that layout can be worked out by hand, and logs each
 * drawn text as a string of text, x, y and RRGGBBAA colour.
 */
#pragma once

#include "velk/core/Transform2D.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/RenderInterface.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace WidgetTests {

// Letters 5 pixels wide; remembers where each text was drawn (target pixels) and in which colour.
class RecordingFont : public Fw::Font {
public:
    RecordingFont()
    {
        mAscent = 8;
        mHeight = 10;
        mLineSpacing = 2;
    }
    // The copy takes over the log so far and then keeps its own.
    Fw::FontPtr Duplicate() const override { return new RecordingFont(*this); }
    int CharWidthAfter(int, int) override { return 5; }
    int DrawString(Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int*) override
    {
        Transform2D::Point p { float(x), float(y) };
        // Applying the renderer's transform makes the logged place independent of the coordinates
        // the widget itself draws in.
        renderer.GetTransform().TransformPoint(p.x, p.y);
        const Tesk::Color& c = renderer.mDrawState.color;
        char colour[16];
        std::snprintf(colour, sizeof colour, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
        drawn.push_back(std::string(text, Fw::TextLength(text, length)) + " "
            + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)) + " " + colour);
        return 0;
    }

    std::vector<std::string> drawn;
};

} // namespace WidgetTests
