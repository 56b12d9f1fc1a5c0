/*
 * Checks the text value writer by exact output, then pairs it with the text reader. One writer is
 * fed numbers, flags, tokens, separators and vectors, and the stream's text is compared after each
 * step; further cases cover a stream that has already failed and enum values outside their range.
 * The last case writes a row of mixed values with explicit blanks between them and reads them back
 * in the same order, since the text carries no names or types to find a value by.
 */
#include "velk/_tesk/archive/SaverTxt.h"

#include "velk/_tesk/archive/LoaderTxt.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(SaverTxtTest, FormatsValuesAsText)
{
    std::ostringstream out;
    VFS::ValueOutTxt values(out);
    // Returns the text written since the last call and empties the buffer, so each expectation
    // sees only its own output. The writer keeps its reference to `out`, which is why the buffer
    // is replaced and not the stream.
    const auto take = [&out] {
        std::string text = out.str();
        out.str("");
        return text;
    };

    std::int32_t ints[3] = { 1, -2, 3 };
    EXPECT_EQ(values.Int(ints, 3), 3);
    EXPECT_EQ(take(), "1 -2 3");
    EXPECT_EQ(values.Int(ints, 0), 0);
    EXPECT_EQ(take(), "");

    std::uint32_t big = 4294967295u;
    values.Unsigned(&big, 1);
    EXPECT_EQ(take(), "4294967295");

    std::uint16_t shorts[2] = { 65535, 7 };
    values.Short(shorts, 2);
    EXPECT_EQ(take(), "65535 7");

    // 1000000 shortens to 1e+06, yet 1234567 keeps all seven digits; a stream's default precision
    // of six would give 1.23457e+06.
    float floats[5] = { 0.5f, 100.0f, 1000000.0f, 1234567.0f, 0.1f };
    values.Float(floats, 5);
    EXPECT_EQ(take(), "0.5 100 1e+06 1234567 0.1");

    bool bools[2] = { true, false };
    values.Bool(bools, 2);
    EXPECT_EQ(take(), "1 0");

    char token[] = "name";
    // The length 3 decides how much is written, not the terminating NUL, so "name" gives "nam".
    VFS::TokenBuf buffer { token, 3 };
    EXPECT_TRUE(values.Token(buffer));
    EXPECT_TRUE(values.Separator(VFS::Separator { " , " }));
    EXPECT_EQ(values.Chars(token, 4), 4);
    EXPECT_EQ(take(), "nam , name");

    // A vector is written with its element count in front: an empty one is "0" and { 4, 5 }
    // becomes "2 4 5".
    std::vector<int> empty;
    EXPECT_TRUE(VFS::SerializeValue(values, empty));
    EXPECT_EQ(take(), "0");
    std::vector<int> list { 4, 5 };
    EXPECT_TRUE(VFS::SerializeValue(values, list));
    EXPECT_EQ(take(), "2 4 5");
}

TEST(SaverTxtTest, FailedStreamWritesNothing)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    VFS::ValueOutTxt values(out);
    std::int32_t ints[2] = { 1, 2 };
    EXPECT_EQ(values.Int(ints, 2), 0);
    char chars[] = "ab";
    EXPECT_EQ(values.Chars(chars, 2), 0);
}

TEST(SaverTxtTest, EnumsAreWrittenByNameAndClamped)
{
    // The names lie in one block, each ended by a NUL, in order from the lower bound 1, so 2 picks
    // "two". -4 and 9 fall outside 1 to 3 and take the nearest end.
    const VFS::TheEnumInfo info(1, 3, "one\0two\0three\0");
    for (const auto& [value, name] :
        { std::pair { 2, "two" }, std::pair { -4, "one" }, std::pair { 9, "three" } }) {
        std::ostringstream out;
        VFS::ValueOutTxt values(out);
        VFS::EnumValueRef ref { &info, value };
        EXPECT_TRUE(VFS::SerializeValue(values, ref));
        EXPECT_EQ(out.str(), name);
    }
}

// What the text writer writes, the text reader reads back.
TEST(SaverTxtTest, TextRoundTrip)
{
    std::ostringstream out;
    VFS::ValueOutTxt writer(out);
    std::int32_t point[2] = { -3, 7 };
    float vector3[3] = { 0.25f, -1.5f, 3e-5f };
    std::uint32_t big = 3000000000u;
    std::uint16_t small = 40000;
    bool flags[2] = { true, false };
    std::vector<int> list { 9, 8, 7 };
    VFS::SerializeValue(writer, point);
    // Arrays end without a blank, so without this separator "-3 7" and "0.25" would run together
    // as "-3 70.25".
    VFS::SerializeValue(writer, VFS::Separator { " " });
    VFS::SerializeValue(writer, vector3);
    VFS::SerializeValue(writer, VFS::Separator { " " });
    VFS::SerializeValue(writer, big);
    VFS::SerializeValue(writer, VFS::Separator { " " });
    VFS::SerializeValue(writer, small);
    VFS::SerializeValue(writer, VFS::Separator { " " });
    writer.Bool(flags, 2);
    VFS::SerializeValue(writer, VFS::Separator { " " });
    VFS::SerializeValue(writer, list);
    VFS::SerializeValue(writer, VFS::Separator { " " });
    std::string tail = "rest of the text";
    VFS::SerializeValue(writer, tail);

    std::istringstream in(out.str());
    VFS::ValueInpTxt reader(in);
    std::int32_t point2[2] = {};
    float vector32[3] = {};
    std::uint32_t big2 = 0;
    std::uint16_t small2 = 0;
    // Starts as the opposite of the written flags, so a read that stores nothing cannot pass.
    bool flags2[2] = { false, true };
    std::vector<int> list2;
    std::string tail2;
    EXPECT_TRUE(VFS::SerializeValue(reader, point2));
    EXPECT_TRUE(VFS::SerializeValue(reader, vector32));
    EXPECT_TRUE(VFS::SerializeValue(reader, big2));
    EXPECT_TRUE(VFS::SerializeValue(reader, small2));
    EXPECT_EQ(reader.Bool(flags2, 2), 2);
    EXPECT_TRUE(VFS::SerializeValue(reader, list2));
    // The reads above get past the blanks between values without help; before the string the
    // separator is consumed explicitly, and the string then takes the rest, inner blanks included.
    VFS::SerializeValue(reader, VFS::Separator { " " });
    EXPECT_TRUE(VFS::SerializeValue(reader, tail2));

    EXPECT_EQ(point2[0], -3);
    EXPECT_EQ(point2[1], 7);
    EXPECT_EQ(vector32[0], 0.25f);
    EXPECT_EQ(vector32[1], -1.5f);
    // Compared exactly: 3e-5f has no exact decimal-to-binary match, so the text must carry enough
    // digits to give the same float again.
    EXPECT_EQ(vector32[2], 3e-5f);
    EXPECT_EQ(big2, big);
    EXPECT_EQ(small2, small);
    EXPECT_TRUE(flags2[0]);
    EXPECT_FALSE(flags2[1]);
    EXPECT_EQ(list2, list);
    EXPECT_EQ(tail2, tail);
}

} // namespace
