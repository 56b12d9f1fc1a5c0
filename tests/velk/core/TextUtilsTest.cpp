/*
 * Checks the text helpers against fixed examples: number parsing, ASCII case and trimming, entity
 * decoding, printf-style formatting, comparison without case, and conversion between UTF-8 and
 * UTF-16. The larger groups run a table of rows through one loop and print the row's text when a
 * check fails. Output variables start from a value no row expects, so a helper that forgets to
 * write its result is noticed. Bad input is reported in different ways: a false result, an empty
 * string or an exception.
 */
#include "velk/core/TextUtils.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <climits>
#include <string>

namespace {

TEST(StringToIntTest, Table)
{
    struct Case {
        std::string text;
        bool ok;
        // Expected content of the output after the call, also for a rejected text, where it is 0.
        // For wrapped numbers it is the low 32 bits read as signed: 99999999999 less 23 times
        // 4294967296 leaves 1215752191.
        int value;
    } cases[] = {
        { "42", true, 42 },
        { "-42", true, -42 },
        { "0", true, 0 },
        { "007", true, 7 },
        { "0x1f", true, 31 },
        { "0XFF", true, 255 },
        { "0xDeadBeef", true, static_cast<int>(0xDEADBEEFu) },
        { "-x10", true, -16 }, // the 'x' counts at index 1, the '-' included
        { "0x", true, 0 },
        { "-", true, 0 },
        { "-0x10", false, 0 }, // its 'x' is at index 2
        { "x5", false, 0 },
        { "5x", false, 0 },
        { "0x0x1", false, 0 },
        { "ff", false, 0 },
        { "0xg", false, 0 },
        { "", false, 0 },
        { "+5", false, 0 },
        { " 5", false, 0 },
        { "12 ", false, 0 },
        { "1.5", false, 0 },
        { "--1", false, 0 },
        { std::string("1\0"
                      "2",
              3),
            false, 0 },
        // No overflow check: the value wraps in 32 bits.
        { "2147483647", true, INT_MAX },
        { "2147483648", true, INT_MIN },
        { "-2147483648", true, INT_MIN },
        { "4294967295", true, -1 },
        { "4294967296", true, 0 },
        { "99999999999", true, 1215752191 },
        { "0x80000000", true, INT_MIN },
        { "0x123456789", true, 0x23456789 },
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a parser that fails without storing 0 is caught by the second
        // check.
        int out = 12345;
        EXPECT_EQ(StringToInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
}

// Digits may be absent on either side of the point, and a lone "." or "-" still succeeds as zero,
// while empty text fails. Exponents, a leading plus, blanks and a decimal comma are refused.
TEST(StringToDoubleTest, Table)
{
    struct Case {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        { "3.25", true, 3.25 },
        { "-0.5", true, -0.5 },
        { "1.", true, 1.0 },
        { ".5", true, 0.5 },
        { "-.25", true, -0.25 },
        { "120", true, 120.0 },
        { ".", true, 0.0 },
        { "-", true, 0.0 },
        { "", false, 0.0 },
        { "1.2.3", false, 0.0 },
        { "1e5", false, 0.0 },
        { "+1", false, 0.0 },
        { " 1", false, 0.0 },
        { "1 ", false, 0.0 },
        { "12.5x", false, 0.0 },
        { "1,5", false, 0.0 },
    };
    for (const Case& c : cases) {
        // As no row expects 99, this shows that a refused text such as "12.5x" leaves 0.0 and not
        // the 12.5 read so far.
        double out = 99.0;
        EXPECT_EQ(StringToDouble(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(out, c.value) << '"' << c.text << '"';
    }
}

TEST(TextCaseTest, UpperLowerAndTrimAreAsciiOnly)
{
    // Bytes from 0x80 up must pass through unchanged. A conversion that followed a single-byte
    // locale could change 0xE0, which would damage UTF-8 text.
    EXPECT_EQ(ToUpper("abz AZ09_\xE0\xFF"), "ABZ AZ09_\xE0\xFF");
    EXPECT_EQ(ToLower("ABZ az09_\xC0\xDF"), "abz az09_\xC0\xDF");

    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // The six ASCII white-space characters go from both ends, but the blank between the letters
    // stays.
    EXPECT_EQ(Trim(" \t\n\v\f\ra b\r\n \t"), "a b");
    EXPECT_EQ(Trim("x"), "x");
    // 0xA0 is a no-break space in Latin-1, yet it can also be part of a UTF-8 sequence, so it is
    // not trimmed.
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
}

// Decoding is a single pass whose output is not read again: "&amp;lt;" becomes "&lt;" and stops
// there. Text that only looks like an entity is copied as it stands, and later entities are still
// decoded.
TEST(XmlDecodeTest, Table)
{
    struct Case {
        std::string text;
        std::string decoded;
    } cases[] = {
        { "&lt;b&gt;", "<b>" },
        { "&amp;&quot;&apos;&nbsp;", "&\"' " },
        { "line&cr;next", "line\nnext" },
        { "&amp;lt;", "&lt;" }, // decoded once
        { "&&lt;", "&<" },
        { "no entities", "no entities" },
        { "", "" },
        // An '&' that does not start a known entity is kept together with what follows it.
        { "&", "&" },
        { "x&", "x&" },
        { "AT&T", "AT&T" },
        { "&;", "&;" },
        { "&unknown;", "&unknown;" },
        { "&LT;", "&LT;" }, // names are case-sensitive
        { "&#60;", "&#60;" },
        { "a & b; c", "a & b; c" },
        { "Save & quit; &lt;now&gt;", "Save & quit; <now>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlDecode(c.text), c.decoded) << '"' << c.text << '"';

    // The UTF-16 variant follows the same rules, here with Cyrillic letters next to the entities
    // and inside an unknown one.
    EXPECT_EQ(XmlDecodeW(u"&lt;\u0416&gt;&cr;"), u"<\u0416>\n");
    EXPECT_EQ(XmlDecodeW(u"\u0416 & \u0417;"), u"\u0416 & \u0417;");
    EXPECT_EQ(XmlDecodeW(u"&"), u"&");
}

// The attribute lets the compiler check the arguments from position 2 on against the format at
// position 1. It sits on a separate declaration because GCC does not accept it in this place on a
// definition.
std::string FormatWithList(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reaches the StrFormat overload that takes a va_list. The result is kept in a local so that
// va_end runs before the return.
std::string FormatWithList(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = StrFormat(format, args);
    va_end(args);
    return out;
}

TEST(StrFormatTest, FormatsLikePrintf)
{
    EXPECT_EQ(StrFormat("%d-%s-%.2f-%x", 42, "abc", 1.5, 255), "42-abc-1.50-ff");
    EXPECT_EQ(StrFormat("%s", ""), "");
    EXPECT_EQ(FormatWithList("%05d|%-3s|", 7, "a"), "00007|a  |");
}

TEST(StrFormatTest, LongTextsAreReturnedWhole)
{
    // The two brackets make the results 8,192 to 8,194 characters long, just past 8,191, and then
    // 16,385, just past twice that, so the text has to survive more than one growth of the buffer.
    for (std::size_t length : { 8190u, 8191u, 8192u, 16383u, 20000u }) {
        const std::string arg(length, 'q');
        const std::string out = StrFormat("<%s>", arg.c_str());
        // Stops the test on a wrong length, before the next check would print two texts of
        // thousands of characters.
        ASSERT_EQ(out.size(), length + 2) << length;
        EXPECT_EQ(out, "<" + arg + ">");
    }
    // A va_list may be walked only once, so formatting again into a larger buffer needs a copy of
    // it. This long text takes that path through the va_list overload.
    const std::string big(20000, 'z');
    EXPECT_EQ(FormatWithList("%s", big.c_str()), big);
}

TEST(StrFormatTest, TextsBeyondTheLimitGiveEmpty)
{
    // Doubling 8,191 reaches 1,048,448 characters: that length is still formatted, one more is not.
    const std::string longest(1048448, 'w');
    EXPECT_EQ(StrFormat("%s", longest.c_str()), longest);
    // The result is empty and not cut off, so a caller cannot tell it from a format that really
    // gives no text.
    EXPECT_EQ(StrFormat("%s!", longest.c_str()), "");
}

TEST(CompareNoCaseTest, FoldsCaseAndSlashes)
{
    struct Case {
        std::string a;
        std::string b;
        // Only the sign of the result is promised, so the table holds -1, 0 or 1 and not a
        // distance between characters.
        int sign;
    } cases[] = {
        { "C:/Data/Images/Title.PNG", "c:\\data\\IMAGES\\title.png", 0 },
        { "/", "\\", 0 },
        { "", "", 0 },
        { "abc", "ABD", -1 },
        { "abc", "ab", 1 },
        { "ab", "abc", -1 },
        // Letters fold to upper case, so '[' (after 'Z') is greater than 'a'.
        { "[", "a", 1 },
        // Signed bytes: 0x80 is below 'A'.
        { "\x80", "A", -1 },
        { "\xFF", "\x01", -1 },
        // The code page 1251 pairs, and a Cyrillic pair that is not folded.
        { "\x83", "\x81", 0 },
        { "\xA2", "\xA1", 0 },
        { "\xB3", "\xB2", 0 },
        { "\xB4", "\xA5", 0 },
        { "\xBE", "\xBD", 0 },
        { "\xE0", "\xC0", 1 },
        // A byte 0 ends the text.
        { std::string("ab\0c", 4), "AB", 0 },
    };
    for (const Case& c : cases) {
        const int result = CompareNoCase(c.a, c.b);
        // Reduces the result to its sign: -7, for example, gives 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(EqualNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(CompareNoCaseTest, CountsMatchingCharacters)
{
    std::size_t count = 99;
    // "Data/Images/" matches "DATA\images\" for 12 characters, slashes included; then A against B
    // decides the order and ends the count.
    EXPECT_LT(CompareNoCaseCounted("Data/Images/a.png", "DATA\\images\\b.png", count), 0);
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(CompareNoCaseCounted("Same", "sAME", count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_GT(CompareNoCaseCounted("x", "", count), 0);
    EXPECT_EQ(count, 0u);
}

TEST(WideToNarrowTest, ConvertsToUtf8AndGivesEmptyOnBadInput)
{
    EXPECT_EQ(WideToNarrow(u"plain"), "plain");
    EXPECT_EQ(WideToNarrow(u"\u041F\u0440\u0438"), "\xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_EQ(WideToNarrow(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToNarrow(u""), "");
    const char16_t loneLead[] = { u'a', 0xD800, u'b' };
    // One bad unit empties the whole result; the valid 'a' before it is not returned.
    EXPECT_EQ(WideToNarrow(std::u16string_view(loneLead, 3)), "");
    const char16_t loneTrail[] = { 0xDC00 };
    EXPECT_EQ(WideToNarrow(std::u16string_view(loneTrail, 1)), "");

    const std::u16string longText(20000, u'\u044F');
    // U+044F takes two bytes in UTF-8, hence 40,000 for 20,000 letters.
    EXPECT_EQ(WideToNarrow(longText).size(), 40000u);
}

TEST(Utf8ToWideTest, WritesTerminatedUnitsWithinCapacity)
{
    const std::string text = "a\xD0\x96\xF0\x9F\x98\x80"; // 'a', U+0416, U+1F600
    char16_t buffer[8];
    // With the buffer full of '#', a missing terminator would show as extra characters in the
    // string compared below.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The capacity counts the terminator, the returned length does not: 1 + 1 + 2 units and the
    // closing zero fill exactly 5.
    EXPECT_EQ(Utf8ToWide(text.data(), text.size(), buffer, 5), 4u);
    EXPECT_EQ(std::u16string(buffer), u"a\u0416\U0001F600");

    // Four units would hold the text but not its terminator, which is already an error.
    EXPECT_THROW(Utf8ToWide(text.data(), text.size(), buffer, 4), utf8::not_enough_room);
    // Only the given number of bytes is read, so the 'c' is left out.
    EXPECT_EQ(Utf8ToWide("abc", 2, buffer, 8), 2u);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(Utf8ToWide("", 0, buffer, 1), 0u);
    // The previous call left 'a' here, so the zero proves that empty input still writes a
    // terminator.
    EXPECT_EQ(buffer[0], 0);
}

TEST(Utf8ToWideTest, MalformedInputThrows)
{
    char16_t buffer[8];
    struct Case {
        std::string text;
        // The message tells broken byte sequences from well-formed ones whose value is not
        // allowed: ED A0 80 decodes to U+D800 and F4 90 80 80 to U+110000.
        std::string what;
    } cases[] = {
        { "\xFF", "Invalid UTF-8" }, { "a\x80z", "Invalid UTF-8" },
        { "\xC0\x80", "Invalid UTF-8" }, // overlong
        { "\xED\xA0\x80", "Invalid code point" }, // surrogate
        { "\xF4\x90\x80\x80", "Invalid code point" }, // above U+10FFFF
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is checked too; the failure after the call covers the
        // case that nothing is thrown.
        try {
            Utf8ToWide(c.text.data(), c.text.size(), buffer, 8);
            ADD_FAILURE() << "no exception for " << c.what;
        } catch (const utf8::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.what);
        }
        EXPECT_THROW(Utf8ToUtf16(c.text), utf8::exception);
    }
}

TEST(UtfStringTest, RoundTripAndErrors)
{
    const std::string text = "Quorvin \xD0\x96 \xF0\x9F\x98\x80";
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"Quorvin \u0416 \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_THROW(Utf8ToUtf16("\xC3"), utf8::exception); // cut short

    const char16_t lone[] = { u'x', 0xDFFF };
    try {
        // Unlike WideToNarrow, which gives an empty string for a lone surrogate, this conversion
        // throws.
        Utf16ToUtf8(std::u16string_view(lone, 2));
        ADD_FAILURE() << "no exception";
    } catch (const utf8::invalid_utf16& e) {
        EXPECT_STREQ(e.what(), "Invalid UTF-16");
    }
}

} // namespace
