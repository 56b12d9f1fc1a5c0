#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Fw {
class Font;
}

// Texts that carry colour escapes for the font to draw, measured and cut as the reader sees them.
// Texts are UTF-8 byte strings; positions are byte positions. A colour escape is 8 bytes: a caret,
// six bytes (the hexadecimal RRGGBB, or "oldclr" for the colour the text is drawn in) and a caret.
// Only its first caret is looked at here: a caret starts an escape when the next byte is not a
// caret and at least seven bytes follow it. Two carets stand for one caret; a caret with fewer
// than seven bytes after it is an ordinary character. Stateless; main thread (the fonts are the
// main thread's).

// True when the caret at p starts an 8-byte colour escape.
bool StartsColorEscape(std::string_view text, std::size_t p);

// The width in pixels of the text drawn without its escapes (a caret pair counts as one caret);
// 0 without a font.
int MeasureColoredText(Fw::Font* font, std::string_view text);

// The pieces of text between the separators. With skipEmpty, empty pieces are left out; without
// it, a separator at the very end gives a last empty piece. An empty text gives no pieces; an
// empty separator matches nowhere. With colorCodes, escapes and caret
// pairs are never cut, and each piece starts with the colour escape that was in effect where it
// begins, so a piece drawn on its own keeps the colour the text had reached there.
std::vector<std::string> SplitColoredText(
    std::string_view text, std::string_view separator, bool skipEmpty, bool colorCodes);

// The words of each paragraph: SplitColoredText at separator, colour codes off.
std::vector<std::vector<std::string>> SplitParagraphsIntoWords(
    const std::vector<std::string>& paragraphs, std::string_view separator, bool skipEmpty);

// Turns every backslash followed by 'n' into one newline byte.
void UnescapeNewlines(std::string& text);

// The font's height plus its line-spacing offset; 0 without a font. Text boxes step their lines by
// this plus the font's vertical padding, as the framework's text blocks do.
int FontLineHeight(const Fw::Font* font);
