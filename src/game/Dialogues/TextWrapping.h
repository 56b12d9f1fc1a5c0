#pragma once

#include <string>
#include <vector>

namespace Fw {
class Font;
}

// Word-wrapping of colour-coded text (ColoredText.h) to a width in pixels, as text boxes lay out
// their text. Main thread (the fonts are the main thread's).

// The paragraphs' words laid out in lines no wider than maxWidth by this accounting: a word is as
// wide as MeasureColoredText says, and each space between words counts as 1 pixel whatever the font
// draws. A word that does not fit starts a new line; a word as wide as maxWidth or wider is cut at
// character boundaries (never inside a colour escape, a caret pair or a UTF-8 sequence). An empty
// paragraph is an empty line. Lines end with a newline byte, except the last. With justify, lines
// are stretched to the widest line (JoinWrappedLines). Without a font or with a maxWidth of 0 or
// less nothing can be fitted: each paragraph becomes one line of its words.
std::string WrapParagraphs(
    const std::vector<std::vector<std::string>>& paragraphs, Fw::Font* font, int maxWidth, bool justify);

// The lines (each but the last ending with a newline byte) joined into one text. With a target
// width above 0, each line that is not the last and is not followed by an empty line is stretched
// until it is at least that wide (measured without its colour escapes): one more space per gap
// between words, the gaps taken from left to right, pass after pass. A line without spaces, or a
// font whose spaces have no width, stays as it is.
std::string JoinWrappedLines(const std::vector<std::string>& lines, Fw::Font* font, int targetWidth);
