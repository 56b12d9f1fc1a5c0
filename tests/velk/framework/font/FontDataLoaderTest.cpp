/*
 * Checks that descriptor commands put the right values into the layers of a FontData, and that
 * faulty commands end the load with the expected messages. Load writes the text to a file, makes
 * new font data and a new loader over it, and parses; the tests then read the layers and the
 * messages. Each Load starts from nothing, so a test may call it several times but must finish its
 * checks on one result before the next call. The size of the blank image registered in SetUp sets
 * the limits that the rectangle tests work against.
 */
#include "velk/framework/font/FontDataLoader.h"

#include "support/FontFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

namespace {

using Fw::FontData;
using Fw::FontLayer;
using Fw::GlyphRecord;

class FontDataLoaderTest : public ::testing::Test {
protected:
    // The out-of-bounds rows further down are worked out from this width of 64 and height of 32.
    void SetUp() override { images.AddBlank("main.png", 64, 32); }

    // Runs the descriptor through a fresh loader; the font data and the messages stay for checks.
    bool Load(const std::string& content, bool utf8 = false)
    {
        // The descriptor lies in a subdirectory so that image paths can be seen to start from its
        // own directory and not from the root of the temporary one.
        path = dir.Write("fonts/main.txt", content);
        data = new FontData();
        loader = std::make_unique<FontDataLoader>(*data, path, utf8);
        return loader->ParseFile(path);
    }
    const std::vector<std::string>& Messages() const { return loader->GetMessages(); }
    // The layer must exist, since the pointer is used unchecked. Tests that expect a failure still
    // create Main first.
    FontLayer& Layer(int i) const { return *data->GetLayer(i); }

    TestSupport::TempDir dir;
    TestSupport::TestImageFiles images;
    std::string path;
    Fw::FontDataPtr data;
    // Works on *data and is therefore declared after it: members are destroyed in reverse order,
    // so the loader goes while data still holds its reference.
    std::unique_ptr<FontDataLoader> loader;
};

// Chars has three entries, so commands that take one value per character need exactly three
// values.
const char* kHeader = "CreateLayer Main; LayerSetImage Main 'main.png';\n"
                      "Define Chars ( 'a' 'b' 'c' );\n";

TEST_F(FontDataLoaderTest, LoadsAWholeDescriptor)
{
    // Encoding comes before the characters are used, so the two bytes of 'é' give one record with
    // code 0xE9.
    ASSERT_TRUE(
        Load("# a font\n"
             "Encoding utf8;  SetDefaultPointSize 16;\n"
             "CreateLayer Main;  LayerSetImage Main 'main.png';\n"
             "Define Chars ( 'a' 'b' 'c' 'é' );\n"
             "LayerSetCharOffsets Main Chars ((0 1)(0 2)(0 3)(1 -1));\n"
             "LayerSetImageMap Main Chars ( (0 0 8 12) (8 0 8 12) (16 0 8 12) (24 0 8 12) );\n"
             "LayerSetCharWidths Main Chars (8 9 10 11);\n"
             "LayerSetAscent Main 10;  LayerSetHeight Main 12;  LayerSetSpacing Main 1;\n"
             "LayerSetOffset Main (2 -3);  LayerSetPointSize Main 14;  LayerSetAscentPadding Main 4;\n"
             "LayerSetLineSpacingOffset Main 5;\n"
             "LayerSetColorMult Main (255 128 64 32);  LayerSetColorAdd Main 0x01020304;\n"
             "LayerPointRange Main 8 24;\n"
             "LayerSetKerningPairs Main ('ab' 'c') (-3 2);\n"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(data->mUtf8);
    EXPECT_EQ(data->mDefaultPointSize, 16);
    ASSERT_EQ(data->GetLayerCount(), 1);
    const FontLayer& main = Layer(0);
    EXPECT_EQ(main.mName, "MAIN");
    EXPECT_EQ(main.mOwner, data.get());
    ASSERT_EQ(main.mGlyphs.size(), 5u) << "four characters and the extra space";
    const GlyphRecord& e = main.mGlyphs[3];
    EXPECT_EQ(e.code, 0xE9);
    EXPECT_EQ((std::vector<int> { e.x, e.y, e.w, e.h, e.offsetX, e.offsetY, e.width }),
        (std::vector<int> { 24, 0, 8, 12, 1, -1, 11 }));
    EXPECT_EQ(main.mGlyphs[4].code, ' ');
    EXPECT_EQ(main.mGlyphs[4].width, 0);
    // Height plus vertical offset gives 13, 14, 15 and 11 for the four characters, and the largest
    // counts.
    EXPECT_EQ(main.mLowestGlyphBottom, 15) << "12 + the offset 3 of 'c'";
    EXPECT_EQ(main.mAscent, 10);
    EXPECT_EQ(main.mHeight, 12);
    EXPECT_EQ(main.mSpacing, 1);
    EXPECT_EQ(main.mOffsetX, 2);
    EXPECT_EQ(main.mOffsetY, -3);
    EXPECT_EQ(main.mPointSize, 14);
    EXPECT_EQ(main.mAscentPadding, 4);
    EXPECT_EQ(main.mLineSpacingOffset, 5);
    EXPECT_EQ(main.mMinPointSize, 8);
    EXPECT_EQ(main.mMaxPointSize, 24);
    EXPECT_EQ(main.mColorMult, (std::array<int, 4> { 255, 128, 64, 32 }));
    // In a colour written as one number the top byte is alpha, while the array holds red, green,
    // blue, alpha. So 0x01020304 becomes 2, 3, 4, 1.
    EXPECT_EQ(main.mColorAdd, (std::array<int, 4> { 2, 3, 4, 1 }));
    ASSERT_EQ(main.mKerningPairs.size(), 2u);
    EXPECT_EQ(main.mKerningPairs[0].first, 'a');
    EXPECT_EQ(main.mKerningPairs[0].second, 'b');
    EXPECT_EQ(main.mKerningPairs[0].offset, -3);
    EXPECT_EQ(main.mKerningPairs[1].first, 'c');
    EXPECT_EQ(main.mKerningPairs[1].second, 0) << "a one-character pair never applies";
}

TEST_F(FontDataLoaderTest, LayerNamesAreUpperCased)
{
    // The name is written in different case in the two commands, so it has to be converted both
    // when the layer is made and when it is looked up.
    ASSERT_TRUE(Load("CreateLayer main;\nLayerSetAscent MAIN 12;"));
    EXPECT_EQ(Layer(0).mAscent, 12);
}

TEST_F(FontDataLoaderTest, ImagesAreRelativeToTheDescriptor)
{
    // The test makes no directory "sub"; the path has to be shortened as text before the image is
    // asked for.
    ASSERT_TRUE(Load("CreateLayer Main; LayerSetImage Main 'sub/../main.png';"));
    ASSERT_EQ(images.requests.size(), 1u);
    EXPECT_EQ(images.requests[0], VFS::Normalize(dir.Str() + "/fonts/main.png", ""));
    EXPECT_EQ(Layer(0).mImage->GetWidth(), 64);
}

TEST_F(FontDataLoaderTest, ColourParameters)
{
    // 0xFF00FF00 splits into alpha 255, red 0, green 255, blue 0. The second command reaches the
    // same value through a defined name.
    ASSERT_TRUE(Load("CreateLayer Main; Define Green 0xFF00FF00;\n"
                     "LayerSetColorMult Main 0xFF00FF00; LayerSetColorAdd Main Green;"));
    EXPECT_EQ(Layer(0).mColorMult, (std::array<int, 4> { 0, 255, 0, 255 }));
    EXPECT_EQ(Layer(0).mColorAdd, (std::array<int, 4> { 0, 255, 0, 255 }));

    // A list that is too short, or holds something other than a number, leaves the default colour
    // in place and the load still succeeds. A single word such as red, in contrast, ends the load,
    // as the failure table shows.
    ASSERT_TRUE(
        Load("CreateLayer Main; LayerSetColorMult Main (1 2 3); LayerSetColorAdd Main (1 2 3 '4x');"));
    EXPECT_EQ(Layer(0).mColorMult, (std::array<int, 4> { 255, 255, 255, 255 }))
        << "a short list changes nothing";
    EXPECT_EQ(Layer(0).mColorAdd, (std::array<int, 4> { 0, 0, 0, 0 }));
}

TEST_F(FontDataLoaderTest, CharacterListsByNameAndInline)
{
    // Chars gives records 0 to 2 and the extra space is record 3. The inline list comes after
    // Chars has been used, so the last record is that space, and it gets the width 4.
    ASSERT_TRUE(Load(std::string(kHeader)
        + "LayerSetCharWidths Main Chars (5 6 7);\n"
          "LayerSetCharWidths Main (' ') (4);\n"
          "LayerSetCharOffsets Main Chars ((1 1) (2 2) (3 3));\n"));
    const auto& glyphs = Layer(0).mGlyphs;
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0].width, 5) << "a list met again reuses the records";
    EXPECT_EQ(glyphs[2].offsetX, 3);
    EXPECT_EQ(glyphs[3].code, ' ');
    EXPECT_EQ(glyphs[3].width, 4) << "an inline list stands for the last record";
}

TEST_F(FontDataLoaderTest, EncodingDecidesCharacterCodes)
{
    // 'é' is stored as the bytes C3 A9, so reading one byte per character makes 0xC3 the first
    // code. The third load passes true for UTF-8, yet the Encoding command in the descriptor wins.
    ASSERT_TRUE(Load("CreateLayer Main; Define Chars ('é');\nLayerSetCharWidths Main Chars (5);"));
    EXPECT_EQ(Layer(0).mGlyphs[0].code, 0xC3) << "one byte per character";
    ASSERT_TRUE(
        Load("Encoding UTF-8; CreateLayer Main; Define Chars ('é');\nLayerSetCharWidths Main Chars (5);"));
    EXPECT_EQ(Layer(0).mGlyphs[0].code, 0xE9);
    ASSERT_TRUE(Load(
        "Encoding ascii; CreateLayer Main; Define Chars ('é');\nLayerSetCharWidths Main Chars (5);", true));
    EXPECT_EQ(Layer(0).mGlyphs[0].code, 0xC3);
    EXPECT_FALSE(data->mUtf8);
}

TEST_F(FontDataLoaderTest, LowestGlyphBottomCountsOffsetsSetBeforeTheMap)
{
    // The map is read while the offsets are still 0, so the bottoms are 10, 12 and 8. The later
    // offsets of 9 are not added, or the result would be 21. Swapping the two commands changes the
    // outcome.
    ASSERT_TRUE(Load(std::string(kHeader)
        + "LayerSetImageMap Main Chars ((0 0 4 10) (0 0 4 12) (0 0 4 8));\n"
          "LayerSetCharOffsets Main Chars ((0 9) (0 9) (0 9));\n"));
    EXPECT_EQ(Layer(0).mLowestGlyphBottom, 12);
}

TEST_F(FontDataLoaderTest, ADuplicateLayerIsReportedButTheLoadGoesOn)
{
    // Main and MAIN are the same layer once upper-cased. The second command adds nothing, and the
    // commands after it act on the layer that is already there.
    ASSERT_TRUE(Load("CreateLayer Main; CreateLayer MAIN; LayerSetAscent Main 3;"));
    EXPECT_EQ(Messages(), std::vector<std::string> { "Layer Already Exists" });
    EXPECT_EQ(data->GetLayerCount(), 1);
}

TEST_F(FontDataLoaderTest, AFourthLayerIsRefused)
{
    // Unlike a duplicate name, one layer too many makes the whole load fail. The three layers made
    // before it stay in the font data.
    EXPECT_FALSE(Load("CreateLayer A; CreateLayer B; CreateLayer C; CreateLayer D; LayerSetAscent A 3;"));
    EXPECT_EQ(Messages(), std::vector<std::string> { "Invalid Parameters Format" });
    EXPECT_EQ(data->GetLayerCount(), 3);
    EXPECT_EQ(Layer(0).mAscent, 0) << "the load ended at the fourth layer";
}

struct FailureCase {
    std::string commands;
    std::vector<std::string> messages;
};

TEST_F(FontDataLoaderTest, EveryFailureEndsTheLoad)
{
    // With a 64 by 32 image, "56 0 8 8" ends exactly at 64 and is allowed, while "57 0 8 8" would
    // end at 65. Likewise "0 24 8 9" would reach 33. The flat list "(0 0 8 8)" counts as four
    // entries against three characters, so it fails on size before the form of any entry matters.
    const FailureCase cases[] = {
        { "Foo 1;", { "Unlnown Command" } },
        { "LayerSetCharWidths Main Chars (5 6);", { "Size Mismatch" } },
        { "LayerSetImageMap Main Chars ((0 0 8 8) (56 0 8 8) (57 0 8 8));",
            { "Image rectangle out of bounds" } },
        { "LayerSetImageMap Main Chars ((0 0 8 8) (0 24 8 9) (0 0 8 8));",
            { "Image rectangle out of bounds" } },
        { "LayerSetImageMap Main Chars ((0 0 8 8) (-1 0 8 8) (0 0 8 8));",
            { "Image rectangle out of bounds" } },
        { "LayerSetImageMap Main Chars ((0 0 8 8) (8 0 -4 8) (0 0 8 8));",
            { "Image rectangle out of bounds" } },
        { "LayerSetImageMap Main Chars ((0 0 8 8) (0 0 8) (0 0 8 8));", { "Invalid Parameters Format" } },
        { "LayerSetImageMap Main Chars (0 0 8 8);", { "Size Mismatch" } },
        { "LayerSetImageMap Main Chars 5;", { "Invalid Parameters Format" } },
        { "CreateLayer Other; LayerSetImageMap Other Chars ((0 0 1 1) (0 0 1 1) (0 0 1 1));",
            { "Layer image not set" } },
        { "LayerSetImage Main 'absent.png';",
            { "Failed to Load Image \"" + dir.Str() + "/fonts/absent.png\"" } },
        { "LayerSetImage Main (a);", { "Unable to Dereference \"a\"", "Parsing Error" } },
        { "LayerSetImage Main ('a.png');", { "Invalid Parameters Format" } },
        { "LayerSetAscent Nobody 3;", { "Undefined Layer", "Invalid Parameters Format" } },
        { "LayerSetAscent (Main) 3;", { "Unable to Dereference \"Main\"", "Parsing Error" } },
        { "LayerSetAscent Main 3x;", { "Invalid Parameters Format" } },
        { "LayerSetAscent Main;", { "Invalid Number of Parameters" } },
        { "LayerSetOffset Main (1 2 3);", { "Invalid Parameters Format" } },
        { "LayerPointRange Main 1 (2);", { "Invalid Parameters Format" } },
        { "LayerSetColorMult Main red;", { "Invalid Parameters Format" } },
        { "LayerSetCharOffsets Main Chars ((1 1) (2) (3 3));", { "Invalid Parameters Format" } },
        { "LayerSetCharWidths Main ('a') (5);", { "Invalid Parameters Format" } },
        { "LayerSetKerningPairs Main ('ab' 'cd') (1);", { "Size Mismatch" } },
        { "LayerSetKerningPairs Main ('ab' ('cd')) (1 2);", { "Invalid Parameters Format" } },
        { "Encoding latin1;", { "Invalid Parameters Format" } },
        { "SetDefaultPointSize (1);", { "Invalid Parameters Format" } },
        { "CreateLayer (x y);", { "Unable to Dereference \"x\"", "Parsing Error" } },
        { "CreateLayer ();", { "Invalid Parameters Format" } },
    };
    for (const FailureCase& c : cases) {
        // The row with the inline list ('a') gets a header without Chars, so no named list can
        // have made records for the inline one to stand for.
        const bool inline_ = c.commands.find("('a') (5)") != std::string::npos;
        const std::string header = inline_ ? "CreateLayer Main; LayerSetImage Main 'main.png';\n" : kHeader;
        // A valid command follows every faulty one. The ascent of Main staying 0 proves that the
        // load ended before it.
        EXPECT_FALSE(Load(header + c.commands + "\nLayerSetAscent Main 7;")) << c.commands;
        EXPECT_EQ(Messages(), c.messages) << c.commands;
        EXPECT_EQ(Layer(0).mAscent, 0) << c.commands;
    }
}

TEST_F(FontDataLoaderTest, APartlyFailedCommandKeepsWhatItWrote)
{
    // Values are written one at a time and are not rolled back: 5 and 6 are in place when '7x'
    // turns out not to be a number.
    EXPECT_FALSE(Load(std::string(kHeader) + "LayerSetCharWidths Main Chars (5 6 '7x');"));
    EXPECT_EQ(Messages(), std::vector<std::string> { "Invalid Parameters Format" });
    ASSERT_EQ(Layer(0).mGlyphs.size(), 4u);
    EXPECT_EQ(Layer(0).mGlyphs[0].width, 5);
    EXPECT_EQ(Layer(0).mGlyphs[1].width, 6);
}

TEST_F(FontDataLoaderTest, CreateLayerFromIsNotSupported)
{
    // Has to exist before the load, so that the line written during it is captured. The parser's
    // message is the same as for an unknown command, and only the log tells the two apart.
    TestSupport::ScopedLog log("CreateLayerFrom");
    EXPECT_FALSE(Load("CreateLayerFrom Main Other;"));
    EXPECT_EQ(Messages(), std::vector<std::string> { "Unlnown Command" });
    Debug::FlushLog();
    EXPECT_NE(log.Content().find("CreateLayerFrom is not supported"), std::string::npos);
}

} // namespace
