/*
 * Pins down the exact bytes a dumper produces when a record is serialised into it. The expected
 * string is put together by hand with Bytes, in the order in which Record::Serialize visits its
 * members, and compared as a whole. Names, separators and section marks leave no trace, keys at
 * their defaults are absent and texts carry no length, so a change in the order or width of a
 * transfer shows up as a difference.
 */
#include "velk/_tesk/archive/BinDumper.h"

#include "ArchiveSampleRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

// Expected dump bytes, built value by value.
class Bytes {
public:
    // Stores the lowest byte first whatever the host's own order: -42 arrives as 0xFFFFFFD6 and
    // becomes D6 FF FF FF. I32 and F32 pass their bit patterns through here.
    Bytes& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            mBytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    Bytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    Bytes& F32(float v) { return U32(std::bit_cast<std::uint32_t>(v)); }
    Bytes& U16(std::uint16_t v)
    {
        mBytes += static_cast<char>(v & 0xFF);
        mBytes += static_cast<char>(v >> 8);
        return *this;
    }
    Bytes& Byte(char c)
    {
        mBytes += c;
        return *this;
    }
    // Adds neither a length nor a terminator, as the dump has none either.
    Bytes& Text(const std::string& s)
    {
        mBytes += s;
        return *this;
    }
    const std::string& Str() const { return mBytes; }

private:
    std::string mBytes;
};

TEST(BinDumperTest, RecordDumpsRawValuesInFieldOrder)
{
    ArchiveSample::Record record = ArchiveSample::FilledRecord();
    VFS::BinDumper dumper;
    dumper.SetName("?");
    // These four bytes go straight to the stream and must come out ahead of the record, which
    // shows that the dump is appended to what is already there.
    dumper.GetStream().write("salt", 4);
    EXPECT_TRUE(record.Serialize(dumper));

    Bytes expected;
    // The first 3 after the note is the list's count and the second its first item. The rectangle
    // has a fixed size and so no count, and the colour takes four 32-bit numbers rather than four
    // bytes.
    expected.Text("salt")
        .I32(-42)
        .U32(4000000000u)
        .U16(65535)
        .F32(-2.25f)
        .Byte(1)
        .Byte('Z')
        .Text(record.name) // "same" equals its default and the flag writes no value
        .Byte(0) // tri-state 0
        .I32(ArchiveSample::ModeFast)
        .Text(record.note)
        .I32(3)
        .I32(3)
        .I32(-1)
        .I32(2000000)
        .I32(1)
        .I32(-2)
        .I32(300)
        .I32(40)
        .I32(10)
        .I32(20)
        .I32(30)
        .I32(40)
        .Byte(1)
        .I32(2) // children: the count, then each child
        .Text("first")
        .I32(5)
        .F32(0.5f)
        .F32(100.0f)
        .Text("second")
        .I32(-6)
        .F32(-1.5f)
        .F32(1e6f);
    EXPECT_EQ(dumper.GetBytes(), expected.Str());
}

TEST(BinDumperTest, DefaultsAndEmptyValuesDumpNothingBeyondTheirTags)
{
    ArchiveSample::Record record;
    VFS::BinDumper dumper;
    record.Serialize(dumper);
    Bytes expected;
    // The mode is dumped even at its default because it is transferred without one. After the
    // list's count come four zeros for the rectangle, then the colour 0, 0, 0, 255, a byte for
    // done and the number of children.
    expected.I32(ArchiveSample::ModeOff)
        .I32(0) // empty list: its count only
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(0)
        .I32(255)
        .Byte(0)
        .I32(0);
    EXPECT_EQ(dumper.GetBytes(), expected.Str());
}

TEST(BinDumperTest, AnswersTheBinaryArchiveQueries)
{
    VFS::BinDumper dumper;
    EXPECT_FALSE(dumper.IsLoading());
    EXPECT_TRUE(dumper.IsSaving());
    EXPECT_TRUE(dumper.IsBinary());
    EXPECT_STREQ(dumper.GetSectionName(), "");
    // No current section is tracked: the name is empty and the section counts as missing, yet the
    // navigation calls below succeed and add no bytes.
    EXPECT_TRUE(dumper.IsSectionMissing());
    EXPECT_TRUE(dumper.EnterSection("a"));
    EXPECT_TRUE(dumper.EnterNextChild());
    EXPECT_TRUE(dumper.Attrib("a"));
    EXPECT_TRUE(dumper.Value());
    EXPECT_TRUE(dumper.ResetSection());
    EXPECT_TRUE(dumper.Tag());
    EXPECT_TRUE(dumper.Tag("a"));
    dumper.LeaveSection();
    EXPECT_TRUE(dumper.GetBytes().empty());

    VFS::ValueIOStream& stream = dumper.GetValueStream();
    EXPECT_TRUE(stream.IsBinary());
    EXPECT_FALSE(stream.IsLoading());
    char token[] = "word";
    // The length 4 leaves out the terminator of the array, so just the four letters are dumped.
    VFS::TokenBuf buffer { token, 4 };
    EXPECT_TRUE(stream.Token(buffer));
    EXPECT_TRUE(stream.Separator(VFS::Separator { " , " }));
    std::int32_t ints[2] = { 1, 2 };
    // A count of 0 transfers nothing. The final comparison confirms that neither this call nor the
    // separator left bytes behind.
    EXPECT_EQ(stream.Int(ints, 0), 0);
    EXPECT_EQ(stream.Int(ints, 2), 2);
    EXPECT_EQ(dumper.GetBytes(), Bytes().Text("word").I32(1).I32(2).Str());
}

} // namespace
