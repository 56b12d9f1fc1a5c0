/*
 * Builds GIF files in memory, decodes them with ImageLib::DecodeGIF and compares the 32-bit pixels
 * with the colours that went in. Decode fills a Decoded with the result flag, the message and the
 * image, and a test reads pixels through At once the flag is known to be true. Pattern gives the
 * colour index for a position, so PatternIndices can write a picture and the test can work out the
 * expected pixel without keeping a copy. Two kinds of bad input are kept apart: picture data that
 * ends early still succeeds, with a message and a transparent remainder, while a file with no
 * usable picture is refused.
 */
#include "support/ImageFixtures.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <gtest/gtest.h>

using TestSupport::GifBuilder;
using TestSupport::Opaque;

namespace {

// Eight colours, so the indexes 0 to 7 fit in three bits. The entries carry no alpha, which is why
// expected pixels go through Opaque. Pattern relies on the count of eight.
const std::vector<std::uint32_t> kColors
    = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080, 0x123456, 0xABCDEF };

struct Decoded {
    bool ok = false;
    std::string error;
    ImageLib::ImageBits image;
    // Rows are packed without padding, so pixel (x, y) sits at y * width + x. There is no range
    // check, so call it only after a successful decode and inside the image.
    std::uint32_t At(int x, int y) { return image.LockBits(true)[y * image.GetWidth() + x]; }
};

void Decode(const std::string& bytes, Decoded& out)
{
    out.ok = ImageLib::DecodeGIF(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.image, out.error);
}

// Index of pixel (x, y) in a test pattern that uses all eight colours.
std::uint8_t Pattern(int x, int y)
{
    // Both factors are odd, so any eight neighbours in a row or column show eight different
    // indexes, and a shifted row or column is noticed. Pixel (2, 1) gives (6 + 5) % 8 = 3.
    return std::uint8_t((x * 3 + y * 5) % 8);
}

std::vector<std::uint8_t> PatternIndices(int width, int height)
{
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(Pattern(x, y));
    return indices;
}

} // namespace

TEST(GifDecoderTest, DecodesPixelsThroughGlobalAndLocalTables)
{
    for (bool local : { false, true }) {
        SCOPED_TRACE(local ? "local table" : "global table");
        std::vector<std::uint32_t> table = kColors;
        // In the local case the global table holds two unrelated colours, so a decoder that
        // ignored the local table would give wrong pixels.
        GifBuilder gif(12, 7, local ? std::vector<std::uint32_t> { 0x111111, 0x222222 } : table, "GIF87a");
        gif.Picture(12, 7, PatternIndices(12, 7), false, local ? table : std::vector<std::uint32_t> {}, 3)
            .Trailer();
        Decoded d;
        Decode(gif.Bytes(), d);
        ASSERT_TRUE(d.ok) << d.error;
        // The message has to be empty as well, because a successful decode can still report
        // incomplete data.
        EXPECT_EQ(d.error, "") << "a whole picture";
        ASSERT_EQ(12, d.image.GetWidth());
        ASSERT_EQ(7, d.image.GetHeight());
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(Opaque(kColors[Pattern(x, y)]), d.At(x, y)) << x << "," << y;
    }
}

TEST(GifDecoderTest, LongPicturesGrowTheCodeWidthAndClearAFullTable)
{
    // 256 colours of pseudo-random pixels fill the 4096-entry table several times over.
    std::vector<std::uint32_t> table;
    for (std::uint32_t i = 0; i < 256; ++i)
        table.push_back(i * 0x010203u & 0xFFFFFF);
    std::vector<std::uint8_t> indices;
    std::uint32_t seed = 7;
    for (int i = 0; i < 160 * 120; ++i) {
        seed = seed * 1103515245u + 12345u;
        // About one pixel in seven takes a new random index and the others repeat the one before,
        // which mixes runs with changes. The very first pixel has nothing to repeat and falls back
        // to 0.
        indices.push_back(std::uint8_t((seed >> 16) % 7 == 0 ? (seed >> 8) & 0xFF
                : indices.empty()                            ? 0
                                                             : indices.back()));
    }
    GifBuilder gif(160, 120, table);
    gif.Picture(160, 120, indices).Trailer();
    Decoded d;
    Decode(gif.Bytes(), d);
    ASSERT_TRUE(d.ok) << d.error;
    const std::uint32_t* pixels = d.image.LockBits(true);
    for (std::size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(Opaque(table[indices[i]]), pixels[i]) << i;
}

TEST(GifDecoderTest, GraphicControlMakesItsIndexTransparent)
{
    GifBuilder gif(8, 4, kColors);
    gif.Comment("made by a test")
        .GraphicControl(5)
        .Picture(8, 4, PatternIndices(8, 4), false, {}, 3)
        .Trailer();
    Decoded d;
    Decode(gif.Bytes(), d);
    ASSERT_TRUE(d.ok) << d.error;
    // A transparent pixel is 0 as a whole, not the table colour with its alpha removed. Pixel (7,
    // 0) has index 21 % 8 = 5 and must come out as 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Pattern(x, y) == 5 ? 0u : Opaque(kColors[Pattern(x, y)]), d.At(x, y));
}

TEST(GifDecoderTest, InterlacedRowsLandInPassOrder)
{
    // Row y is painted with colour y % 8, so each row tells where it landed.
    for (int height : { 10, 3, 1, 9 }) {
        SCOPED_TRACE(height);
        std::vector<std::uint8_t> indices;
        for (int y = 0; y < height; ++y)
            indices.insert(indices.end(), 5, std::uint8_t(y % 8));
        GifBuilder gif(5, height, kColors);
        gif.Picture(5, height, indices, true, {}, 3).Trailer();
        Decoded d;
        Decode(gif.Bytes(), d);
        ASSERT_TRUE(d.ok) << d.error;
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(Opaque(kColors[y % 8]), d.At(4, y)) << "row " << y;
    }
}

TEST(GifDecoderTest, AnimatedFileGivesItsFirstFrameAtItsOwnSize)
{
    std::vector<std::uint8_t> first(6 * 3, 1), second(6 * 3, 2);
    // The screen is 40 × 30 but the frames are 6 × 3, so the size checks below tell whether the
    // image follows the frame or the screen.
    GifBuilder gif(40, 30, kColors);
    gif.Netscape(0).GraphicControl(-1).Picture(6, 3, first, false, {}, 3);
    gif.GraphicControl(-1).Picture(6, 3, second, false, {}, 3).Trailer();
    Decoded d;
    Decode(gif.Bytes(), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(6, d.image.GetWidth());
    EXPECT_EQ(3, d.image.GetHeight());
    // The last pixel of the first frame has colour 1. Colour 2 here would mean that the second
    // frame had been drawn over it.
    EXPECT_EQ(Opaque(kColors[1]), d.At(5, 2));
}

TEST(GifDecoderTest, IndexesPastTheColourTableAreTransparentBlack)
{
    // A four-entry table, pixels using indexes 0 to 7; also a file with no table at all.
    std::vector<std::uint8_t> indices = PatternIndices(8, 2);
    for (bool noTable : { false, true }) {
        SCOPED_TRACE(noTable ? "no table" : "short table");
        GifBuilder gif(8, 2,
            noTable ? std::vector<std::uint32_t> {}
                    : std::vector<std::uint32_t>(kColors.begin(), kColors.begin() + 4));
        gif.Picture(8, 2, indices, false, {}, 3).Trailer();
        Decoded d;
        Decode(gif.Bytes(), d);
        ASSERT_TRUE(d.ok) << d.error;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t i = Pattern(x, y);
                // With the short table, index 3 is the last one with a colour and index 4 already
                // gives 0. Without a table the result is 0 throughout, yet the decode still
                // succeeds.
                EXPECT_EQ(!noTable && i < 4 ? Opaque(kColors[i]) : 0u, d.At(x, y));
            }
    }
}

TEST(GifDecoderTest, DataThatStopsEarlyLeavesTheRestTransparent)
{
    std::vector<std::uint8_t> indices(16 * 16, 3);
    // With a minimum code size of 3, the clear code is 8, the end code is 9 and the first free
    // entry is 10. Codes start at 4 bits and are packed from the low bits up, so clear followed by
    // end is the byte 0x98.
    std::vector<std::uint8_t> codes = TestSupport::LzwEncode(indices, 3);
    // Cases: the data cut short (no end code, no terminator), an end code right after the clear
    // code, a first code that is no literal, a code past the next free entry, and a full table
    // that is not cleared.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> codeStream;
        int minCodeSize;
    };
    // Three bytes hold at most six 4-bit codes. After the clear code, five codes can give no more
    // than 1 + 2 + 3 + 4 + 5 = 15 of the 256 pixels. In the last case, a minimum of 12 would need
    // 13-bit codes, while GIF codes stop at 12 bits.
    std::vector<Case> cases = {
        { "cut", std::vector<std::uint8_t>(codes.begin(), codes.begin() + 3), 3 },
        { "end code first", { 0x08 | (0x09 << 4), 0 }, 3 }, // clear (8), end (9), 4-bit codes
        { "no literal first", { 0x08 | (0x0A << 4), 0 }, 3 }, // clear, then code 10 (the next free entry)
        { "code past next", { 0x08 | (0x03 << 4), 0x0F }, 3 }, // clear, 3, then 15 > next (10)
        { "bad minimum code size", { 0 }, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifBuilder gif(16, 16, kColors);
        gif.RawPicture(16, 16, c.minCodeSize, c.codeStream);
        std::string bytes = gif.Bytes();
        // The builder ended the data with an empty block. Dropping that byte makes the file stop
        // in the middle of the picture.
        if (std::string(c.name) == "cut")
            bytes.pop_back();
        Decoded d;
        Decode(bytes, d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(0u, d.At(15, 15));
        EXPECT_EQ(d.error, "the picture data ends before the picture is complete");
    }
    // The full-table case, with enough colours to fill 4096 entries long before the end.
    std::vector<std::uint32_t> table;
    for (std::uint32_t i = 0; i < 256; ++i)
        table.push_back(0x010101u * i);
    std::vector<std::uint8_t> noisy;
    std::uint32_t seed = 1;
    for (int i = 0; i < 200 * 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        noisy.push_back(std::uint8_t(seed >> 16));
    }
    GifBuilder gif(200, 200, table);
    // The final false keeps the encoder from clearing the table once it is full.
    gif.Picture(200, 200, noisy, false, {}, 8, false).Trailer();
    Decoded d;
    Decode(gif.Bytes(), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(Opaque(table[noisy[0]]), d.At(0, 0));
    // Entries 258 to 4095 are added at most one per code, and a code gives at least one pixel, so
    // pixel 1000, at (0, 5), is decoded well before the table is full.
    EXPECT_EQ(Opaque(table[noisy[1000]]), d.At(1000 % 200, 1000 / 200));
    EXPECT_EQ(0u, d.At(199, 199));
}

TEST(GifDecoderTest, RefusesFilesWithoutAPicture)
{
    std::vector<std::uint8_t> one(4, 0);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // Errors are matched by a fragment of the message. In "trailer first" a picture does follow,
    // but the trailer has already ended the file. In "cut table" the 20 bytes are the 13-byte
    // header and 7 of the table's 24 bytes.
    std::vector<Case> cases = {
        { "wrong signature", GifBuilder(2, 2, kColors, "GIF90a").Picture(2, 2, one).Bytes(),
            "wrong signature" },
        { "short signature", "GIF8", "wrong signature" },
        { "empty", "", "wrong signature" },
        { "trailer first", GifBuilder(2, 2, kColors).Trailer().Picture(2, 2, one).Bytes(), "trailer" },
        { "no picture", GifBuilder(2, 2, kColors).Comment("x").Bytes(), "ends before the first picture" },
        { "zero width", GifBuilder(2, 2, kColors).Picture(0, 2, {}).Bytes(), "zero width" },
        { "cut descriptor", GifBuilder(2, 2, kColors).Byte(',').Byte(0).Byte(0).Bytes(), "image descriptor" },
        { "cut table", GifBuilder(2, 2, kColors).Bytes().substr(0, 20), "global colour table" },
        { "too large", GifBuilder(2, 2, kColors).RawPicture(65535, 65535, 8, { 0 }).Bytes(), "too large" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d;
        Decode(c.bytes, d);
        EXPECT_FALSE(d.ok);
        EXPECT_NE(std::string::npos, d.error.find(c.error)) << d.error;
    }
}

TEST(GifDecoderTest, SkipsStrayBytesAndUnknownExtensionsBeforeThePicture)
{
    GifBuilder gif(2, 1, kColors);
    // A stray zero, then an extension: introducer 0x21, label 0x01, a block of two bytes and the
    // empty block that ends it. Skipping has to follow the block lengths to arrive at the picture.
    gif.Byte(0x00).Byte(0x21).Byte(0x01).Byte(2).Byte('h').Byte('i').Byte(0);
    gif.Picture(2, 1, { 6, 7 }, false, {}, 3).Trailer();
    Decoded d;
    Decode(gif.Bytes(), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(Opaque(kColors[7]), d.At(1, 0));
}
