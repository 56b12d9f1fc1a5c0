/*
 * Measures and decodes text with inline codes; it draws nothing. MeasureTextLine walks one line
 * through the font's decoder, steps over codes and remembers the latest break, so the end it
 * reports can serve as the start of the next line. ParseColorCode turns the bytes after a caret
 * into a colour and leaves the closing byte unread. The walk does not call it, because a colour
 * code takes no width. Neither function keeps state between calls.
 */
#include "velk/framework/font/TextLayout.h"

#include "velk/core/IntClamp.h"
#include "velk/framework/font/Font.h"

#include <algorithm>
#include <cstring>

namespace {

// True when the text at position holds word (bounds checked).
bool HasWordAt(const char* text, std::size_t size, std::size_t position, const char* word)
{
    // Testing position first keeps the unsigned subtraction from wrapping when a code is cut off
    // by the end of the text.
    const std::size_t n = std::strlen(word);
    return position <= size && size - position >= n && std::memcmp(text + position, word, n) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

int MeasureTextLine(Fw::Font* font, const char* text, int length, int, int* limitEnd)
{
    const std::size_t size = Fw::TextLength(text, length);
    const int limit = limitEnd ? *limitEnd : -1;
    long long width = 0;
    int previous = 0;
    std::size_t lastBreak = 0; // 0: no break yet (a break at the very start is never taken)
    long long widthAtBreak = 0;
    // Starting as if after a space keeps leading spaces from becoming breaks; in a run of spaces
    // only the first one counts.
    bool previousWasSpace = true;
    std::size_t position = 0;
    while (position < size) {
        int bytes = 0;
        int c = font->DecodeChar(text + position, size - position, bytes);
        if (c == 0 || bytes <= 0)
            break;
        const char next = position + 1 < size ? text[position + 1] : '\0';
        const bool hasNext = position + 1 < size;
        if (c == '^' && hasNext) {
            if (next == '^') {
                bytes = 2;
            } else if (next != '!') {
                // previous is left alone, so the next character is still spaced against the one
                // before the code. A truncated code can carry position past size, hence the clamp
                // after the loop.
                position += 8;
                continue;
            } else if (HasWordAt(text, size, position + 2, "endl")) {
                position += 7;
                break;
            } else if (HasWordAt(text, size, position + 2, "tab")) {
                if (!previousWasSpace) {
                    lastBreak = position;
                    widthAtBreak = width;
                }
                width += font->TabWidth();
                position += 6;
                previous = ' ';
                previousWasSpace = true;
                continue;
            } else {
                // Drawing skips other codes that begin with "^!", so they take no width here.
                position += 7;
                continue;
            }
        } else if (c == ' ') {
            if (!previousWasSpace) {
                lastBreak = position;
                widthAtBreak = width;
            }
        } else if (c == '\r' && hasNext && next == '\n') {
            position += 2;
            break;
        } else if (c == '\n') {
            position += hasNext && next == '\r' ? 2 : 1;
            break;
        } else if (c == '\\' && hasNext && next == 'n') {
            position += 2;
            break;
        }
        const int w = font->CharWidthAfter(c, previous);
        // With characters 10 wide and a limit of 50, "abc def" would reach 60 at 'e', so the line
        // ends at position 3 with width 30.
        if (limit >= 0 && width + w > limit && lastBreak > 0) {
            width = widthAtBreak;
            position = lastBreak;
            break;
        }
        width += w;
        position += std::size_t(bytes);
        previous = c;
        previousWasSpace = c == ' ';
    }
    position = std::min(position, size);
    if (limitEnd)
        *limitEnd = int(position);
    return ClampToInt(width);
}

int ParseColorCode(
    const char* bytes, std::size_t available, Tesk::Color& colour, const Tesk::Color& defaultColour)
{
    if (HasWordAt(bytes, available, 0, "oldclr")) {
        colour = defaultColour;
        return 6;
    }
    // Each digit shifts the 255 up four bits: "FF8000" gives 0xFFFF8000, while "80" alone gives
    // 0xFF80.
    std::uint32_t value = 255;
    int read = 0;
    while (read < 6 && std::size_t(read) < available) {
        const int digit = HexDigit(bytes[read]);
        if (digit < 0)
            break;
        value = value * 16 + std::uint32_t(digit);
        ++read;
    }
    colour = Tesk::MultiplyColor(defaultColour, Tesk::Color(value));
    return read;
}
