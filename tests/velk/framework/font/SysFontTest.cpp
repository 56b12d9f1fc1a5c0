/*
 * Checks how the system font measures text and how it draws through a bitmap font of its glyphs.
 * Measuring needs no setup, but the bitmap font is built on the first draw and only while a
 * TestRenderImages object exists, so the tests that look at glyph cells create one before they
 * draw. Drawing goes to a RecordingRender, whose recorded calls and vertices are then compared
 * with the font's own widths and heights. Most expected values are computed from those metrics, so
 * they don't depend on the exact shape of the face.
 */
#include "velk/framework/font/SysFont.h"

#include "platform/SysFontRasterizer.h"
#include "support/FontFixtures.h"
#include "support/RecordingRender.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Fw::SysFont;
using TestSupport::RecordingRender;

// The fifth constructor argument stays false for every font made here. The raw pointer converts to
// the returned intrusive_ptr, which takes the reference that keeps the font alive.
boost::intrusive_ptr<SysFont> Make(const std::string& face = "DejaVu Sans", int points = 12,
    int charset = Plat::kCharsetAnsi, bool bold = false, bool underline = false)
{
    return new SysFont(face, points, charset, bold, false, underline);
}

int Width(SysFont& font, const char* text)
{
    return font.StringWidth(text, -1, 0);
}

// The coverage (alpha) of glyph c's cell in the font's bitmap.
std::vector<std::uint8_t> Cell(SysFont& font, int c)
{
    RecordingRender render;
    // The text is irrelevant: one draw builds the bitmap with the cells of all 256 codes, so c
    // need not occur in it.
    font.DrawString(render, "x", -1, 0, 0, nullptr);
    Fw::ImageFont* bitmap = font.GetImageFont();
    // Without a bitmap the result is empty. Two empty cells would compare equal, so a caller has
    // to check one for emptiness before comparing.
    if (!bitmap)
        return {};
    const Fw::FontLayer& layer = *bitmap->GetFontData()->GetLayer(0);
    const Fw::GlyphRecord& glyph = layer.mGlyphs[std::size_t(c)];
    const std::uint32_t* pixels = layer.mImage->LockBits(true);
    std::vector<std::uint8_t> cell;
    for (int y = glyph.y; y < glyph.y + glyph.h; ++y)
        for (int x = glyph.x; x < glyph.x + glyph.w; ++x)
            cell.push_back(std::uint8_t(
                pixels[std::size_t(y) * std::size_t(layer.mImage->GetWidth()) + std::size_t(x)] >> 24));
    return cell;
}

TEST(SysFontTest, TwelvePointsAreSixteenPixels)
{
    auto font = Make();
    // Points become pixels at 96 per inch: 12 * 96 / 72 = 16, and 9 * 96 / 72 = 12.
    EXPECT_EQ(font->GetPixelHeight(), 16);
    EXPECT_GE(font->mAscent, 14);
    EXPECT_LE(font->mAscent, 16);
    EXPECT_GE(font->mHeight, font->mAscent + 3);
    EXPECT_LE(font->mHeight, 20);
    EXPECT_EQ(Make("DejaVu Sans", 9)->GetPixelHeight(), 12);
    EXPECT_EQ(Make("DejaVu Sans", 10)->GetPixelHeight(), 13) << "13.33 rounds to 13";
}

TEST(SysFontTest, AFaceThatDoesNotExistGetsASubstitute)
{
    auto missing = Make("No Such Face Qzx");
    EXPECT_GT(missing->mHeight, 0);
    EXPECT_GT(missing->CharWidthAfter('W', 0), 0);
    auto standard = Make();
    // This holds only where the substitute is the face Make asks for by default, so it depends on
    // the fonts installed on the machine.
    EXPECT_EQ(Width(*missing, "The Keeper"), Width(*standard, "The Keeper"))
        << "this system's substitute is its default sans-serif face";
}

TEST(SysFontTest, MeasuringAsTheSystemMeasures)
{
    auto font = Make();
    EXPECT_EQ(Width(*font, "a&b"),
        font->CharWidthAfter('a', 0) + font->CharWidthAfter('&', 0) + font->CharWidthAfter('b', 0));
    EXPECT_GT(Width(*font, "a&b"), Width(*font, "ab")) << "'&' is a character, not a prefix";
    // The second argument is the preceding character. "AV" is a classic kerning pair, so equal
    // widths show that no kerning is applied.
    EXPECT_EQ(font->CharWidthAfter('V', 'A'), font->CharWidthAfter('V', 0));
    EXPECT_EQ(font->StringWidth("V", -1, 'A'), font->CharWidthAfter('V', 0));
    EXPECT_EQ(font->StringWidth("abcdef", 2, 0), Width(*font, "ab"));
    EXPECT_EQ(Width(*font, "abc\nab"), Width(*font, "abc")) << "the widest line";
    EXPECT_EQ(font->CharWidthAfter('\t', 0), 0);
    EXPECT_GT(Make("DejaVu Sans", 12, Plat::kCharsetAnsi, true)->CharWidthAfter('W', 0),
        font->CharWidthAfter('W', 0));
}

TEST(SysFontTest, DuplicatesShareOneBitmapFont)
{
    TestSupport::TestRenderImages images;
    auto font = Make();
    font->mLineSpacing = 4;
    font->mShadow = true;
    Fw::FontPtr copy = font->Duplicate();
    auto* duplicate = dynamic_cast<SysFont*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->mLineSpacing, 4);
    EXPECT_TRUE(duplicate->mShadow);
    // The copy was taken before any bitmap existed, so what the two fonts share can't be a bitmap
    // pointer copied by Duplicate.
    EXPECT_EQ(font->GetImageFont(), nullptr) << "built on the first draw";

    RecordingRender render;
    duplicate->DrawString(render, "Ab", -1, 0, 0, nullptr);
    ASSERT_NE(font->GetImageFont(), nullptr);
    EXPECT_EQ(font->GetImageFont(), duplicate->GetImageFont());
    font->DrawString(render, "Ab", -1, 0, 0, nullptr);
    EXPECT_EQ(images.created, 1);
}

TEST(SysFontTest, GlyphCellsOfTheBitmapFont)
{
    TestSupport::TestRenderImages images;
    auto font = Make();
    RecordingRender render;
    const int drawn = font->DrawString(render, "AB", -1, 100, 50, nullptr);
    EXPECT_EQ(drawn, Width(*font, "AB"));

    // Each cell is twice as wide as 'W' and twice as high as the line, with the glyph's origin a
    // quarter in, so that overhanging strokes fit. With w = 16, 'A' (65) starts at x = 65 * 32 =
    // 2080 with offsetX -8, and the image is 514 * 16 = 8224 wide.
    const int w = font->CharWidthAfter('W', 0);
    const int h = font->mHeight;
    const Fw::FontLayer& layer = *font->GetImageFont()->GetFontData()->GetLayer(0);
    EXPECT_EQ(layer.mImage->GetWidth(), 514 * w);
    EXPECT_EQ(layer.mImage->GetHeight(), 2 * h);
    EXPECT_EQ(layer.mAscent, font->mAscent);
    EXPECT_EQ(layer.mHeight, font->mHeight);
    ASSERT_EQ(layer.mGlyphs.size(), 256u);
    for (int c = 0; c < 256; ++c) {
        const Fw::GlyphRecord& g = layer.mGlyphs[std::size_t(c)];
        EXPECT_EQ((std::vector<int> { g.code, g.x, g.y, g.w, g.h, g.offsetX, g.offsetY, g.width }),
            (std::vector<int> {
                c, c * 2 * w, 0, 2 * w, 2 * h, -(w / 2), -(h / 2), font->CharWidthAfter(c, 0) }))
            << c;
    }

    // The text origin lands on the pen and the drawing y is the baseline.
    ASSERT_EQ(render.calls.size(), 1u);
    const auto& v = render.calls[0].vertices;
    // Two glyphs give two quads of four vertices, so v[4] is the first corner of 'B'. It lies one
    // advance of 'A' to the right, not one cell width, which means neighbouring quads overlap.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].x, float(100 - w / 2));
    EXPECT_EQ(v[0].y, float(50 - font->mAscent - h / 2));
    EXPECT_EQ(v[4].x, float(100 - w / 2 + font->CharWidthAfter('A', 0)));
    // Texture coordinates are in pixels of the image, not in the range 0 to 1.
    EXPECT_EQ(v[0].u, float('A' * 2 * w));
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(layer.mImage->LockBits(true)[0], 0x00FFFFFFu) << "white, with the text's brightness as alpha";
}

TEST(SysFontTest, BytesAbove127ComeFromTheCharacterSet)
{
    TestSupport::TestRenderImages images;
    auto ansi = Make();
    auto russian = Make("DejaVu Sans", 12, Plat::kCharsetRussian);
    const auto latinA = Cell(*ansi, 'A');
    ASSERT_FALSE(latinA.empty());
    // The cells are compared byte for byte, which works because this face draws the Latin and the
    // Cyrillic A alike.
    EXPECT_EQ(Cell(*russian, 0xC0), latinA) << "byte 0xC0 is the Cyrillic A in code page 1251";
    EXPECT_NE(Cell(*ansi, 0xC0), latinA) << "and A with a grave accent in code page 1252";
    EXPECT_EQ(Cell(*russian, 'A'), latinA);
}

TEST(SysFontTest, WithoutRendererImagesNothingIsDrawn)
{
    // No TestRenderImages is created here, and that absence is the condition under test.
    auto font = Make();
    RecordingRender render;
    EXPECT_EQ(font->DrawString(render, "Ab", -1, 0, 0, nullptr), 0);
    EXPECT_TRUE(render.calls.empty());
    EXPECT_EQ(font->GetImageFont(), nullptr);
}

TEST(SysFontTest, LargeFontsKeepEveryCellAddressable)
{
    TestSupport::TestRenderImages images;
    auto font = Make("DejaVu Sans", 60);
    RecordingRender render;
    font->DrawString(render, "A", -1, 0, 0, nullptr);
    ASSERT_NE(font->GetImageFont(), nullptr);
    const Fw::FontLayer& layer = *font->GetImageFont()->GetFontData()->GetLayer(0);
    const int width = layer.mImage->GetWidth();
    const int height = layer.mImage->GetHeight();
    // 256 cells of 2 * w pixels stay within 32767 only up to w = 63 (512 * 63 = 32256). At 60
    // points, which is 80 pixels, 'W' is wider than that and one row isn't enough.
    EXPECT_LE(width, 32767);
    EXPECT_GT(height, 2 * font->mHeight) << "the cells wrap into a second row";
    for (const Fw::GlyphRecord& g : layer.mGlyphs) {
        EXPECT_GE(g.x, 0);
        EXPECT_LE(g.x + g.w, width);
        EXPECT_LE(g.y + g.h, height);
    }
    EXPECT_GT(layer.mGlyphs[255].y, 0);
}

TEST(SysFontTest, FontsAreMadeOnSeveralThreadsAtOnce)
{
    auto shared = Make();
    const int expected = Width(*shared, "The Keeper's Clock");
    // Sized before the threads start: each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<int> widths(8, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &widths] {
            auto font = Make(i % 2 ? "DejaVu Serif" : "DejaVu Sans", 10 + i);
            widths[std::size_t(i)] = Width(*font, "The Keeper's Clock");
        });
    }
    int mismatches = 0;
    // Runs before the joins so that measuring the shared font can overlap with the making of fonts
    // on the other threads.
    for (int k = 0; k < 50; ++k)
        mismatches += Width(*shared, "The Keeper's Clock") != expected;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(mismatches, 0);
    // The same fonts made again on one thread give the reference widths; i = 3, for example, is
    // DejaVu Serif at 13 points.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(widths[std::size_t(i)],
            Width(*Make(i % 2 ? "DejaVu Serif" : "DejaVu Sans", 10 + i), "The Keeper's Clock"));
}

} // namespace
