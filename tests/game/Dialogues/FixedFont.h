#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/font/FontData.h"
#include "velk/framework/render/RenderInterface.h"

#include <string>
#include <vector>

// A font with made-up metrics for the text-box tests: every character 6 pixels wide except a space
// (3), a caret (5), 'W' (10), '~' (no glyph: 0) and characters beyond ASCII (7); no kerning. Height
// 10, line-spacing offset 2, vertical padding 3 (a box line step of 15). It reads UTF-8, or single
// bytes; drawing records each string with its pen position and the renderer's colour.
class FixedFont : public Fw::Font {
public:
    struct Drawn {
        std::string text;
        int x = 0;
        int y = 0;
        Tesk::Color color;
    };

    explicit FixedFont(bool utf8 = true)
        : mUtf8(utf8)
    {
        mAscent = 8;
        mHeight = 10;
        mLineSpacing = 2;
        mVertPadding = 3;
    }

    Fw::FontPtr Duplicate() const override { return new FixedFont(*this); }
    int CharWidthAfter(int c, int) override
    {
        switch (c) {
        case ' ':
            return 3;
        case '^':
            return 5;
        case 'W':
            return 10;
        case '~':
            return 0;
        default:
            return c >= 0x80 ? 7 : 6;
        }
    }
    int DecodeChar(const char* text, std::size_t available, int& byteCount) override
    {
        return mUtf8 ? Fw::DecodeUtf8(text, available, byteCount)
                     : Fw::DecodeSingleByte(text, available, byteCount);
    }
    int DrawString(Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int*) override
    {
        drawn.push_back({ std::string(text, Fw::TextLength(text, length)), x, y, renderer.mDrawState.color });
        return StringWidth(text, length, 0);
    }

    std::vector<Drawn> drawn;

private:
    bool mUtf8;
};
