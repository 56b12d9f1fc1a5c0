#pragma once

#include "velk/core/Color.h"

#include <cstddef>

namespace Fw {
class Font;
}

// Layout of text with inline codes. Codes are recognised on single bytes:
//   "^^"                     a literal caret
//   '^' + 6 hex digits + '^' a colour multiplied into the call's default colour (any byte may
//                            stand in the closing caret's place; the code is 8 bytes whatever
//                            its digits)
//   "^oldclr^"               back to the call's default colour
//   "^!tab" + 1 byte         a tab (4 spaces wide); a line may break before it
//   "^!endl" + 1 byte        ends the line
//   '^' '!' + 5 more bytes   any other such code is skipped (no width, nothing drawn)
//   CR LF, LF CR, LF, and the two characters '\' 'n' end the line.
// A caret at the very end of a text is an ordinary character.

// Flags of the line and block layout.
enum TextFlags : int {
    TextAlignCentre = 0x0, // bits 0-1: 0 centred on x, 1 left edge at x, 2 right edge at x, 3 as 1
    TextAlignLeft = 0x1,
    TextAlignRight = 0x2,
    TextAlignMask = 0x3,
    TextTop = 0x4, // y is the line's (and the block's) top
    TextBottom = 0x8, // y is the line's (and the block's) bottom
    TextBaseline = 0x10, // y is the line's baseline; a block is centred on y
    TextMeasureOnly = 0x1000, // measure, draw nothing
};

// Indexed by the horizontal bits it tells how far a line moves left (width × factor / 2);
// indexed by (flags >> 2) & 3 how far a block moves up.
inline constexpr int kTextAlignFactor[4] = { 1, 0, 2, 0 };

// Measures one line of text (length bytes; negative: up to the terminating zero) and finds where
// it ends. limitEnd (may be null) carries a width limit in (-1 or any negative: none) and
// receives the byte position where the line ended: after its line end, or at the last space or
// tab code that follows a non-space when the next character would pass the limit (that space
// starts the next line). A line may reach the limit exactly; a word longer than the limit with no
// earlier break is kept whole. Returns the line's width.
int MeasureTextLine(Fw::Font* font, const char* text, int length, int flags, int* limitEnd);

// Reads the colour code that follows a caret (at most available bytes): "oldclr" gives the
// default colour (6 bytes read); otherwise up to six hexadecimal digits, shifted into 255 (so
// six digits give 0xFFRRGGBB), multiplied channel by channel into the default colour (255 × 255
// gives 254). Returns the number of bytes read.
int ParseColorCode(
    const char* bytes, std::size_t available, Tesk::Color& colour, const Tesk::Color& defaultColour);
