/*
 * Encodes small sample planes as JP2 files, decodes them with ImageLib::DecodeJP2 and compares the
 * 32-bit pixels. The tests cover how the number of components chooses the channels, how sample
 * depth and sign are brought to 0..255, and which damaged files must fail. DecodeJp2 fills a
 * Jp2Decoded, whose Pixels copies the image for a whole-picture comparison.
 */
#include "support/ImageFixtures.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"

#include <gtest/gtest.h>

namespace {

struct Jp2Decoded {
    bool ok = false;
    std::string error;
    ImageLib::ImageBits image;
    // Call it only after a successful decode. The copy takes width * height values in one run, as
    // the rows have no padding.
    std::vector<std::uint32_t> Pixels()
    {
        const std::uint32_t* p = image.LockBits(true);
        return std::vector<std::uint32_t>(p, p + image.GetWidth() * image.GetHeight());
    }
};

void DecodeJp2(const std::string& bytes, Jp2Decoded& out)
{
    out.ok = ImageLib::DecodeJP2(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.image, out.error);
}

} // namespace

TEST(ImageLibJp2Test, MapsOneToFourComponents)
{
    // Three pixels per plane; the coding is lossless, so values come back exactly.
    const std::vector<int> p0 = { 10, 200, 255 }, p1 = { 20, 0, 128 }, p2 = { 30, 99, 1 },
                           p3 = { 255, 64, 0 };
    struct Case {
        const char* name;
        std::vector<std::vector<int>> planes;
        std::vector<std::uint32_t> expected;
    };
    // With one or two planes the first is copied to red, green and blue, and a second is the
    // alpha. With three or four they are red, green, blue and then alpha. The first "rgb" pixel is
    // 10, 20, 30, giving 0xFF0A141E. Colour is kept where alpha is 0, as in 0x00C8C8C8.
    std::vector<Case> cases = {
        { "grey", { p0 }, { 0xFF0A0A0A, 0xFFC8C8C8, 0xFFFFFFFF } },
        { "grey and alpha", { p0, p1 }, { 0x140A0A0A, 0x00C8C8C8, 0x80FFFFFF } },
        { "rgb", { p0, p1, p2 }, { 0xFF0A141E, 0xFFC80063, 0xFFFF8001 } },
        { "rgba", { p0, p1, p2, p3 }, { 0xFF0A141E, 0x40C80063, 0x00FF8001 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jp2Decoded d;
        DecodeJp2(TestSupport::WriteJp2Bytes(c.planes, 3, 1, 8, false), d);
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(3, d.image.GetWidth());
        ASSERT_EQ(1, d.image.GetHeight());
        EXPECT_EQ(c.expected, d.Pixels());
    }
}

TEST(ImageLibJp2Test, SignedShallowAndDeepSamplesBecomeEightBitUnsigned)
{
    struct Case {
        const char* name;
        std::vector<int> samples;
        int precision;
        bool isSigned;
        std::vector<std::uint32_t> expected;
    };
    // Signed samples are first moved up by half their range, so -1 in 8 bits becomes 127, or 0x7F.
    // Deeper samples then lose their low bits: 0x1234 gives 0x12, and the 12-bit 0x010 gives 0x01.
    // A 4-bit sample is multiplied by 255 / 15 = 17, so 8 becomes 136, or 0x88.
    std::vector<Case> cases = {
        { "signed 8", { -128, -1, 0, 127 }, 8, true, { 0xFF000000, 0xFF7F7F7F, 0xFF808080, 0xFFFFFFFF } },
        { "unsigned 16", { 0, 0x1234, 0x8000, 0xFFFF }, 16, false,
            { 0xFF000000, 0xFF121212, 0xFF808080, 0xFFFFFFFF } },
        { "signed 16", { -32768, -1, 0, 32767 }, 16, true,
            { 0xFF000000, 0xFF7F7F7F, 0xFF808080, 0xFFFFFFFF } },
        { "unsigned 12", { 0, 0x010, 0x800, 0xFFF }, 12, false,
            { 0xFF000000, 0xFF010101, 0xFF808080, 0xFFFFFFFF } },
        // Shallow samples are stretched over 0..255, so their white is white.
        { "unsigned 4", { 0, 1, 8, 15 }, 4, false, { 0xFF000000, 0xFF111111, 0xFF888888, 0xFFFFFFFF } },
        { "signed 4", { -8, -1, 0, 7 }, 4, true, { 0xFF000000, 0xFF777777, 0xFF888888, 0xFFFFFFFF } },
        { "unsigned 1", { 0, 1, 1, 0 }, 1, false, { 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jp2Decoded d;
        // A single plane is decoded as grey, so one converted sample appears in three channels
        // under full alpha.
        DecodeJp2(TestSupport::WriteJp2Bytes({ c.samples }, 4, 1, c.precision, c.isSigned), d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(c.expected, d.Pixels());
    }
}

TEST(ImageLibJp2Test, BadFilesFail)
{
    std::string good = TestSupport::WriteJp2Bytes({ std::vector<int>(64, 7) }, 8, 8, 8, false);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The two cut files start as valid JP2 data, so the decoder has to notice the missing part
    // later than the signature.
    std::vector<Case> cases = {
        { "empty", "" },
        { "not a JP2 file", "\x89PNG\r\n\x1A\n" + std::string(64, 'x') },
        { "cut short", good.substr(0, good.size() / 2) },
        { "header only", good.substr(0, 60) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jp2Decoded d;
        DecodeJp2(c.bytes, d);
        EXPECT_FALSE(d.ok);
        // The wording is left open, but a failure must come with some message.
        EXPECT_FALSE(d.error.empty());
    }
}
