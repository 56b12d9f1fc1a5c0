/*
 * Parses numbers, changes ASCII case, decodes a few entities, formats, compares and converts
 * between UTF-8 and UTF-16, sharing no state but one constant table. The comparisons all end in
 * CompareNoCaseCounted, which reads that table; both decoders are one template, and the variadic
 * formatter hands its arguments to the va_list one. Failure shows in different ways: the parsers
 * return false with 0 in out, formatting and WideToNarrow give an empty string, and the other
 * conversions throw.
 */
#include "velk/core/TextUtils.h"

#include <utf8.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Folding of the case-insensitive comparison: ASCII letters to upper case, '/' to '\', and the
// code page 1251 pairs that lie outside the contiguous Cyrillic block.
constexpr std::array<std::uint8_t, 256> MakeFoldTable()
{
    std::array<std::uint8_t, 256> table {};
    // Every byte starts as itself, so those not listed below, the contiguous Cyrillic block
    // included, match only themselves.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    table['/'] = '\\';
    table[0x83] = 0x81;
    table[0xA2] = 0xA1;
    table[0xB3] = 0xB2;
    table[0xB4] = 0xA5;
    table[0xBE] = 0xBD;
    return table;
}

constexpr std::array<std::uint8_t, 256> kFold = MakeFoldTable();

template <typename Char> std::basic_string<Char> XmlDecodeImpl(std::basic_string_view<Char> text)
{
    struct Entity {
        std::string_view name;
        Char value;
    };
    static constexpr Entity kEntities[] = {
        { "lt", '<' },
        { "amp", '&' },
        { "gt", '>' },
        { "quot", '"' },
        { "apos", '\'' },
        { "nbsp", ' ' },
        { "cr", '\n' },
    };
    // Entity names are ASCII, so widening each byte lets one table serve both character types. The
    // match is case-sensitive: "&LT;" stays as it is.
    const auto nameIs = [](std::basic_string_view<Char> name, std::string_view entity) {
        if (name.size() != entity.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (name[i] != static_cast<Char>(static_cast<unsigned char>(entity[i])))
                return false;
        return true;
    };

    std::basic_string<Char> out;
    // An entity is always longer than the single character replacing it, so the output never
    // outgrows this reservation.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Char c = text[i];
        if (c != '&') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Takes the nearest semicolon, however far away; a name that spans other text simply
        // matches no entity.
        const std::size_t semicolon = text.find(Char(';'), i + 1);
        const Entity* found = nullptr;
        if (semicolon != std::basic_string_view<Char>::npos) {
            const auto name = text.substr(i + 1, semicolon - i - 1);
            for (const Entity& entity : kEntities)
                if (nameIs(name, entity.name))
                    found = &entity;
        }
        if (found) {
            out.push_back(found->value);
            // Decoded output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
            i = semicolon + 1;
        } else {
            // Not an entity: the '&' is plain text, and so is everything after it.
            out.push_back(c);
            // Only the '&' is consumed and scanning resumes right behind it, so a later entity is
            // still found: "& &gt;" gives "& >".
            ++i;
        }
    }
    return out;
}

} // namespace

bool StringToInt(std::string_view text, int& out)
{
    // Set before any check, so each failing return leaves 0 behind.
    out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    // Unsigned arithmetic makes the 32-bit wrap-around well defined.
    std::uint32_t value = 0;
    std::uint32_t base = 10;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        std::uint32_t digit;
        if (IsDigit(c))
            digit = static_cast<std::uint32_t>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (base == 10 && (c == 'x' || c == 'X') && i == 1 && value == 0) {
            // The marker adds no digit and can be accepted only once, since base is 16 afterwards.
            // It needs a value of 0 so far: "1x10" fails, while "0x" alone passes as 0.
            base = 16;
            continue;
        } else
            return false;
        value = value * base + digit;
    }
    // Negating in unsigned arithmetic covers the lowest int too: "-2147483648" is exact, and
    // "4294967297" wraps to 1.
    out = static_cast<int>(negative ? 0u - value : value);
    return true;
}

bool StringToDouble(std::string_view text, double& out)
{
    out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    double value = 0;
    std::size_t i = negative ? 1 : 0;
    // Stops at the first '.' or at the end of the text. A second '.' is met by the fraction loop,
    // where it is no digit and fails the parse.
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (!IsDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    double weight = 0.1;
    // The increment steps over the '.'; when there was none, i is already past the end and the
    // loop does not run. For "12.5" it adds 5 * 0.1 to 12.
    for (++i; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        value += (text[i] - '0') * weight;
        weight /= 10;
    }
    out = negative ? -value : value;
    return true;
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = FoldAscii(c);
    return out;
}

std::string Trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Text made up of white space alone ends here; beyond this point last is at least first, so
    // the length below is 1 or more.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::string XmlDecode(std::string_view text)
{
    return XmlDecodeImpl(text);
}

std::u16string XmlDecodeW(std::u16string_view text)
{
    return XmlDecodeImpl(text);
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = StrFormat(format, args);
    va_end(args);
    return out;
}

std::string StrFormat(const char* format, va_list args)
{
    // Texts up to 8,191 characters are formatted on the stack. Longer ones are allowed up to the
    // capacity that doubling 8,191 reaches once it is 1,000,000 or more.
    constexpr std::size_t kStackCapacity = 8191;
    // Doubles 8,191 seven times, giving 1,048,448; the sixth doubling, 524,224, is still below
    // 1,000,000.
    constexpr std::size_t kLongest = [] {
        std::size_t capacity = kStackCapacity;
        while (capacity < 1000000)
            capacity *= 2;
        return capacity;
    }();

    char stackBuffer[kStackCapacity + 1];
    va_list copy;
    // vsnprintf uses up the list it is given, so both passes work on a copy and args stays fresh
    // for the second.
    va_copy(copy, args);
    // The result is the length of the full text even when the buffer cut it short, which is how
    // the second pass knows its exact size.
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    const auto needed = static_cast<std::size_t>(length);
    if (needed <= kStackCapacity)
        return std::string(stackBuffer, needed);
    if (needed > kLongest)
        return {};

    // vsnprintf's terminating 0 lands on the string's own terminator.
    std::string out(needed, '\0');
    va_copy(copy, args);
    std::vsnprintf(out.data(), needed + 1, format, copy);
    va_end(copy);
    return out;
}

int CompareNoCaseCounted(std::string_view a, std::string_view b, std::size_t& count)
{
    for (std::size_t i = 0;; ++i) {
        // Past its end a view reads as byte 0, so the shorter text differs there, or both end
        // together.
        const auto ca = static_cast<std::uint8_t>(i < a.size() ? a[i] : '\0');
        const auto cb = static_cast<std::uint8_t>(i < b.size() ? b[i] : '\0');
        // Letters fold to upper case, so '_' (95) sorts after 'B' (66). As signed values, bytes
        // from 0x80 up are negative and sort before ASCII, and even before the end of a text.
        const auto fa = static_cast<std::int8_t>(kFold[ca]);
        const auto fb = static_cast<std::int8_t>(kFold[cb]);
        // Only byte 0 folds to 0, so equal folds with ca at 0 mean that both texts have ended.
        // "Data/a" against "data\B" stops at index 5 with count 5 and result -1.
        if (fa != fb || ca == 0) {
            count = i;
            return fa - fb;
        }
    }
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t count;
    return CompareNoCaseCounted(a, b, count);
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return CompareNoCase(a, b) == 0;
}

std::string WideToNarrow(std::u16string_view wide)
{
    // Unlike Utf16ToUtf8, this turns malformed input into an empty result, which a caller cannot
    // tell from empty input.
    try {
        return utf8::utf16to8(wide);
    } catch (const utf8::exception&) {
        return {};
    }
}

std::size_t Utf8ToWide(const char* text, std::size_t length, char16_t* buffer, std::size_t capacity)
{
    const std::u16string wide = utf8::utf8to16(std::string_view(text, length));
    // One unit is kept for the terminating 0: four units need a capacity of 5, and a capacity of 0
    // always throws. The throw comes before the first write, so buffer is then unchanged.
    if (wide.size() >= capacity)
        throw utf8::not_enough_room();
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
    buffer[wide.size()] = 0;
    return wide.size();
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    return utf8::utf8to16(text);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    return utf8::utf16to8(text);
}
