/*
 * Checks how font data turns bytes into character codes, finds glyphs and kerning in a layer,
 * limits the number of layers, and loads a descriptor from disk. The lookup tests fill a layer by
 * hand and call PrepareLookups before any search, because that step puts the records in order and
 * ties the kerning pairs to them. The loading test compares a good, a faulty and an absent file,
 * and reads the reasons for failure from the log.
 */
#include "velk/framework/font/FontData.h"

#include "support/FontFixtures.h"
#include "support/ScopedLog.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

namespace {

using Fw::FontData;
using Fw::FontLayer;
using Fw::GlyphRecord;

// The length is kept apart from the bytes so that a row can cut a sequence short while its
// remaining bytes are still in memory; the decoder must go by the length alone.
struct DecodeCase {
    std::string bytes;
    std::size_t available;
    int code;
    int byteCount;
};

TEST(FontDataDecodeTest, Utf8)
{
    // An invalid sequence gives code 0 and one byte, while the end of the text gives code 0 and no
    // bytes, so a caller can tell them apart. For C3 A9 the low bits 3 and 0x29 join to 3 * 64 +
    // 41 = 0xE9.
    const DecodeCase cases[] = {
        { "A", 1, 'A', 1 },
        { "\xC3\xA9", 2, 0xE9, 2 },
        { "\xE2\x80\x99x", 4, 0x2019, 3 },
        { "\xF0\x9F\x98\x80", 4, 0x1F600, 4 },
        { "\xC3\xA9", 1, 0, 1 }, // cut short by the length
        { "\xC3", 1, 0, 1 },
        { "\xC0\x80", 2, 0, 1 }, // overlong
        { "\xED\xA0\x80", 3, 0, 1 }, // surrogate
        { "\xF4\x90\x80\x80", 4, 0, 1 }, // beyond U+10FFFF
        { "\x80", 1, 0, 1 }, // continuation without lead
        { "", 0, 0, 0 },
    };
    for (const DecodeCase& c : cases) {
        // Starts at a value no row expects, so a decoder that left the count unset would be
        // noticed, even for empty input.
        int bytes = -1;
        EXPECT_EQ(Fw::DecodeUtf8(c.bytes.data(), c.available, bytes), c.code) << c.bytes;
        EXPECT_EQ(bytes, c.byteCount) << c.bytes;
    }
}

TEST(FontDataDecodeTest, SingleByte)
{
    int bytes = 0;
    // The code has to come out as 195 and not as a negative number, even where char is signed.
    EXPECT_EQ(Fw::DecodeSingleByte("\xC3\xA9", 2, bytes), 0xC3);
    EXPECT_EQ(bytes, 1);
    EXPECT_EQ(Fw::DecodeSingleByte("", 0, bytes), 0);
    EXPECT_EQ(bytes, 0);
}

GlyphRecord Glyph(int code, int width)
{
    GlyphRecord g;
    g.code = std::uint16_t(code);
    g.width = std::int16_t(width);
    return g;
}

TEST(FontLayerTest, LookupsAfterPreparing)
{
    FontLayer layer(nullptr, "MAIN");
    // The records are out of order on purpose, and the space appears twice. The sort has to keep
    // equal codes in their given order, so that the space of width 4 is found and not the extra
    // one of width 0.
    layer.mGlyphs = { Glyph('V', 9), Glyph(' ', 4), Glyph('A', 8), Glyph(0xE9, 7), Glyph(' ', 0) };
    layer.mKerningPairs
        = { { 'V', 'A', -3 }, { 'o', 'T', -1 }, { 'A', 'V', -2 }, { 'y', 'A', -4 }, { 'x', 0xE9, 5 } };
    layer.PrepareLookups();

    for (std::size_t i = 1; i < layer.mGlyphs.size(); ++i)
        EXPECT_LE(layer.mGlyphs[i - 1].code, layer.mGlyphs[i].code);
    EXPECT_EQ(layer.FindGlyph('A').width, 8);
    EXPECT_EQ(layer.FindGlyph(' ').width, 4) << "the list's own record comes before the extra space";
    EXPECT_EQ(layer.FindGlyph('Q').width, 0);
    EXPECT_EQ(&layer.FindGlyph('Q'), &FontLayer::EmptyGlyph());
    // Records hold 16-bit codes. A larger code must find nothing and must not be cut down to
    // 0xF600 and searched for.
    EXPECT_EQ(&layer.FindGlyph(0x1F600), &FontLayer::EmptyGlyph());

    const GlyphRecord& a = layer.FindGlyph('A');
    // Pairs are grouped under their second character: 'A' gets the ones starting with 'V' and 'y'.
    // The pair 'o' 'T' has no glyph to belong to.
    EXPECT_EQ(a.kerningCount, 2);
    EXPECT_EQ(layer.KerningOffset('V', a), -3);
    EXPECT_EQ(layer.KerningOffset('y', a), -4);
    EXPECT_EQ(layer.KerningOffset('x', a), 0);
    EXPECT_EQ(layer.KerningOffset('A', layer.FindGlyph('V')), -2);
    EXPECT_EQ(layer.KerningOffset('x', layer.FindGlyph(0xE9)), 5);
    EXPECT_EQ(layer.FindGlyph(' ').kerningCount, 0);
    EXPECT_EQ(layer.KerningOffset('A', FontLayer::EmptyGlyph()), 0);
}

TEST(FontLayerTest, EmptyLayerFindsNothing)
{
    FontLayer layer(nullptr, "");
    layer.PrepareLookups();
    EXPECT_EQ(&layer.FindGlyph('a'), &FontLayer::EmptyGlyph());
}

TEST(FontDataTest, ThreeLayersAtMost)
{
    FontData data;
    EXPECT_NE(data.AddLayer("A"), nullptr);
    EXPECT_NE(data.AddLayer("B"), nullptr);
    EXPECT_NE(data.AddLayer("C"), nullptr);
    EXPECT_EQ(data.AddLayer("D"), nullptr);
    EXPECT_EQ(data.GetLayerCount(), 3);
    EXPECT_EQ(data.FindLayer("B"), data.GetLayer(1));
    EXPECT_EQ(data.FindLayer("D"), nullptr);
}

TEST(FontDataTest, LoadFromFileTellsWhetherTheDescriptorLoaded)
{
    TestSupport::ScopedLog log("FontData");
    TestSupport::TestImageFiles images;
    const std::string good = log.Dir().Write("good.txt", "CreateLayer Main; LayerSetAscent Main 9;");
    const std::string bad = log.Dir().Write("bad.txt", "CreateLayer Main;\n\nLayerSetAscent Main nine;");

    Fw::FontDataPtr loaded(new FontData());
    EXPECT_TRUE(loaded->LoadFromFile(good, true));
    EXPECT_TRUE(loaded->mLoaded);
    EXPECT_TRUE(loaded->mUtf8);
    EXPECT_EQ(loaded->mDecoder, &Fw::DecodeUtf8);
    EXPECT_EQ(loaded->mPath, good);
    // The result tells whether this call loaded the file, not whether the font is usable.
    EXPECT_FALSE(loaded->LoadFromFile(good, true)) << "a loaded font is not loaded again";

    Fw::FontDataPtr failed(new FontData());
    EXPECT_FALSE(failed->LoadFromFile(bad, false));
    EXPECT_FALSE(failed->mLoaded);
    Fw::FontDataPtr missing(new FontData());
    EXPECT_FALSE(missing->LoadFromFile(log.Dir().Str() + "/absent.txt", false));

    Debug::FlushLog();
    const std::string content = log.Content();
    EXPECT_NE(
        content.find("Font descriptor '" + bad + "', line 3: Invalid Parameters Format"), std::string::npos)
        << content;
    EXPECT_NE(content.find("absent.txt' cannot be read"), std::string::npos) << content;
}

} // namespace
