#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

// Text helpers shared by the whole program. Byte strings hold UTF-8 (or single-byte) text; "wide"
// text is UTF-16 in std::u16string. Classification is ASCII only, whatever the C library's locale.

// Parses a decimal integer, or a hexadecimal one when an 'x' or 'X' stands at index 1 (counting a
// leading '-'): "0x1F" is 31, "-x10" is -16, "-0x10" fails. No white space and no '+' are allowed.
// The value wraps in 32 bits. On failure out is 0 and the result false.
bool StringToInt(std::string_view text, int& out);

// Parses [-]digits[.digits] with no exponent: "1e5" fails, "." and "-" give 0. On failure out is 0
// and the result false.
bool StringToDouble(std::string_view text, double& out);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// The byte in lower case when it is an ASCII capital, else unchanged.
inline char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes leading and trailing spaces, tabs, newlines, vertical tabs, form feeds and carriage returns.
std::string Trim(std::string_view text);

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a plain space) and cr (a newline). An '&'
// that does not start one of them is kept with the text after it.
std::string XmlDecode(std::string_view text);
std::u16string XmlDecodeW(std::u16string_view text);

// printf-style formatting into a new string. Texts longer than 1,048,448 characters give the empty
// string, as does a format the C library rejects.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Byte-wise comparison after folding ASCII case, '/' to '\' and five code page 1251 letter pairs;
// folded bytes compare as signed 8-bit values. A byte 0 ends a text as the end of the view does.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
// As CompareNoCase; count receives the number of leading characters that matched.
int CompareNoCaseCounted(std::string_view a, std::string_view b, std::size_t& count);

// UTF-16 to the default code page (UTF-8); the empty string when the text is not valid UTF-16.
std::string WideToNarrow(std::u16string_view wide);

// Converts length bytes of UTF-8 into buffer (capacity units, the terminating 0 included) and
// returns the number of units written before the 0. Throws utf8::exception: invalid_utf8 or
// invalid_code_point on malformed input, not_enough_room when the text is cut short or does not fit.
std::size_t Utf8ToWide(const char* text, std::size_t length, char16_t* buffer, std::size_t capacity);

// Validating conversions; they throw utf8::exception on malformed input.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
