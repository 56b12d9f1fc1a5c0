/*
 * Checks the JPEG decoder by encoding small pictures in memory, decoding the bytes and looking at
 * single pixels. Each test builds raw samples or takes a ready two-colour file, and passes the
 * bytes through DecodeJpeg into a JpegDecoded, which keeps result, message and picture together.
 * Since the coding is lossy, colours are compared with a tolerance, while the picture's size must
 * match exactly. Damaged input is made by cutting or patching a good file.
 */
#include "support/ImageFixtures.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

struct JpegDecoded {
    bool ok = false;
    std::string error;
    ImageLib::ImageBits image;
    std::uint32_t At(int x, int y) { return image.LockBits(true)[y * image.GetWidth() + x]; }
};

void DecodeJpeg(const std::string& bytes, JpegDecoded& out)
{
    out.ok = ImageLib::DecodeJPEG(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.image, out.error);
}

// Lossy coding moves flat colours by a step or two.
::testing::AssertionResult Near(std::uint32_t expected, std::uint32_t actual, int tolerance = 3)
{
    // Each byte is compared on its own, alpha included, so an error in one channel can't carry
    // into the next: 0xC0 against 0xBE differs by 2 and passes.
    for (int shift = 0; shift < 32; shift += 8) {
        int e = int((expected >> shift) & 0xFF), a = int((actual >> shift) & 0xFF);
        if (std::abs(e - a) > tolerance)
            return ::testing::AssertionFailure()
                << std::hex << "expected 0x" << expected << ", got 0x" << actual;
    }
    return ::testing::AssertionSuccess();
}

// 16 × 32 RGB: the top half one colour, the bottom half another (each half whole MCUs).
std::string TwoColourJpeg(std::uint32_t top, std::uint32_t bottom)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            // The change at y = 16 falls on a block edge, so no block holds a mix of both colours.
            std::uint32_t c = y < 16 ? top : bottom;
            rgb.insert(rgb.end(), { std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c) });
        }
    return TestSupport::WriteJpegBytes(rgb, 16, 32, 3, JCS_RGB);
}

} // namespace

TEST(ImageLibJpegTest, DecodesColourRowsTopToBottomAndOpaque)
{
    JpegDecoded d;
    DecodeJpeg(TwoColourJpeg(0xC01020, 0x2040E0), d);
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_EQ(16, d.image.GetWidth());
    ASSERT_EQ(32, d.image.GetHeight());
    // Both points lie well inside their half; swapped halves or swapped red and blue would miss by
    // far more than the tolerance.
    EXPECT_TRUE(Near(0xFFC01020, d.At(3, 2)));
    EXPECT_TRUE(Near(0xFF2040E0, d.At(12, 29)));
    EXPECT_EQ(0xFFu, d.At(15, 31) >> 24);
}

TEST(ImageLibJpegTest, GreyPicturesGiveEqualChannels)
{
    std::vector<std::uint8_t> grey;
    // The level depends on the column only, 0 to 230 in steps of 10, so one row is enough to
    // check.
    for (int i = 0; i < 24 * 8; ++i)
        grey.push_back(std::uint8_t(i % 24 * 10));
    JpegDecoded d;
    DecodeJpeg(TestSupport::WriteJpegBytes(grey, 24, 8, 1, JCS_GRAYSCALE), d);
    ASSERT_TRUE(d.ok) << d.error;
    for (int x = 0; x < 24; ++x) {
        std::uint32_t p = d.At(x, 4);
        std::uint32_t v = p & 0xFF;
        // The level may drift, but the three channels must still agree exactly, since they come
        // from one grey sample.
        EXPECT_EQ(0xFF000000u | v << 16 | v << 8 | v, p);
        EXPECT_NEAR(x * 10, int(v), 4);
    }
}

TEST(ImageLibJpegTest, CmykPicturesAreConvertedToRgb)
{
    // Stored the Adobe way (inverted, 255 = no ink), which the library's writer marks.
    std::vector<std::uint8_t> cmyk;
    for (int i = 0; i < 16 * 16; ++i)
        cmyk.insert(cmyk.end(), { 255, 0, 0, 255 }); // no cyan, full magenta and yellow: red
    JpegDecoded d;
    DecodeJpeg(TestSupport::WriteJpegBytes(cmyk, 16, 16, 4, JCS_CMYK), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_TRUE(Near(0xFFFF0000, d.At(8, 8), 4));
}

TEST(ImageLibJpegTest, FileCutShortDecodesAsFarAsItGoes)
{
    // Flat top rows, then noise, so that most of the file is picture data.
    std::vector<std::uint8_t> rgb;
    std::uint32_t seed = 3;
    for (int i = 0; i < 64 * 64; ++i) {
        // The fixed seed gives the same file on every run; the unsigned product simply wraps at 32
        // bits.
        seed = seed * 1103515245u + 12345u;
        std::uint8_t noise = std::uint8_t(seed >> 16);
        if (i < 64 * 16)
            rgb.insert(rgb.end(), { 0xC0, 0x10, 0x20 });
        else
            rgb.insert(rgb.end(), { noise, std::uint8_t(noise * 3), std::uint8_t(noise * 7) });
    }
    std::string whole = TestSupport::WriteJpegBytes(rgb, 64, 64, 3, JCS_RGB);
    JpegDecoded d;
    // The 16 flat rows pack into little room and the 48 noisy ones don't, so a cut at two thirds
    // falls in the noise and leaves the pixel at (3, 2) readable.
    DecodeJpeg(whole.substr(0, whole.size() * 2 / 3), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(64, d.image.GetWidth());
    EXPECT_EQ(64, d.image.GetHeight());
    EXPECT_TRUE(Near(0xFFC01020, d.At(3, 2)));
    EXPECT_EQ(d.error, "Premature end of JPEG file") << "a picture read in part says so";
    // The same d is used again, so this also checks that a whole file clears the message left by
    // the cut one.
    DecodeJpeg(whole, d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.error, "") << "the whole file";
}

TEST(ImageLibJpegTest, BadFilesFailWithTheLibrarysMessage)
{
    std::string good = TwoColourJpeg(0xFFFFFF, 0);
    // The frame header (SOF0) holds the height and width right after its length and precision.
    std::string huge = good;
    std::size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, sof);
    // After 2 marker bytes, 2 of length and 1 of precision, the height starts at sof + 5 and the
    // width at sof + 7, high byte first: 0xFD * 256 + 0xE8 = 65000.
    huge[sof + 5] = huge[sof + 7] = char(0xFD); // 65000: within the library's limit, past ours
    huge[sof + 6] = huge[sof + 8] = char(0xE8);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    std::vector<Case> cases = {
        { "empty", "", "Empty input file" },
        { "wrong signature", "GIF89a" + good.substr(6), "Not a JPEG file" },
        { "header only", good.substr(0, 2), "" },
        { "65000 x 65000", huge, "too large" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new result for each case, so that no message is left over from the one before.
        JpegDecoded d;
        DecodeJpeg(c.bytes, d);
        EXPECT_FALSE(d.ok);
        EXPECT_FALSE(d.error.empty());
        EXPECT_NE(std::string::npos, d.error.find(c.error)) << d.error;
    }
}
