/*
 * Default text decoding and measuring for fonts, one byte per character. StringWidth walks the
 * text through NextCharWidth, which uses the virtual DecodeChar and CharWidthAfter, so a font that
 * overrides these is measured correctly without its own loop.
 */
#include "velk/framework/font/Font.h"

#include <cstring>

namespace Fw {

std::size_t TextLength(const char* text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? std::strlen(text) : std::size_t(length);
}

int Font::DecodeChar(const char* text, std::size_t available, int& byteCount)
{
    if (available == 0) {
        byteCount = 0;
        return 0;
    }
    byteCount = 1;
    return static_cast<unsigned char>(text[0]);
}

int Font::StringWidth(const char* text, int length, int previous)
{
    const std::size_t size = TextLength(text, length);
    int width = 0;
    std::size_t position = 0;
    while (position < size) {
        int bytes = 0;
        int c = 0;
        const int w = NextCharWidth(text + position, size - position, previous, bytes, c);
        // A zero code ends the text even before length is reached; the byte count test prevents an
        // endless loop.
        if (c == 0 || bytes <= 0)
            break;
        width += w;
        previous = c;
        position += std::size_t(bytes);
    }
    return width;
}

int Font::NextCharWidth(const char* text, std::size_t available, int previous, int& byteCount, int& c)
{
    c = DecodeChar(text, available, byteCount);
    return c == 0 ? 0 : CharWidthAfter(c, previous);
}

} // namespace Fw
