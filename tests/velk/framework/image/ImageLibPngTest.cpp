/*
 * Checks PNG decoding and writing against exact ARGB values, which lossless coding allows. Tests
 * describe a picture as a PngFixture of raw row bytes, have the fixture writer turn it into a file
 * in memory, and decode that through DecodePng into a PngDecoded. One test goes through the disk
 * instead, writing with WritePNG and reading back with LoadPNG. The failure cases cut or patch
 * good files at fixed byte offsets, so they depend on the layout of the PNG signature and header
 * chunk.
 */
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

using TestSupport::PngFixture;

namespace {

struct PngDecoded {
    bool ok = false;
    std::string error;
    ImageLib::ImageBits image;
    // Copies the picture into a vector, row by row without gaps, so that a test can compare it
    // whole with one EXPECT_EQ.
    std::vector<std::uint32_t> Pixels()
    {
        const std::uint32_t* p = image.LockBits(true);
        return std::vector<std::uint32_t>(p, p + image.GetWidth() * image.GetHeight());
    }
};

void DecodePng(const std::string& bytes, PngDecoded& out)
{
    out.ok = ImageLib::DecodePNG(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.image, out.error);
}

PngFixture Rgba8(int width, int height, const std::vector<std::uint32_t>& argb, bool interlaced = false)
{
    PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced, {}, {}, {} };
    // PNG stores a pixel as red, green, blue, alpha, while the tests write ARGB: 0x80102030
    // becomes the bytes 10 20 30 80.
    for (std::uint32_t c : argb) {
        f.rows.push_back(std::uint8_t(c >> 16));
        f.rows.push_back(std::uint8_t(c >> 8));
        f.rows.push_back(std::uint8_t(c));
        f.rows.push_back(std::uint8_t(c >> 24));
    }
    return f;
}

// A 13 × 11 picture with every pixel different (odd sizes exercise all interlace passes).
std::vector<std::uint32_t> Gradient(int width, int height)
{
    // Red gives the column and green the row, which makes the pixels differ. Only alpha is reduced
    // modulo 256, so the picture may be at most 16 wide and 12 high: at x = 16 the red value 272
    // would spill into alpha, and at y = 12 the green value 276 into red.
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb.push_back(std::uint32_t((x * 19 + y * 7) % 256) << 24 | std::uint32_t(x * 17) << 16
                | std::uint32_t(y * 23) << 8 | std::uint32_t((x + y) * 5));
    return argb;
}

} // namespace

TEST(ImageLibPngTest, DecodesEveryColourTypeToArgb)
{
    struct Case {
        const char* name;
        PngFixture fixture;
        std::vector<std::uint32_t> expected;
    };
    std::vector<Case> cases;
    cases.push_back({ "rgb 8", { 2, 1, PNG_COLOR_TYPE_RGB, 8, false, { 10, 20, 30, 250, 128, 0 }, {}, {} },
        { 0xFF0A141E, 0xFFFA8000 } });
    // The second pixel is fully transparent yet must keep its white, so colours are not multiplied
    // by alpha.
    cases.push_back({ "rgba 8", Rgba8(2, 1, { 0x80102030, 0x00FFFFFF }), { 0x80102030, 0x00FFFFFF } });
    // Only two alpha entries for three colours: index 2 has none and therefore comes out opaque.
    cases.push_back({ "palette with tRNS",
        { 4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, { 0, 1, 2, 1 },
            { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } }, { 0, 128 } },
        { 0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x8000FF00 } });
    // Pixels are packed from the high bits down: 00, 01, 10, and the last two bits only fill up
    // the byte.
    cases.push_back({ "palette 2-bit",
        { 3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, { 0b00011000 }, { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 } },
            {} },
        { 0xFF010203, 0xFF040506, 0xFF070809 } });
    cases.push_back({ "grey 1-bit", { 3, 1, PNG_COLOR_TYPE_GRAY, 1, false, { 0b10100000 }, {}, {} },
        { 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF } });
    // Low depths are stretched to the full range: two bits give steps of 255 / 3 = 85, so level 1
    // becomes 0x55.
    cases.push_back({ "grey 2-bit", { 4, 1, PNG_COLOR_TYPE_GRAY, 2, false, { 0b00011011 }, {}, {} },
        { 0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF } });
    // Four bits give steps of 17: the high half 3 becomes 0x33 and the low half C becomes 0xCC.
    cases.push_back({ "grey 4-bit", { 2, 1, PNG_COLOR_TYPE_GRAY, 4, false, { 0x3C }, {}, {} },
        { 0xFF333333, 0xFFCCCCCC } });
    cases.push_back({ "grey 8", { 2, 1, PNG_COLOR_TYPE_GRAY, 8, false, { 7, 200 }, {}, {} },
        { 0xFF070707, 0xFFC8C8C8 } });
    cases.push_back({ "grey alpha 8", { 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, { 90, 60 }, {}, {} },
        { 0x3C5A5A5A } });
    // Both bytes of each 16-bit sample are the same, so cutting off the low byte and scaling with
    // rounding give the same result: 0x1212 becomes 0x12 either way.
    cases.push_back({ "rgb 16",
        { 2, 1, PNG_COLOR_TYPE_RGB, 16, false,
            { 0x12, 0x12, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x01, 0x01, 0xFE, 0xFE }, {}, {} },
        { 0xFF12FF00, 0xFF8001FE } });
    cases.push_back({ "rgba 16",
        { 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, { 0x40, 0x40, 0x50, 0x50, 0x60, 0x60, 0x7F, 0x7F }, {},
            {} },
        { 0x7F405060 } });
    cases.push_back(
        { "grey 16", { 1, 1, PNG_COLOR_TYPE_GRAY, 16, false, { 0xAB, 0xAB }, {}, {} }, { 0xFFABABAB } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngDecoded d;
        DecodePng(TestSupport::WritePngBytes(c.fixture), d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(c.expected, d.Pixels());
    }
}

TEST(ImageLibPngTest, InterlacedPicturesComeOutWhole)
{
    std::vector<std::uint32_t> argb = Gradient(13, 11);
    PngDecoded d;
    DecodePng(TestSupport::WritePngBytes(Rgba8(13, 11, argb, true)), d);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(argb, d.Pixels());

    // 16-bit and interlaced together.
    PngFixture deep { 3, 9, PNG_COLOR_TYPE_GRAY, 16, true, {}, {}, {} };
    // 27 samples fill the 3 × 9 picture, and the largest, 26 * 9 = 234, still fits a byte.
    for (int i = 0; i < 27; ++i) {
        deep.rows.push_back(std::uint8_t(i * 9));
        deep.rows.push_back(std::uint8_t(i * 9));
    }
    PngDecoded g;
    DecodePng(TestSupport::WritePngBytes(deep), g);
    ASSERT_TRUE(g.ok) << g.error;
    std::vector<std::uint32_t> pixels = g.Pixels();
    // The multiplication copies the level into three channels: 9 gives 0x090909.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(0xFF000000u | 0x010101u * std::uint32_t(i * 9), pixels[i]) << i;
}

TEST(ImageLibPngTest, WrittenImagesReadBackUnchanged)
{
    TestSupport::TempDir dir;
    std::vector<std::uint32_t> argb = Gradient(13, 11);
    Fw::MemoryImage image;
    image.SetBits(argb.data(), 13, 11, false);
    std::string path = (dir.Path() / "photo.png").string();
    ASSERT_TRUE(ImageLib::WritePNG(path, image));

    PakFile* file = PakFOpen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    // LoadPNG reads from a file the caller has opened, and the caller closes it, whether or not
    // the load worked.
    PngDecoded d;
    d.ok = ImageLib::LoadPNG(file, d.image, &d.error);
    PakFClose(file);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(argb, d.Pixels());

    // The folder does not exist, and WritePNG must report that instead of creating it.
    EXPECT_FALSE(ImageLib::WritePNG((dir.Path() / "missing" / "photo.png").string(), image));
    // An image without pixels must fail without leaving an empty file behind.
    Fw::MemoryImage empty;
    EXPECT_FALSE(ImageLib::WritePNG((dir.Path() / "empty.png").string(), empty));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png"));
}

TEST(ImageLibPngTest, DamagedFilesFailWithTheReason)
{
    std::string good = TestSupport::WritePngBytes(Rgba8(13, 11, Gradient(13, 11)));
    // A header that claims 100 000 × 100 000 pixels: the IHDR chunk with its CRC patched.
    PngFixture small = Rgba8(1, 1, { 0 });
    std::string huge = TestSupport::WritePngBytes(small);
    // PNG numbers are stored high byte first: 100000 = 0x000186A0 is written as 00 01 86 A0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            huge[at + i] = char(v >> (24 - 8 * i));
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width is at 16
    // and the height at 20.
    put32(16, 100000);
    put32(20, 100000);
    // This has to follow both size changes. The sum covers the 4 type bytes and 13 data bytes from
    // offset 12, and is stored at 12 + 17 = 29. With a stale sum the file would fail for its CRC
    // and never reach the size check.
    put32(
        29, std::uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(huge.data() + 12), 17)));

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The end chunk takes 12 bytes and the CRC before it 4, so dropping 30 reaches into the
    // compressed pixels. Keeping 20 stops right after the width.
    std::vector<Case> cases = {
        { "cut in the image data", good.substr(0, good.size() - 30),
            "the file ends before the picture does" },
        { "cut in the header", good.substr(0, 20), "the file ends before the picture does" },
        { "wrong signature", "\x89PNX" + good.substr(4), "wrong signature" },
        { "empty", "", "wrong signature" },
        { "100000 x 100000", huge, "too large: 100000 x 100000" },
    };
    std::string badCrc = good;
    // The stored CRC takes bytes 29 to 32, so this spoils the sum and leaves the header's fields
    // as they were.
    badCrc[30] ^= 0x55; // inside IHDR
    cases.push_back({ "bad header CRC", badCrc, "CRC" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngDecoded d;
        DecodePng(c.bytes, d);
        EXPECT_FALSE(d.ok);
        EXPECT_NE(std::string::npos, d.error.find(c.error)) << d.error;
    }
}
