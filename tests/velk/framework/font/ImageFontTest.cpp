/*
 * Checks what an image font measures and draws, using small descriptors over blank images and a
 * render object that records calls. Each recorded call holds an image and four vertices per quad,
 * so the tests can see which layers were drawn, in what order, where and in what colour. Widths
 * are compared with sums worked out from the descriptors. The recorder gathers calls over a whole
 * test, so call indexes count from the first draw in it.
 */
#include "velk/framework/font/ImageFont.h"

#include "support/FontFixtures.h"
#include "support/RecordingRender.h"
#include "support/TempDir.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

namespace {

using Fw::ImageFont;
using TestSupport::RecordingRender;

// Three layers over blank images; 'q' only in the second layer, 'z' has a rectangle but no width.
// (Each layer takes its own character list: a list met for the first time rebuilds the records.)
const char* kThreeLayers
    = "Encoding utf8;\n"
      "Define Chars ('A' 'V' 'x' 'é' 'z');\n"
      "Define MainChars ('A' 'V' 'x' 'é' 'z' 'q');\n"
      "CreateLayer Outline; LayerSetImage Outline 'outline.png';\n"
      "CreateLayer Main; LayerSetImage Main 'main.png';\n"
      "CreateLayer Third; LayerSetImage Third 'third.png';\n"
      "LayerSetImageMap Outline Chars ((0 0 12 14) (12 0 12 14) (24 0 10 14) (34 0 10 14) "
      "(44 0 4 4));\n"
      "LayerSetCharWidths Outline Chars (11 11 9 9 0);\n"
      "LayerSetAscent Outline 11; LayerSetHeight Outline 15;\n"
      "LayerSetImageMap Main MainChars ((0 0 10 12) (10 0 10 12) (20 0 8 12) (28 0 8 12) "
      "(36 0 4 4) (40 0 8 12));\n"
      "LayerSetCharWidths Main MainChars (10 10 8 8 0 8);\n"
      "LayerSetAscent Main 10; LayerSetHeight Main 12;\n"
      "LayerSetKerningPairs Main ('AV') (-3);\n"
      "LayerSetKerningPairs Outline ('AV') (-3);\n"
      "LayerSetImageMap Third Chars ((0 0 30 30) (0 0 30 30) (0 0 30 30) (0 0 30 30) "
      "(0 0 4 4));\n"
      "LayerSetCharWidths Third Chars (30 30 30 30 0);\n";

class ImageFontTest : public ::testing::Test {
protected:
    // Every image is 64 by 64, which is large enough for each rectangle in the descriptors here; a
    // rectangle outside its image would make the load fail.
    void SetUp() override
    {
        for (const char* name : { "outline.png", "main.png", "third.png", "single.png" })
            images.AddBlank(name, 64, 64);
    }

    boost::intrusive_ptr<ImageFont> Font(const std::string& content, bool utf8 = true)
    {
        // Each font is written under the same file name with new content, so a newly made font has
        // to read the file again and cannot reuse data kept for that path.
        return new ImageFont(dir.Write("font.txt", content), utf8);
    }
    // One layer: 'A' and 'V' 10 wide, 'é' 8 wide, AV kerned by -3, the layer colour as given.
    boost::intrusive_ptr<ImageFont> Single(const std::string& extra = {})
    {
        return Font("Encoding utf8; Define Chars ('A' 'V' 'é');\n"
                    "CreateLayer Main; LayerSetImage Main 'single.png';\n"
                    "LayerSetCharOffsets Main Chars ((1 2) (0 0) (0 0));\n"
                    "LayerSetImageMap Main Chars ((0 0 10 12) (10 0 10 12) (20 0 8 12));\n"
                    "LayerSetCharWidths Main Chars (10 10 8);\n"
                    "LayerSetAscent Main 10; LayerSetHeight Main 12;\n"
                    "LayerSetKerningPairs Main ('AV') (-3);\n"
            + extra);
    }
    // The layer keeps the ownership. The pointer is used for comparing with recorded images while
    // the font is alive.
    Fw::Image* LayerImage(ImageFont& font, int i) { return font.GetFontData()->GetLayer(i)->mImage.get(); }

    TestSupport::TempDir dir;
    TestSupport::TestImageFiles images;
    RecordingRender render;
};

TEST_F(ImageFontTest, MetricsComeFromTheLayers)
{
    // The font takes the largest value over its layers: 11 from ascents 11 and 10, and 30 from
    // heights 15, 12 and the third layer's 30.
    auto font = Font(kThreeLayers);
    ASSERT_TRUE(font->GetFontData()->mLoaded);
    EXPECT_EQ(font->mAscent, 11);
    EXPECT_EQ(font->mHeight, 30) << "the third layer has no height: its lowest glyph bottom counts";
}

TEST_F(ImageFontTest, OutlineUnderMainAndTheThirdLayerNeverDrawn)
{
    auto font = Font(kThreeLayers);
    // For each character the wider of the two drawn layers counts, here the outline: 11 + 11 - 3 +
    // 9 = 28, where the main layer alone would give 25. The third layer's widths of 30 play no
    // part in drawing.
    EXPECT_EQ(font->DrawString(render, "AVx", -1, 0, 0, nullptr), 11 + 11 - 3 + 9);
    ASSERT_EQ(render.calls.size(), 2u);
    EXPECT_EQ(render.calls[0].image, LayerImage(*font, 0));
    EXPECT_EQ(render.calls[1].image, LayerImage(*font, 1));
    EXPECT_EQ(render.calls[0].kind, Velk::PrimQuadList);
    // Three characters with four vertices each, sent in one call per layer.
    EXPECT_EQ(render.calls[0].vertices.size(), 12u);
    EXPECT_EQ(font->CharWidthAfter('A', 0), 30) << "measuring takes every layer";
}

TEST_F(ImageFontTest, KerningAndSpacing)
{
    auto font = Single();
    // The pair is ordered: 'V' after 'A' moves 3 closer, while 'A' after 'V' keeps its full 10.
    EXPECT_EQ(font->StringWidth("AV", -1, 0), 10 + 10 - 3);
    EXPECT_EQ(font->StringWidth("VA", -1, 0), 20);
    EXPECT_EQ(font->StringWidth("V", -1, 'A'), 7) << "the previous character continues a string";

    auto spaced = Single("LayerSetSpacing Main 2;");
    spaced->mCharSpacing = 1;
    EXPECT_EQ(spaced->StringWidth("A", -1, 0), 10) << "the first character gets no spacing";
    // Before the second character come the layer's spacing of 2 and the font's own spacing of 1,
    // which makes 20 in all.
    EXPECT_EQ(spaced->StringWidth("AV", -1, 0), 10 + 10 - 3 + 2 + 1);

    // DrawString reads the previous character from here and leaves its last one behind. Drawn in
    // two pieces, the string advances 10 + 10, the same as StringWidth gives for "AV" in one go.
    int previous = 0;
    EXPECT_EQ(spaced->DrawString(render, "A", -1, 0, 0, &previous), 10);
    EXPECT_EQ(previous, 'A');
    EXPECT_EQ(spaced->DrawString(render, "V", -1, 10, 0, &previous), 10 - 3 + 2 + 1);
    EXPECT_EQ(previous, 'V');
    EXPECT_EQ(render.calls[1].vertices[0].x, 10.0f) << "V after A: the kerning -3 and the spacing 3 cancel";
}

TEST_F(ImageFontTest, AGlyphWithoutWidthIsNotDrawnAndTakesNoSpacing)
{
    auto font = Font(kThreeLayers + std::string("LayerSetSpacing Main 2; LayerSetSpacing Outline 2;"));
    EXPECT_EQ(font->StringWidth("AzA", -1, 0), font->StringWidth("AA", -1, 0));
    // 'z' has a 4 by 4 rectangle, so it is the missing width alone that keeps it from being drawn.
    font->DrawString(render, "z", -1, 0, 0, nullptr);
    EXPECT_TRUE(render.calls.empty());
}

TEST_F(ImageFontTest, QuadsArePlacedOnTheBaseline)
{
    auto font = Single("LayerSetOffset Main (2 -3);");
    font->mVertOffset = 5;
    font->mVertPadding = 1;
    render.mDrawState.color = Tesk::Color(10, 20, 30, 255);
    font->DrawString(render, "A", -1, 100, 50, nullptr);
    ASSERT_EQ(render.calls.size(), 1u);
    const auto& v = render.calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Layer offset 2, pen position 100 and glyph offset 1 make 103.
    const float x0 = 2 + 100 + 1;
    // From the baseline at 50, the layer offset -3, the font's vertical offset 5 and the glyph
    // offset 2 are added, and the ascent 10 and the padding 1 are taken off, which puts the top
    // edge at 43.
    const float y0 = -3 + 50 + 5 - 10 - 1 + 2;
    // The corners run top left, bottom left, bottom right, top right. The texture coordinates
    // below are in image pixels, not fractions of the image size.
    EXPECT_EQ((std::vector<float> { v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y }),
        (std::vector<float> { x0, y0, x0, y0 + 12, x0 + 10, y0 + 12, x0 + 10, y0 }));
    EXPECT_EQ((std::vector<float> { v[0].u, v[0].v, v[2].u, v[2].v }), (std::vector<float> { 0, 0, 10, 12 }));
    // Alpha is the top byte, followed by red, green and blue: 255, 10, 20, 30.
    EXPECT_EQ(v[0].color, 0xFF0A141Eu);
}

TEST_F(ImageFontTest, LongStringsGoInBatchesOf200Quads)
{
    auto font = Font(kThreeLayers);
    const std::string text(450, 'x');
    EXPECT_EQ(font->DrawString(render, text.c_str(), int(text.size()), 0, 0, nullptr), 450 * 9);
    std::vector<std::pair<Fw::Image*, std::size_t>> calls;
    for (const auto& call : render.calls)
        calls.emplace_back(call.image, call.vertices.size() / 4);
    Fw::Image* outline = LayerImage(*font, 0);
    Fw::Image* main = LayerImage(*font, 1);
    // Both layers are sent at the end of each batch, outline first, so the main glyphs of a batch
    // lie on top of its outlines. 450 characters make 200, 200 and 50.
    EXPECT_EQ(calls,
        (std::vector<std::pair<Fw::Image*, std::size_t>> { { outline, 200 }, { main, 200 }, { outline, 200 },
            { main, 200 }, { outline, 50 }, { main, 50 } }));
}

// 'q' gives the first layer no quads. If only the first layer's count ended a batch, the limit
// would never be reached here, so the second layer has to be counted as well.
TEST_F(ImageFontTest, ASecondLayerWithGlyphsTheFirstLacksStaysWithinItsBatch)
{
    auto font = Font(kThreeLayers);
    const std::string text(450, 'q');
    font->DrawString(render, text.c_str(), -1, 0, 0, nullptr);
    std::vector<std::size_t> quads;
    for (const auto& call : render.calls) {
        EXPECT_EQ(call.image, LayerImage(*font, 1));
        quads.push_back(call.vertices.size() / 4);
    }
    EXPECT_EQ(quads, (std::vector<std::size_t> { 200, 200, 50 }));
}

struct ColourCase {
    std::string layerColour;
    Tesk::Color drawing;
    std::uint32_t expected;
};

TEST_F(ImageFontTest, LayerColourTransformsTheDrawingColour)
{
    // Each channel is multiplied and divided by 255, then the added colour comes on top and the
    // sum stops at 255. With 128, a red of 100 gives 50 (0x32) and an alpha of 255 gives 128
    // (0x80). In the last row 100 + 200 stops at 255.
    const ColourCase cases[] = {
        { "LayerSetColorMult Main (255 0 0 255);", Tesk::Color::White, 0xFFFF0000 },
        { "LayerSetColorAdd Main (255 255 255 0);", Tesk::Color(10, 20, 30, 128), 0x80FFFFFF },
        { "LayerSetColorMult Main (128 128 128 128);", Tesk::Color(100, 255, 0, 255), 0x80328000 },
        { "LayerSetColorAdd Main (200 0 0 0);", Tesk::Color(100, 0, 0, 255), 0xFFFF0000 },
    };
    for (const ColourCase& c : cases) {
        RecordingRender fresh;
        fresh.mDrawState.color = c.drawing;
        Single(c.layerColour)->DrawString(fresh, "A", -1, 0, 0, nullptr);
        ASSERT_EQ(fresh.calls.size(), 1u) << c.layerColour;
        EXPECT_EQ(fresh.calls[0].vertices[0].color, c.expected) << c.layerColour;
    }
}

TEST_F(ImageFontTest, ATransparentBlackLayerIsNotDrawn)
{
    auto font = Single("LayerSetColorMult Main (0 0 0 0);");
    // The text still advances by its full width although nothing is drawn, so what follows it
    // stays in place.
    EXPECT_EQ(font->DrawString(render, "A", -1, 0, 0, nullptr), 10);
    EXPECT_TRUE(render.calls.empty()) << "colour 0 would have meant the drawing colour";
}

TEST_F(ImageFontTest, Utf8Decoding)
{
    auto utf8 = Single();
    EXPECT_EQ(utf8->DrawString(render, "\xC3\xA9", -1, 0, 0, nullptr), 8);
    ASSERT_EQ(render.calls.size(), 1u);
    EXPECT_EQ(render.calls[0].vertices.size(), 4u);
    int bytes = 0;
    EXPECT_EQ(utf8->DecodeChar("\xC3\xA9", 2, bytes), 0xE9);
    EXPECT_EQ(bytes, 2);
    // C3 needs a continuation byte and '(' is none, so decoding gives code 0. Only the first 'A'
    // is measured, and the one after the bad bytes adds nothing.
    EXPECT_EQ(utf8->StringWidth("A\xC3(A", -1, 0), 10) << "an invalid sequence ends the text";

    auto bytesFont
        = Font("Encoding ascii; Define Chars ('\xC3' '\xA9');\n"
               "CreateLayer Main; LayerSetImage Main 'single.png';\n"
               "LayerSetImageMap Main Chars ((0 0 4 4) (4 0 4 4)); LayerSetCharWidths Main Chars (3 5);");
    // The two bytes are two characters of their own here, with widths 3 and 5, which give the 8
    // measured below. The Encoding command overrides the true that Font passes by default.
    EXPECT_EQ(bytesFont->DecodeChar("\xC3\xA9", 2, bytes), 0xC3);
    EXPECT_EQ(bytes, 1);
    EXPECT_EQ(bytesFont->StringWidth("\xC3\xA9", -1, 0), 8);
}

TEST_F(ImageFontTest, AFailedDescriptorDrawsAndMeasuresNothing)
{
    // The unknown command comes last, after the layer and its widths have been read. The font must
    // still behave as empty and not use the part that was loaded.
    auto font = Font("CreateLayer Main; LayerSetImage Main 'single.png'; Define Chars ('A');\n"
                     "LayerSetCharWidths Main Chars (10); Bogus;");
    EXPECT_FALSE(font->GetFontData()->mLoaded);
    EXPECT_EQ(font->DrawString(render, "A", -1, 0, 0, nullptr), 0);
    EXPECT_EQ(font->StringWidth("AAA", -1, 0), 0);
    EXPECT_TRUE(render.calls.empty());
}

TEST_F(ImageFontTest, DuplicatesShareTheGlyphs)
{
    auto font = Single();
    font->mLineSpacing = 3;
    font->mCharSpacing = 2;
    Fw::FontPtr copy = font->Duplicate();
    auto* duplicate = dynamic_cast<ImageFont*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    // Both fonts point to the same glyph data, while the spacings are copied into each font.
    EXPECT_EQ(duplicate->GetFontData(), font->GetFontData());
    EXPECT_EQ(duplicate->mAscent, 10);
    EXPECT_EQ(duplicate->mLineSpacing, 3);
    EXPECT_EQ(duplicate->mCharSpacing, 2);
    EXPECT_EQ(duplicate->StringWidth("AV", -1, 0), font->StringWidth("AV", -1, 0));
}

TEST_F(ImageFontTest, FontOverOneImage)
{
    Fw::ImagePtr image(new Fw::MemoryImage());
    image->Create(40, 20);
    // No descriptor is read: the font gets one layer whose ascent and lowest glyph bottom are the
    // image height of 20. Without glyph records, text has no width.
    boost::intrusive_ptr<ImageFont> font(new ImageFont(image));
    const auto& data = *font->GetFontData();
    EXPECT_TRUE(data.mLoaded);
    ASSERT_EQ(data.GetLayerCount(), 1);
    EXPECT_EQ(data.GetLayer(0)->mImage, image);
    EXPECT_EQ(data.GetLayer(0)->mAscent, 20);
    EXPECT_EQ(data.GetLayer(0)->mLowestGlyphBottom, 20);
    EXPECT_TRUE(data.GetLayer(0)->mGlyphs.empty());
    EXPECT_EQ(font->DrawString(render, "abc", -1, 0, 0, nullptr), 0);
}

} // namespace
