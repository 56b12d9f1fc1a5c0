/*
 * Measures and draws text with the system font rasterizer, using a 16-pixel DejaVu Sans from Open.
 * Expected widths are built from other measurements, not fixed numbers, so they hold for whatever
 * version of the font is installed. Drawing is checked through coverage buffers that hold one byte
 * per pixel.
 */
#include "platform/SysFontRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

std::unique_ptr<Plat::SysFontRasterizer> Open(bool underline = false)
{
    Plat::SysFontRequest request;
    request.face = "DejaVu Sans";
    request.pixelHeight = 16;
    request.underline = underline;
    return Plat::CreateSysFontRasterizer(request);
}

int Measure(Plat::SysFontRasterizer& font, const std::string& text)
{
    return font.MeasureBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(FreeTypeSysFontTest, MeasuresLinesOfBytes)
{
    auto font = Open();
    ASSERT_NE(font, nullptr);
    const Plat::SysFontMetrics metrics = font->Metrics();
    EXPECT_GT(metrics.ascent, 0);
    EXPECT_GT(metrics.height, metrics.ascent);
    EXPECT_EQ(Measure(*font, "ab"), Measure(*font, "a") + Measure(*font, "b"));
    // The widest line decides, whether it comes first or last.
    EXPECT_EQ(Measure(*font, "abc\r\nab"), Measure(*font, "abc"));
    EXPECT_EQ(Measure(*font, "ab\rabc"), Measure(*font, "abc"));
    // The explicit length is needed because the text begins with a zero byte, where a plain
    // literal would end.
    EXPECT_EQ(Measure(*font, std::string("\0\t\x1b\x7f", 4)), 0) << "control characters have no width";
    EXPECT_EQ(Measure(*font, "\x81"), 0) << "a byte the code page leaves undefined";
    EXPECT_EQ(Measure(*font, ""), 0);
}

TEST(FreeTypeSysFontTest, DrawingStaysInsideTheBuffer)
{
    auto font = Open();
    std::vector<std::uint8_t> coverage(8 * 8, 0);
    // One glyph hangs over the top left corner and the next over the bottom right, so both need
    // clipping.
    font->DrawByte('W', -5, -5, coverage.data(), 8, 8);
    font->DrawByte('W', 6, 6, coverage.data(), 8, 8);
    EXPECT_GT(std::accumulate(coverage.begin(), coverage.end(), 0), 0);
    font->DrawByte('\n', 0, 0, coverage.data(), 8, 8);
}

TEST(FreeTypeSysFontTest, UnderlinedTextHasALineUnderTheBaseline)
{
    auto plain = Open();
    auto underlined = Open(true);
    const int width = 40;
    const int height = 30;
    std::vector<std::uint8_t> a(width * height, 0);
    std::vector<std::uint8_t> b(width * height, 0);
    plain->DrawByte('n', 4, 4, a.data(), width, height);
    underlined->DrawByte('n', 4, 4, b.data(), width, height);
    const int advance = Measure(*plain, "n");
    bool fullRow = false;
    // The search starts at the baseline row. A row counts when it is solid across the whole
    // advance with underlining and blank without, which keeps the letter's own pixels from passing
    // as the line.
    for (int y = 4 + plain->Metrics().ascent; y < height; ++y) {
        bool full = true;
        for (int x = 4; x < 4 + advance; ++x)
            full = full && b[std::size_t(y * width + x)] == 255 && a[std::size_t(y * width + x)] == 0;
        fullRow = fullRow || full;
    }
    EXPECT_TRUE(fullRow);
}

} // namespace
