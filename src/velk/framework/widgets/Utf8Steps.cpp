/*
 * Steps through UTF-8 text by byte position and converts between characters and code points.
 * Utf8SequenceLength is the one judge of what is well formed, and the other readers build on it. A
 * byte that belongs to no valid sequence counts as a character of its own, so stepping through
 * damaged text still advances and loses nothing.
 */
#include "velk/framework/widgets/Utf8Steps.h"

namespace Fw {

namespace {

unsigned Byte(const std::string& text, int pos)
{
    // Without the cast, bytes from 0x80 up could become negative where char is signed, and the
    // mask tests and comparisons would fail.
    return static_cast<unsigned char>(text[static_cast<std::size_t>(pos)]);
}

bool IsContinuation(unsigned b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

int Utf8SequenceLength(const std::string& text, int pos)
{
    const int size = static_cast<int>(text.size());
    if (pos < 0 || pos >= size)
        return 0;
    const unsigned lead = Byte(text, pos);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned code = 0;
    // The smallest code that needs this length. Longer spellings of smaller codes are refused: C0
    // 80 decodes to 0, below 0x80, and yields 0.
    unsigned lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > size)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned b = Byte(text, pos + i);
        if (!IsContinuation(b))
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Surrogates and codes above 0x10FFFF are not characters, even when their bytes have the right
    // pattern.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

int Utf8Next(const std::string& text, int pos)
{
    const int size = static_cast<int>(text.size());
    if (pos >= size)
        return size;
    const int length = Utf8SequenceLength(text, pos);
    return pos + (length > 0 ? length : 1);
}

int Utf8Prev(const std::string& text, int pos)
{
    if (pos <= 0)
        return 0;
    // A character is at most four bytes: the nearest start within them whose sequence ends at
    // pos; otherwise the single byte before pos stands alone.
    for (int start = pos - 1; start >= 0 && start >= pos - 4; --start) {
        // In 61 C3 A9 from 3, A9 is skipped and C3 has length 2 = 3 - 1, so the result is 1. In 61
        // 80 from 2, the 61 ends too early and the stray 80 stands alone at 1.
        if (!IsContinuation(Byte(text, start)))
            return Utf8SequenceLength(text, start) == pos - start ? start : pos - 1;
    }
    return pos - 1;
}

// Moves a position inside a character back to its start and leaves boundaries alone: in 61 C3 A9,
// 2 becomes 1, while 1 stays. Three bytes back are enough, as that is the furthest a position
// inside a four-byte character can be from its lead.
int Utf8Floor(const std::string& text, int pos)
{
    const int size = static_cast<int>(text.size());
    if (pos <= 0)
        return 0;
    if (pos >= size)
        return size;
    for (int start = pos - 1; start >= 0 && start >= pos - 3; --start) {
        if (!IsContinuation(Byte(text, start)))
            return start + Utf8SequenceLength(text, start) > pos ? start : pos;
    }
    return pos;
}

int Utf8CodeAt(const std::string& text, int pos)
{
    const int length = Utf8SequenceLength(text, pos);
    // A malformed byte is returned as its own value, so a lone E9 gives 233, the same as the valid
    // pair C3 A9. Positions outside the text give 0.
    if (length == 0)
        return pos >= 0 && pos < static_cast<int>(text.size()) ? static_cast<int>(Byte(text, pos)) : 0;
    if (length == 1)
        return static_cast<int>(Byte(text, pos));
    static constexpr unsigned kLeadMask[5] = { 0, 0, 0x1F, 0x0F, 0x07 };
    unsigned code = Byte(text, pos) & kLeadMask[length];
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (Byte(text, pos + i) & 0x3F);
    return static_cast<int>(code);
}

// Gives an empty string for codes Utf8SequenceLength would refuse. Otherwise six bits go into each
// trailing byte and the rest into the lead: 0x20AC becomes E2 82 AC.
std::string Utf8Encode(int code)
{
    std::string out;
    const auto c = static_cast<unsigned>(code);
    if (code < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace Fw
