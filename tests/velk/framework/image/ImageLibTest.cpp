/*
 * Checks how ImageLib finds, loads and combines image files, and the pixel helpers beside it. The
 * file tests share a fixture: Put writes generated PNG, JPEG or GIF bytes into a temporary folder,
 * Load runs LoadImageWithAlpha on a path in that folder, and At reads a pixel of the result.
 * Candidates differ in size, colour or grey level, so the pixels tell which file was picked. Some
 * tests change settings that belong to the whole process, the damage reporter and AlphaOnlyColor,
 * and put them back. The last tests work on buffers in memory and need no files.
 */
#include "velk/framework/image/ImageLib.h"
#include "support/ImageFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

using TestSupport::Opaque;

namespace {

std::string SolidTestPng(int width, int height, std::uint32_t argb)
{
    TestSupport::PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    // The samples go in as red, green, blue, alpha, the order of the file and not of the ARGB
    // argument.
    for (int i = 0; i < width * height; ++i)
        f.rows.insert(f.rows.end(),
            { std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                std::uint8_t(argb >> 24) });
    return TestSupport::WritePngBytes(f);
}

// A grey PNG whose level at (x, y) is level(x, y).
std::string GreyPng(int width, int height, const std::function<int(int, int)>& level)
{
    TestSupport::PngFixture f { width, height, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {} };
    // Rows go in from top to bottom; a level above 255 keeps only its low 8 bits.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.rows.push_back(std::uint8_t(level(x, y)));
    return TestSupport::WritePngBytes(f);
}

// A 16 × 16 picture, so a test can tell it by its width from the 2 × 2 PNG and GIF pictures. Its
// colour may shift slightly in coding.
std::string SolidJpeg(std::uint32_t rgb)
{
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) });
    return TestSupport::WriteJpegBytes(samples, 16, 16, 3, JCS_RGB);
}

// 64 x 64 of noise, so that most of the file is picture data.
std::string NoisyJpeg()
{
    std::vector<std::uint8_t> samples;
    // A fixed seed, so the file and every cut made in it are the same on each run.
    std::uint32_t seed = 7;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        samples.push_back(std::uint8_t(seed >> 16));
    }
    return TestSupport::WriteJpegBytes(samples, 64, 64, 3, JCS_RGB);
}

// The four pixels use palette entry 0, so entry 1 never shows. GIF has no loss, and tests may
// compare the colour exactly.
std::string SolidGif(std::uint32_t rgb)
{
    return TestSupport::GifBuilder(2, 2, { rgb, 0 })
        .Picture(2, 2, { 0, 0, 0, 0 }, false, {}, 2)
        .Trailer()
        .Bytes();
}

// GoogleTest makes a new object for each test, so each starts with its own folder and an image
// that has loaded nothing. Within one test mImage is reused, and a later Load has to replace what
// the earlier one left.
class ImageLibTest : public ::testing::Test {
protected:
    std::string Put(const std::string& relative, const std::string& bytes)
    {
        return mDir.Write(relative, bytes);
    }
    std::string Path(const std::string& relative) const { return (mDir.Path() / relative).string(); }

    bool Load(const std::string& relative, bool lookForAlpha = true, const std::string& alphaName = "")
    {
        return ImageLib::LoadImageWithAlpha(mImage, Path(relative), lookForAlpha, alphaName);
    }
    std::uint32_t At(int x, int y) { return mImage.LockBits(true)[y * mImage.GetWidth() + x]; }

    TestSupport::ScopedLog mLog { "ImageLibTest" }; // failed loads are logged
    TestSupport::TempDir mDir;
    ImageLib::ImageBits mImage;
};

} // namespace

TEST_F(ImageLibTest, PathWithoutExtensionTriesTheFormatsInOrder)
{
    Put("images/rock.png", SolidTestPng(2, 2, 0xFF00FF00));
    Put("images/rock.gif", SolidGif(0x0000FF));
    ASSERT_TRUE(Load("images/rock"));
    EXPECT_EQ(0xFF00FF00u, At(0, 0)) << "png comes before gif";
    // mPath keeps the path as it was asked for, without the extension that was found.
    EXPECT_EQ(Path("images/rock"), mImage.mPath);

    // With all three formats present the size decides: 16 can only be the JPEG, as the other two
    // are 2 wide.
    Put("images/rock.jpg", SolidJpeg(0xFF0000));
    ASSERT_TRUE(Load("images/rock"));
    EXPECT_EQ(16, mImage.GetWidth()) << "jpg comes first";
}

TEST_F(ImageLibTest, ExplicitExtensionTriesOnlyThatFormat)
{
    Put("images/rock.png", SolidTestPng(2, 2, 0xFF00FF00));
    Put("images/rock.jpg", SolidJpeg(0xFF0000));
    // The file on disk is rock.png: the extension counts whatever its case, and mPath keeps the
    // caller's spelling.
    ASSERT_TRUE(Load("images/rock.PNG"));
    EXPECT_EQ(0xFF00FF00u, At(1, 1));
    EXPECT_EQ(Path("images/rock.PNG"), mImage.mPath);

    // Neither the PNG nor the JPEG of the same name may stand in for the missing GIF.
    EXPECT_FALSE(Load("images/rock.gif"));
    // The bytes are a good PNG, so the load can only fail because of the name.
    Put("images/rock.bmp", SolidTestPng(2, 2, 0));
    EXPECT_FALSE(Load("images/rock.bmp")) << "not a known extension";
}

TEST_F(ImageLibTest, DotInAFolderNameIsNoExtension)
{
    // The only dot is in the folder's name. Taken as an extension, it would be an unknown one, and
    // the GIF would not be found.
    Put("images/old.v2/rock.gif", SolidGif(0x0000FF));
    ASSERT_TRUE(Load("images/old.v2/rock"));
    EXPECT_EQ(0xFF0000FFu, At(0, 0));
}

TEST_F(ImageLibTest, DamagedFirstFileFailsTheLoadAndIsLogged)
{
    Put("images/rock.jpg", "not really a jpeg");
    // This good PNG must not be used: the search stops at the first file that exists, even when
    // that file can't be decoded.
    Put("images/rock.png", SolidTestPng(2, 2, 0xFF00FF00));
    std::string before = mImage.mPath;
    EXPECT_FALSE(Load("images/rock", false));
    EXPECT_EQ(before, mImage.mPath);
    // Log lines may still be waiting to be written, so flush before reading the log back.
    Debug::FlushLog();
    std::string text = mLog.Content();
    EXPECT_NE(
        std::string::npos, text.find("Can't load image \"" + Path("images/rock.jpg") + "\": Not a JPEG file"))
        << text;
}

// Damaged files go to the reporter the game sets, with the file's name and the reason on its own;
// a JPEG or GIF cut short is still loaded as far as it reads (drawn with the rest grey or clear), a
// PNG cut short is not.
TEST_F(ImageLibTest, DamagedFilesGoToTheDamageReporterWithTheirNames)
{
    struct Report {
        std::string file, reason, text;
    };
    // Static, so that the lambda can use it without a capture. It therefore outlives the test and
    // is emptied before use.
    static std::vector<Report> reports;
    reports.clear();
    ImageLib::SetDamageReporter(
        [](const std::string& file, const std::string& reason, const std::string& text) {
            reports.push_back({ file, reason, text });
        });
    const std::string jpeg = NoisyJpeg();
    const std::string png = SolidTestPng(8, 8, 0xFF00FF00);
    const std::string gif = SolidGif(0x0000FF);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        const char* report; // empty: none
        const char* reason;
    };
    // A GIF ends with a block terminator and a trailer of one byte each, so cutting 4 bytes also
    // takes 2 of picture data. The JPEG keeps 40 percent, enough for its header and some of the
    // noise.
    const Case cases[] = {
        { "yard.jpg", jpeg, true, "", "" },
        { "cut.jpg", jpeg.substr(0, jpeg.size() * 4 / 10), true, "is damaged (Premature end of JPEG file)",
            "Premature end of JPEG file" },
        { "cut.png", png.substr(0, png.size() / 2), false, "Can't load image", "" },
        { "cut.gif", gif.substr(0, gif.size() - 4), true, "is damaged (the picture data ends",
            "the picture data ends" },
        { "zero.png", "", false, "Can't load image", "the file is empty" },
        { "zero.jpg", "", false, "Can't load image", "the file is empty" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports add up over the cases, and the check for exactly one below needs an empty list.
        reports.clear();
        Put(std::string("images/") + c.name, c.bytes);
        // The alpha lookup is off, so a report can only come from the file named here.
        EXPECT_EQ(Load(std::string("images/") + c.name, false), c.loads);
        // An intact file must cause no report, which leaves nothing more to check.
        if (std::string(c.report).empty()) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        const Report& report = reports[0];
        // The reporter gets the full path with its extension, and the text must contain both that
        // path and the reason.
        EXPECT_EQ(report.file, Path(std::string("images/") + c.name));
        EXPECT_NE(report.text.find(report.file), std::string::npos) << report.text;
        EXPECT_NE(report.text.find(c.report), std::string::npos) << report.text;
        EXPECT_TRUE(report.reason.starts_with(c.reason)) << report.reason;
        EXPECT_FALSE(report.reason.empty());
        EXPECT_NE(report.text.find(report.reason), std::string::npos) << report.text;
    }
    // The reporter would otherwise stay set for the tests that run after this one.
    ImageLib::SetDamageReporter(nullptr);
}

TEST_F(ImageLibTest, AlphaImageLookup)
{
    // Each candidate mask has its own level, and that level becomes the alpha byte: 0x11 over
    // 0x102030 gives 0x11102030. The result thus names the mask that was used.
    Put("images/rock.png", SolidTestPng(2, 2, 0xFF102030));
    // "rock_" beats "_rock"; an explicit alpha name beats both; "!" means none.
    Put("images/rock_.png", GreyPng(2, 2, [](int, int) { return 0x11; }));
    Put("images/_rock.gif", SolidGif(0x222222));
    Put("masks/other.png", GreyPng(2, 2, [](int, int) { return 0x33; }));
    struct Case {
        const char* name;
        bool lookForAlpha;
        std::string alphaName;
        std::uint32_t expected;
    };
    std::vector<Case> cases = {
        { "path + _", true, "", 0x11102030 },
        { "explicit", true, Path("masks/other"), 0x33102030 },
        { "none wanted", false, "", 0xFF102030 },
        { "bang", true, "!", 0xFF102030 },
    };
    // The same image is loaded over and over, so the last two cases also show that no alpha stays
    // behind from an earlier mask.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load("images/rock", c.lookForAlpha, c.alphaName));
        EXPECT_EQ(c.expected, At(1, 1));
    }
    // With the first choice gone only the GIF _rock is left, which also shows that a mask may have
    // another format than its picture.
    std::filesystem::remove(Path("images/rock_.png"));
    ASSERT_TRUE(Load("images/rock"));
    EXPECT_EQ(0x22102030u, At(0, 1)) << "the folder's _rock comes second";
}

TEST_F(ImageLibTest, SmallerAlphaImageIsTiled)
{
    // 100 and 60 are no multiples of 32, so the last tile is cut off in both directions.
    Put("images/rock.png", SolidTestPng(100, 60, 0xFF445566));
    auto level = [](int x, int y) { return (x * 7 + y * 3) % 256; };
    Put("images/rock_.png", GreyPng(32, 32, level));
    ASSERT_TRUE(Load("images/rock"));
    // The points cover a tile's corners, the first pixels of later tiles and the far corner. (99,
    // 59) falls on (3, 27) of the mask, with level 3 * 7 + 27 * 3 = 102, so 0x66445566 is
    // expected.
    for (auto [x, y] : { std::pair { 0, 0 }, { 31, 31 }, { 32, 0 }, { 99, 59 }, { 96, 32 }, { 50, 40 } })
        EXPECT_EQ(std::uint32_t(level(x % 32, y % 32)) << 24 | 0x445566u, At(x, y)) << x << "," << y;
}

TEST_F(ImageLibTest, AlphaImageAloneGivesATintedImageOfItsSize)
{
    // There is no rock picture here, only its mask. Grey levels 0, 0x80 and 0xFF become the alpha,
    // and the colour comes from AlphaOnlyColor, which is white at first.
    Put("images/_rock.gif",
        TestSupport::GifBuilder(3, 1, { 0x000000, 0x808080, 0xFFFFFF })
            .Picture(3, 1, { 0, 1, 2 }, false, {}, 2)
            .Trailer()
            .Bytes());
    ASSERT_TRUE(Load("images/rock"));
    EXPECT_EQ(3, mImage.GetWidth());
    EXPECT_EQ(0x00FFFFFFu, At(0, 0));
    EXPECT_EQ(0x80FFFFFFu, At(1, 0));

    ImageLib::AlphaOnlyColor = 0x00123456;
    ASSERT_TRUE(Load("images/rock"));
    // The colour is shared by all loads, so white is put back for later tests. The picture loaded
    // above keeps the other one.
    ImageLib::AlphaOnlyColor = 0x00FFFFFF;
    EXPECT_EQ(0xFF123456u, At(2, 0));
}

TEST_F(ImageLibTest, NothingFoundIsFalse)
{
    EXPECT_FALSE(Load("images/none"));
    EXPECT_TRUE(mImage.mPath.empty());
}

TEST_F(ImageLibTest, VideoFileIsFoundButNotPlayedYet)
{
    Put("clips/intro.ogv", "OggS");
    int flags = 0;
    // The return value only says that no picture was loaded; flags tells the caller that a video
    // file was there.
    EXPECT_FALSE(ImageLib::LoadImageByExtension(mImage, "", flags, Path("clips/intro")));
    EXPECT_EQ(ImageLib::ResultFlagVideo, flags);
}

TEST(ImageBitsTest, BufferFollowsTheSize)
{
    ImageLib::ImageBits bits;
    EXPECT_EQ(nullptr, bits.LockBits(false));
    bits.Create(3, 2);
    std::uint32_t* first = bits.LockBits(false);
    ASSERT_NE(nullptr, first);
    // Index 5 is the last pixel of 3 × 2, so the whole buffer has been cleared.
    EXPECT_EQ(0u, first[5]) << "new buffers are transparent black";
    // A mark that would be lost if the next Create cleared the buffer or took a new one.
    first[0] = 42;
    bits.Create(3, 2);
    EXPECT_EQ(42u, bits.LockBits(false)[0]) << "same size keeps the buffer";
    // 3 * 2 pixels of 4 bytes each.
    EXPECT_EQ(24, bits.GetMemorySize());
    // 65536 * 16384 * 4 is exactly 2^32, which would wrap to 0 in 32 bits. Create must refuse it
    // and give up the old buffer too, so first may not be used from here on.
    bits.Create(65536, 16384); // 4 GiB of pixels: more than 32 bits of bytes
    EXPECT_EQ(nullptr, bits.LockBits(false));
    EXPECT_EQ(0, bits.GetMemorySize());
    bits.Create(32768, 16384); // 2 GiB (untouched, so never really taken): one byte more than an int
    ASSERT_NE(nullptr, bits.LockBits(false));
    // 2^31 bytes don't fit an int, so the size stops at INT_MAX instead of turning negative.
    EXPECT_EQ(INT_MAX, bits.GetMemorySize());
}

TEST(ImageLibPalletizeTest, KeepsColoursInOrderOfFirstAppearance)
{
    std::vector<std::uint32_t> pixels;
    // 256 different greys from white down to black, exactly as many as a palette can hold.
    for (std::uint32_t i = 0; i < 256; ++i)
        pixels.push_back(0xFF000000u | (255 - i) * 0x010101u);
    // A repeated colour takes no new entry, but gets the index of its first appearance, 3.
    pixels.push_back(pixels[3]);
    std::vector<std::uint8_t> indices(pixels.size());
    std::vector<std::uint32_t> palette(256);
    ASSERT_TRUE(ImageLib::Palletize(pixels.data(), int(pixels.size()), 1, indices.data(), palette.data()));
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(pixels[i], palette[i]);
        EXPECT_EQ(i, indices[i]);
    }
    EXPECT_EQ(3, indices[256]);

    // This is the 257th colour, for which no index in a byte is left.
    pixels.push_back(0x01020304);
    // One index is written per pixel, so the buffer has to grow along with the pixels.
    indices.resize(pixels.size());
    EXPECT_FALSE(ImageLib::Palletize(pixels.data(), int(pixels.size()), 1, indices.data(), palette.data()));
    // A width of 0 means no pixels, so the null pointers are never followed and the call succeeds.
    EXPECT_TRUE(ImageLib::Palletize(nullptr, 0, 5, nullptr, nullptr));
}

TEST(ImageLibCopyAlphaAtTest, RoundsTheOffsetAndSkipsWhatFallsOutside)
{
    ImageLib::ImageBits source, target;
    source.Create(4, 2);
    target.Create(3, 8);
    std::uint32_t* s = source.LockBits(false);
    // Row 0 holds the levels 10 to 40 hex and row 1 holds 50 to 80. The source's own alpha, 0xAB,
    // must not turn up in the target.
    for (int i = 0; i < 8; ++i)
        s[i] = 0xAB000000u | std::uint32_t(i + 1) * 0x10; // grey level in the blue channel
    std::uint32_t* t = target.LockBits(false);
    std::fill_n(t, 24, 0xFF123456u);
    // Halves round up, so -2.5 becomes -2 and not -3. Source columns 0 and 1 fall off the left
    // edge, columns 2 and 3 land on 0 and 1, and the two rows land on 4 and 5.
    EXPECT_TRUE(ImageLib::CopyAlphaAt(source, target, -2.5f, 3.5f)); // ox -2, oy 4
    EXPECT_EQ(0x30123456u, t[4 * 3 + 0]) << "source column 2 lands on column 0";
    EXPECT_EQ(0x40123456u, t[4 * 3 + 1]);
    EXPECT_EQ(0xFF123456u, t[4 * 3 + 2]) << "nothing lands on column 2";
    // Source row 1, column 3 is the eighth pixel, level 0x80. Rows 3 and 6, just above and below
    // the copied ones, stay as they were.
    EXPECT_EQ(0x80123456u, t[5 * 3 + 1]);
    EXPECT_EQ(0xFF123456u, t[3 * 3 + 0]);
    EXPECT_EQ(0xFF123456u, t[6 * 3 + 0]);
}
