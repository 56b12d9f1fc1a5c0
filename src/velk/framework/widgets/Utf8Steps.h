#pragma once

#include <string>

namespace Fw {

// Character steps over UTF-8 byte strings, so that editing never splits a character. A byte that
// does not start a well-formed sequence counts as a character of its own.

// The number of bytes of the well-formed character at pos (1..4), or 0 when the bytes there do not
// form one (a stray continuation byte, a bad lead, a truncated, overlong or surrogate sequence).
int Utf8SequenceLength(const std::string& text, int pos);
// The start of the character after the one at pos (the text's length at most).
int Utf8Next(const std::string& text, int pos);
// The start of the character before pos (0 at least).
int Utf8Prev(const std::string& text, int pos);
// pos moved back to the start of the character it falls in.
int Utf8Floor(const std::string& text, int pos);
// The code point of the well-formed character at pos; the byte itself for a malformed one.
int Utf8CodeAt(const std::string& text, int pos);
// The UTF-8 bytes of a code point; empty for a surrogate or a value outside Unicode.
std::string Utf8Encode(int code);

} // namespace Fw
