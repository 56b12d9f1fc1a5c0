#pragma once

#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>
#include <cstddef>

namespace Velk {
class RenderInterface;
}

namespace Fw {

class Font;
using FontPtr = boost::intrusive_ptr<Font>;

// The interface through which all text is measured and drawn. Texts are byte strings with a
// length, where a negative length means "up to the terminating zero byte". Characters are decoded
// by the font (one byte each, or UTF-8); a character that decodes to 0 ends the text. Character
// codes are passed as ints; a previous character of 0 means "none" (the start of a text).
//
// Fonts are created on the loading threads and used on the main thread; a font is not used before
// its creation returns. Drawing and measuring only read.
class Font : public Tesk::GCRefable {
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = delete;

    // A new font sharing this one's glyphs, with the same metric fields.
    virtual FontPtr Duplicate() const = 0;
    // The advance of c when it follows previous (0: none), kerning and spacing included.
    virtual int CharWidthAfter(int c, int previous) = 0;
    // Decodes one character from at most available bytes and stores the bytes it used. The
    // default reads one byte (code 0-255); nothing available gives code 0 and 0 bytes.
    virtual int DecodeChar(const char* text, std::size_t available, int& byteCount);
    // Draws the text with its baseline at y and its first character's pen position at x, in the
    // renderer's current drawing coordinates and colour. previous (may be null) carries the
    // character before the text in and the text's last character out, so a string may continue
    // across calls. Returns the width drawn.
    virtual int DrawString(
        Velk::RenderInterface& renderer, const char* text, int length, int x, int y, int* previous)
        = 0;
    // The sum of the characters' CharWidthAfter, each character after the one before it.
    virtual int StringWidth(const char* text, int length, int previous);

    // Decodes one character, reports it and its byte count, and returns its width after previous.
    int NextCharWidth(const char* text, std::size_t available, int previous, int& byteCount, int& c);
    // The advance of the text layout's tab code: four spaces.
    int TabWidth() { return 4 * CharWidthAfter(' ', 0); }

    int mAscent = 0; // top of a line to its baseline
    int mHeight = 0; // line height
    // Set by the font resource loaders from the manifest. Vertical padding and offset move drawn
    // text down; line spacing is added between the lines of a text block; character spacing
    // between characters.
    int mVertPadding = 0;
    int mLineSpacing = 0;
    int mCharSpacing = 0;
    int mVertOffset = 0;
};

// The byte count of a text argument: length itself, or up to the terminating zero when it is
// negative; 0 for a null text.
std::size_t TextLength(const char* text, int length);

} // namespace Fw
