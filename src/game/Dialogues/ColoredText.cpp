/*
 * Measures, splits and unescapes texts whose bytes mix visible characters with caret colour
 * escapes. StartsColorEscape is the one test for an escape, so measuring and colour-aware
 * splitting step over the same 8 bytes. Splitting paragraphs into words runs the same splitter
 * with colour handling off, so a word does not take over the colour of the word before it.
 */
#include "game/Dialogues/ColoredText.h"

#include "velk/framework/font/Font.h"

bool StartsColorEscape(std::string_view text, std::size_t p)
{
    return p + 8 <= text.size() && text[p] == '^' && text[p + 1] != '^';
}

int MeasureColoredText(Fw::Font* font, std::string_view text)
{
    if (font == nullptr) {
        return 0;
    }
    if (text.find('^') == std::string_view::npos) {
        return font->StringWidth(text.data(), static_cast<int>(text.size()), 0);
    }
    std::string stripped;
    stripped.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The pair is consumed whole; taken one byte at a time, its second caret could pass for
        // the start of an escape.
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == '^') {
            stripped += '^';
            i += 2;
        } else if (StartsColorEscape(text, i)) {
            i += 8;
        } else {
            stripped += text[i];
            ++i;
        }
    }
    return font->StringWidth(stripped.data(), static_cast<int>(stripped.size()), 0);
}

std::vector<std::string> SplitColoredText(
    std::string_view text, std::string_view separator, bool skipEmpty, bool colorCodes)
{
    std::vector<std::string> pieces;
    std::string current;
    std::string_view color; // the escape in effect after the bytes read so far
    std::string_view pieceColor; // the escape in effect where the current piece began
    const std::size_t last = text.empty() ? 0 : text.size() - 1;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (!separator.empty() && text.compare(p, separator.size(), separator) == 0) {
            // A piece that holds nothing but a colour escape has bytes in current, so it does not
            // count as empty.
            if (!skipEmpty || !current.empty()) {
                pieces.push_back(std::string(pieceColor) + current);
            }
            current.clear();
            // With colour codes on, "^FF0000^a b" cut at the space gives "^FF0000^a" and
            // "^FF0000^b".
            pieceColor = color;
            p += separator.size() - 1;
            // The loop ends after a separator on the last byte, so the final empty piece is added
            // here, with no escape in front.
            if (p == last && !skipEmpty) {
                pieces.emplace_back();
            }
            continue;
        }
        std::size_t n = 1;
        if (colorCodes && text[p] == '^') {
            if (p + 1 < text.size() && text[p + 1] == '^') {
                n = 2;
            } else if (StartsColorEscape(text, p)) {
                n = 8;
                color = text.substr(p + 1, 6) == "oldclr" ? std::string_view() : text.substr(p, 8);
            }
        }
        current.append(text.substr(p, n));
        p += n - 1;
        if (p == last) {
            pieces.push_back(std::string(pieceColor) + current);
        }
    }
    return pieces;
}

std::vector<std::vector<std::string>> SplitParagraphsIntoWords(
    const std::vector<std::string>& paragraphs, std::string_view separator, bool skipEmpty)
{
    std::vector<std::vector<std::string>> words;
    words.reserve(paragraphs.size());
    for (const std::string& paragraph : paragraphs) {
        words.push_back(SplitColoredText(paragraph, separator, skipEmpty, false));
    }
    return words;
}

void UnescapeNewlines(std::string& text)
{
    // One pass from the left finds the same pairs as repeated first-occurrence replacement: the
    // newline byte put in never forms a new pair with its neighbours.
    std::size_t out = 0;
    // The write position never passes the read position, so the text is rewritten in place. A
    // doubled backslash does not protect an 'n' after it.
    for (std::size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\\' && in + 1 < text.size() && text[in + 1] == 'n') {
            text[out++] = '\n';
            ++in;
        } else {
            text[out++] = text[in];
        }
    }
    text.resize(out);
}

int FontLineHeight(const Fw::Font* font)
{
    return font != nullptr ? font->mHeight + font->mLineSpacing : 0;
}
