/*
 * Reads numbers, words and raw text through ValueInpTxt, and through the SerializeValue overloads
 * that build on it. Reader joins a text with a value reader over it. Calls on one reader consume
 * the text from a shared position, so in tests with several calls their order is part of the
 * check. The array calls answer how many items were moved, and an item that failed to parse can be
 * among them, so the tests compare both the count and the values.
 */
#include "velk/_tesk/archive/LoaderTxt.h"

#include <gtest/gtest.h>

#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A value reader over one text, as the archives position it on an attribute or a tag.
struct Reader {
    explicit Reader(const std::string& text)
        : input(text)
        , values(input)
    {
    }
    // Must stay declared before values, which is built from it: members are initialised in the
    // order of their declaration.
    std::istringstream input;
    VFS::ValueInpTxt values;
};

// An item is counted once it is attempted. "1 2" ends with its second number, so a third is not
// attempted and the count is 2. In "12abc" text is left after 12, so the second attempt counts,
// fails and ends the array.
TEST(LoaderTxtTest, IntArraysFollowTheCountRule)
{
    struct Case {
        const char* text;
        int count;
        int moved;
        std::vector<int> values;
    };
    const Case cases[] = {
        { "1 2 3", 3, 3, { 1, 2, 3 } },
        { "1 2", 3, 2, { 1, 2, -9 } },
        { "( 4 , 5 )", 2, 2, { 4, 5 } },
        { "-7,8", 2, 2, { -7, 8 } },
        { "1 x 3", 3, 2, { 1, -9, -9 } }, // the failed item counts and keeps its value
        { "", 1, 1, { -9 } }, // an empty attribute read as one int
        { "5", 0, 0, { -9 } },
        { "12abc", 2, 2, { 12, -9 } },
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        // The filler -9 shows which elements were left alone. The vector is sized by the expected
        // values, so with a count of 0 there is still one element to check.
        std::vector<int> items(c.values.size(), -9);
        EXPECT_EQ(r.values.Int(items.data(), c.count), c.moved) << c.text;
        EXPECT_EQ(items, c.values) << c.text;
    }
}

TEST(LoaderTxtTest, ConsecutiveArraysShareOneText)
{
    Reader r("( 1 , 2 ) ( 3 , 4 )");
    std::int32_t first[2] = {};
    std::int32_t second[2] = {};
    EXPECT_EQ(r.values.Int(first, 2), 2);
    EXPECT_EQ(r.values.Int(second, 2), 2);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(second[0], 3);
    EXPECT_EQ(second[1], 4);
    // Only " )" is left: the item counts but keeps its value, and then nothing more moves.
    EXPECT_EQ(r.values.Int(first, 1), 1);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(r.values.Int(first, 1), 0);
}

// -1 wraps to the largest value of the type: 4294967295 in 32 bits, 65535 in 16. 70000 does not
// fit 16 bits, so it fails but is counted, giving 3.
TEST(LoaderTxtTest, UnsignedAndShortWrapNegativeNumbers)
{
    Reader u("-1 4294967295");
    std::uint32_t big[2] = {};
    EXPECT_EQ(u.values.Unsigned(big, 2), 2);
    EXPECT_EQ(big[0], 4294967295u);
    EXPECT_EQ(big[1], 4294967295u);

    Reader s("-1 65535 70000");
    std::uint16_t shorts[3] = { 1, 1, 1 };
    EXPECT_EQ(s.values.Short(shorts, 3), 3);
    EXPECT_EQ(shorts[0], 65535);
    EXPECT_EQ(shorts[1], 65535);
    EXPECT_EQ(shorts[2], 1); // out of range: unchanged
}

TEST(LoaderTxtTest, FloatsTakeDegreesAndIgnoreCommasBeforeTheFirst)
{
    // The suffix d marks degrees, which are stored as radians: 90 * pi / 180 is pi / 2.
    Reader r("90d 0.5 -2e3");
    float values[3] = {};
    EXPECT_EQ(r.values.Float(values, 3), 3);
    EXPECT_FLOAT_EQ(values[0], std::numbers::pi_v<float> / 2);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], -2000.0f);

    Reader comma(", 1");
    float one = 7.0f;
    EXPECT_EQ(comma.values.Float(&one, 1), 1);
    EXPECT_EQ(one, 7.0f); // floats do not skip a leading comma
}

TEST(LoaderTxtTest, BoolsAreWordsOrNumbers)
{
    struct Case {
        const char* text;
        int moved;
        bool value;
    };
    // Unlike Int, Bool counts nothing for an empty text, and nothing for "-1" either.
    const Case cases[] = {
        { "true", 1, true },
        { "false", 1, false },
        { "0", 1, false },
        { "7", 1, true },
        { "yes", 1, false }, // unreadable: counted, unchanged
        { "", 0, false },
        { "-1", 0, false },
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        bool value = false;
        EXPECT_EQ(r.values.Bool(&value, 1), c.moved) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    Reader list("( 1 , false , true )");
    bool three[3] = {};
    EXPECT_EQ(list.values.Bool(three, 3), 3);
    EXPECT_TRUE(three[0]);
    EXPECT_FALSE(three[1]);
    EXPECT_TRUE(three[2]);
}

// SerializeValue is more lenient than Bool above: the value starts as false, and only "0" leaves
// it so.
TEST(LoaderTxtTest, BoolTransferReadsEmptyOrUnreadableTextAsTrue)
{
    for (const char* text : { "", "yes", "0" }) {
        Reader r(text);
        bool value = false;
        EXPECT_TRUE(VFS::SerializeValue(r.values, value));
        EXPECT_EQ(value, std::string(text) != "0") << text;
    }
}

TEST(LoaderTxtTest, TokensStopAtBlanksCommasAndParentheses)
{
    Reader r("  alpha,beta) gamma");
    char text[8];
    // The length is the capacity going in and the number of characters coming out, so it has to be
    // set again before a further call.
    VFS::TokenBuf token { text, 8 };
    EXPECT_TRUE(r.values.Token(token));
    EXPECT_EQ(token.length, 5);
    EXPECT_STREQ(text, "alpha");

    // The comma that ended "alpha" is still in the text and has to be taken before the next token.
    r.values.Separator(VFS::Separator { "," });
    token.length = 3;
    EXPECT_TRUE(r.values.Token(token));
    EXPECT_EQ(std::string(text, token.length), "bet"); // capacity reached: not terminated

    // The token cut off at three characters goes on where it stopped, which leaves the "a" of
    // "beta".
    token.length = 8;
    EXPECT_TRUE(r.values.Token(token));
    EXPECT_STREQ(text, "a");
    r.values.Separator(VFS::Separator { ") " });
    token.length = 8;
    EXPECT_TRUE(r.values.Token(token));
    EXPECT_STREQ(text, "gamma");
    token.length = 8;
    EXPECT_FALSE(r.values.Token(token));
}

TEST(LoaderTxtTest, CharsAndStringsTakeTheRawText)
{
    Reader r("ab cd");
    char chars[3] = {};
    // Blanks are not skipped here, so the third character is the blank itself.
    EXPECT_EQ(r.values.Chars(chars, 3), 3);
    EXPECT_EQ(std::string(chars, 3), "ab ");
    std::string rest;
    EXPECT_TRUE(VFS::SerializeValue(r.values, rest));
    EXPECT_EQ(rest, "cd");

    const std::string longText(5000, 'x');
    Reader big(longText + "y");
    std::string all = "old";
    EXPECT_TRUE(VFS::SerializeValue(big.values, all));
    // All 5001 characters arrive, and they replace "old" instead of being added to it.
    EXPECT_EQ(all, longText + "y");
}

TEST(LoaderTxtTest, IntVectorsReadTheirCountThenTheItems)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> values;
    };
    // For "2 5" the vector is resized to 2 first, so the item that never comes stays 0 and the
    // read fails. A count of 0 is valid and empties the vector.
    const Case cases[] = {
        { "3 1 2 3", true, { 1, 2, 3 } }, { "0", true, {} }, { "2 5", false, { 5, 0 } },
        { "-1 4", false, { 9 } }, // a negative count leaves the vector alone
        { "", false, { 9 } }, // no count: the size stays, no element comes
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        std::vector<int> values { 9 };
        EXPECT_EQ(VFS::SerializeValue(r.values, values), c.ok) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }

    // A damaged count does not make the reader reserve two billion elements.
    Reader damaged("2000000000 1 2");
    std::vector<int> values;
    EXPECT_FALSE(VFS::SerializeValue(damaged.values, values));
    ASSERT_LE(values.size(), 4096u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
}

TEST(LoaderTxtTest, EnumsReadByNameInAnyCase)
{
    // The names belong to the values 1 to 3 in order, each ended by a NUL. A text that matches no
    // name, the empty one included, gives the last value, 3, and still counts as read.
    const VFS::TheEnumInfo info(1, 3, "one\0two\0three\0");
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = { { "TWO", 2 }, { "one", 1 }, { "three", 3 }, { "none", 3 }, { "", 3 } };
    for (const Case& c : cases) {
        Reader r(c.text);
        VFS::EnumValueRef ref { &info, 0 };
        EXPECT_TRUE(VFS::SerializeValue(r.values, ref)) << c.text;
        EXPECT_EQ(ref.value, c.value) << c.text;
    }
    const std::string longName(40, 'q');
    Reader r(longName);
    VFS::EnumValueRef ref { &info, 1 };
    EXPECT_TRUE(VFS::SerializeValue(r.values, ref));
    EXPECT_EQ(ref.value, 3);

    // Values outside the range are clamped to its ends: -5 gives the first name and 99 the last.
    EXPECT_STREQ(info.NameOf(-5), "one");
    EXPECT_STREQ(info.NameOf(2), "two");
    EXPECT_STREQ(info.NameOf(99), "three");
}

} // namespace
