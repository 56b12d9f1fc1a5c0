/*
 * Checks that ResourceManager loads the images, sounds and fonts of a manifest group with the
 * given attributes, and stops with an exact error text when one fails. A test writes its files
 * into a workspace folder, hands the manifest's sections to Parse, loads a group by its id, and
 * then looks resources up by their own ids. Ids, loaded resources and the error text are kept in
 * the one manager of the fixture, so later loads in a test see what earlier ones left.
 */
#include "velk/framework/resources/ResourceManager.h"

#include "support/ResourceFixtures.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Fw::ResourceManager;
using TestSupport::ResourceWorkspace;

// A descriptor of a bitmap font with one layer and no characters.
constexpr const char* kFontDescriptor = "CreateLayer Main; LayerSetAscent Main 9; LayerSetHeight Main 12;";

// gtest makes a new fixture object for each test, so no group, resource or error carries over from
// one test to another.
class ResourceManagerLoadTest : public ::testing::Test {
protected:
    // Reads a manifest whose "Resources" sections are given; the default path is the folder.
    void Parse(const std::string& sections)
    {
        // A failed ASSERT leaves Parse but not the calling test, which goes on to its first load.
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
            << manager.GetErrorText();
    }
    // The parts are joined without a separator, so Folder() has to end with one. Error texts and
    // mPath are compared with the result.
    std::string Path(const std::string& relative) const { return work.Folder() + relative; }

    ResourceWorkspace work { "ResourceManagerLoadTest" };
    // Declared after work because it is given the address of work.sounds; destruction in reverse
    // order lets the manager go first.
    ResourceManager manager { &work.sounds };
};

// The pixels of a system font's bitmap font.
std::vector<std::uint32_t> Glyphs(Fw::SysFont& font)
{
    // The local pointer holds the font, and with it the bits, until they have been copied into the
    // result.
    boost::intrusive_ptr<Fw::ImageFont> bitmap = font.BuildImageFont();
    const Fw::ImagePtr& image = bitmap->GetFontData()->GetLayer(0)->mImage;
    const std::uint32_t* bits = image->LockBits(true);
    return { bits, bits + image->GetWidth() * image->GetHeight() };
}

TEST_F(ResourceManagerLoadTest, AGroupLoadsOnceAndItsImagesAreSetUp)
{
    work.WritePng("plain.png", 4, 4, 0xFF336699);
    work.WritePng("strip.png", 8, 2, 0xFF102030);
    // Neither image has an id, so both are found by file name without extension. Attributes such
    // as nopal act by being present, even when empty. With 4 columns and 2 rows the 8 × 2 strip
    // has eight cels of 2 × 1 pixels.
    Parse("<Resources id=\"Game\">"
          "<Image path=\"plain.png\" noalpha=\"\"/>"
          "<Image path=\"strip.png\" noalpha=\"\" nopal=\"\" cols=\"4\" rows=\"2\" blend=\"mul\" "
          "colorop=\"add\" "
          "a8r8g8b8=\"\" minsubdivide=\"\" anim=\"loop\" framedelay=\"40\" nobits=\"\"/>"
          "</Resources>");

    // The group is declared as "Game", so this lookup also shows that case does not matter.
    EXPECT_TRUE(manager.LoadResources("game")) << manager.GetErrorText();
    const Fw::ImagePtr plain = manager.GetImage("plain");
    const Fw::ImagePtr strip = manager.GetImage("strip");
    ASSERT_TRUE(plain && strip);

    EXPECT_EQ(plain->mPath, Path("plain.png"));
    EXPECT_EQ(plain->mDrawMode, 0);
    EXPECT_EQ(plain->mFlags, 0u);
    EXPECT_NE(plain->mState & Fw::MemoryImage::StatePalettised, 0) << "palettised unless nopal";
    EXPECT_EQ(plain->LockBits(true)[0], 0xFF336699u);

    // The blend and colorop attributes set separate parts of one draw mode, combined by OR.
    EXPECT_EQ(strip->mDrawMode, Fw::Image::DrawModeMul | Fw::Image::DrawModeColorAdd);
    EXPECT_EQ(strip->mFlags, Fw::Image::FlagA8R8G8B8 | Fw::Image::FlagMinSubdivide);
    EXPECT_EQ(strip->mCols, 4);
    EXPECT_EQ(strip->mRows, 2);
    EXPECT_EQ(strip->mState & Fw::MemoryImage::StatePalettised, 0);
    EXPECT_NE(strip->mState & Fw::MemoryImage::StatePurgeWanted, 0);
    ASSERT_TRUE(strip->GetAnim());
    // Starting both at -1 exposes a cel that is never written: the check below would then compare
    // -1 with 0 and fail. The modulo covers a start on the last cel, 7, followed by 0.
    int cel = -1;
    strip->GetAnim()->GetCel(0, *strip, cel);
    int later = -1;
    strip->GetAnim()->GetCel(40, *strip, later);
    EXPECT_EQ(later, (cel + 1) % 8) << "one cel every 40 ms";

    EXPECT_TRUE(manager.LoadResources("Game")) << "a loaded group loads nothing again";
    EXPECT_EQ(manager.GetImage("plain"), plain);
}

TEST_F(ResourceManagerLoadTest, AnImageAliasNeedsItsTargetLoadedFirst)
{
    work.WritePng("logo.png", 2, 2, 0xFFFFFFFF);
    // The two groups differ in order alone: in the first the alias follows its target, in the
    // second it comes before it. Aliases are resolved while loading, so a target further down the
    // group does not count.
    Parse("<Resources id=\"After\"><Image path=\"logo.png\" id=\"LOGO\"/><Image path=\"!ref:LOGO\" "
          "id=\"ALIAS\"/>"
          "</Resources>"
          "<Resources id=\"Before\"><Image path=\"!ref:LATE\" id=\"EARLY\"/><Image path=\"logo.png\" "
          "id=\"LATE\"/>"
          "</Resources>");
    EXPECT_TRUE(manager.LoadResources("After"));
    EXPECT_EQ(manager.GetImage("ALIAS"), manager.GetImage("LOGO"));
    ASSERT_NE(manager.GetImage("LOGO"), nullptr);

    EXPECT_FALSE(manager.LoadResources("Before"));
    EXPECT_EQ(manager.GetErrorText(), "Ref iame not found: LATE");
    EXPECT_EQ(manager.GetImage("LATE"), nullptr) << "the load stopped at the alias";
}

// A file that is missing or does not decode stops the group's load there: what loaded before stays,
// what follows is not loaded, and the error names the file.
TEST_F(ResourceManagerLoadTest, AFailedImageStopsTheGroupAndNamesTheFile)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    // The data opens with the PNG signature, so the file is found and recognised and the failure
    // comes from decoding, unlike that of a missing file.
    work.Write("b.png", "\x89PNG\r\n\x1a\n this is no picture");
    work.WritePng("c.png", 2, 2, 0xFF000000);
    Parse("<Resources id=\"G\"><Image path=\"a.png\"/><Image path=\"b.png\"/><Image path=\"c.png\"/>"
          "<Image path=\"missing.png\"/></Resources>");

    EXPECT_FALSE(manager.LoadResources("G"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + Path("b.png"));
    EXPECT_NE(manager.GetImage("a"), nullptr);
    EXPECT_EQ(manager.GetImage("c"), nullptr);
    EXPECT_FALSE(manager.LoadPendingResource()) << "nothing loads while the error is recorded";

    manager.BeginLoadResources("G");
    EXPECT_FALSE(manager.HadError()) << "a new load starts without error";
    // One call is enough to reach b, so a, which is already loaded, takes no step of its own.
    EXPECT_FALSE(manager.LoadPendingResource());
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + Path("b.png")) << "b is tried again";
}

TEST_F(ResourceManagerLoadTest, TheAlphaColourHoldsForOneLoadOnly)
{
    work.Write("ghost_mask.png", TestSupport::SolidPngBytes(2, 2, 0xFF808080)); // grey 0x80 becomes the alpha
    // Neither image has a colour file. The first has a mask, so its pixels take their colour from
    // alphacolor and their alpha from the mask: 0x80 with FF0000 gives 0x80FF0000. The second has
    // no mask either and fails.
    Parse("<Resources id=\"G\"><Image path=\"ghost\" alphaimage=\"ghost_mask\" alphacolor=\"FF0000\" "
          "nopal=\"\"/>"
          "<Image path=\"nothing\" alphaimage=\"nothing_mask\" alphacolor=\"00FF00\"/></Resources>");
    EXPECT_FALSE(manager.LoadResources("G"));
    const Fw::ImagePtr ghost = manager.GetImage("ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->LockBits(true)[0], 0x80FF0000u);
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + Path("nothing"));
    // The colour is a global of ImageLib. If the failed load left 00FF00 in it, the next image
    // made from a mask alone would come out green.
    EXPECT_EQ(ImageLib::AlphaOnlyColor, 0x00FFFFFFu) << "white again after a failed load";
}

TEST_F(ResourceManagerLoadTest, SoundsTakeVolumeAndPanWhenGiven)
{
    // The contents are no real Ogg data; work.sounds accepts them, so just the handling of
    // attributes is tested.
    work.Write("quiet.ogg", "sound");
    work.Write("plain.ogg", "sound");
    work.Write("shared.ogg", "sound");
    Parse(
        "<Resources id=\"G\"><Sound path=\"quiet.ogg\" volume=\"0\" pan=\"-30\"/><Sound path=\"plain.ogg\"/>"
        "<Sound path=\"shared.ogg\" id=\"ONE\" volume=\"0.5\"/><Sound path=\"shared.ogg\" id=\"TWO\"/>"
        "</Resources>"
        "<Resources id=\"Ref\"><Sound path=\"!ref:ONE\" id=\"THREE\"/></Resources>");
    ASSERT_TRUE(manager.LoadResources("G")) << manager.GetErrorText();
    // A volume of 0 that was given must stay apart from a missing one, which leaves 1.0 as for
    // "plain".
    EXPECT_FLOAT_EQ(manager.GetSound("quiet")->mBaseVolume, 0.0f);
    EXPECT_EQ(manager.GetSound("quiet")->mPan, -30);
    EXPECT_FLOAT_EQ(manager.GetSound("plain")->mBaseVolume, 1.0f);
    EXPECT_EQ(manager.GetSound("plain")->mPan, 0);
    EXPECT_EQ(manager.GetSound("ONE"), manager.GetSound("TWO")) << "one source per file";
    // TWO gives no volume, so it leaves the 0.5 that ONE set on the shared source instead of
    // resetting it.
    EXPECT_FLOAT_EQ(manager.GetSound("TWO")->mBaseVolume, 0.5f);

    EXPECT_FALSE(manager.LoadResources("Ref")) << "a sound path is always a file";
    EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: !ref:ONE");
}

// The styles of a system font reach the style arguments, with the Western character set.
TEST_F(ResourceManagerLoadTest, SystemFontStylesLandOnTheirArguments)
{
    struct Case {
        const char* flags;
        bool bold, italic, underline;
    } cases[] = {
        { "", false, false, false },
        { "bold=\"\"", true, false, false },
        { "italic=\"\"", false, true, false },
        { "underline=\"\"", false, false, true },
        { "bold=\"\" italic=\"\" underline=\"\" shadow=\"\"", true, true, true },
    };
    std::string sections = "<Resources id=\"G\">";
    // The index ties font id "F0" to "F4" to its entry in cases, and the loop below looks the
    // fonts up the same way.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        sections += "<Font path=\"!sys:DejaVu Sans\" id=\"F" + std::to_string(i) + "\" size=\"12\" "
            + cases[i].flags + "/>";
    Parse(sections + "</Resources>");
    ASSERT_TRUE(manager.LoadResources("G")) << manager.GetErrorText();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* font = dynamic_cast<Fw::SysFont*>(manager.GetFont("F" + std::to_string(i)));
        ASSERT_NE(font, nullptr) << c.flags;
        // At 96 dots per inch, 12 points are 12 × 96 / 72 = 16 pixels.
        EXPECT_EQ(font->GetPixelHeight(), 16) << "12 points";
        Fw::SysFont expected("DejaVu Sans", 12, 0, c.bold, c.italic, c.underline);
        // The expected font is built straight from the constructor's arguments, so a style that
        // landed on its neighbour's argument would give other pixels.
        EXPECT_EQ(Glyphs(*font), Glyphs(expected)) << c.flags;
        EXPECT_EQ(font->mShadow, i == 4) << c.flags;
    }
    // The casts are not checked here: the ASSERT_NE in the loop above has already ended the test
    // if one of the fonts is missing.
    const auto glyphsOf
        = [&](const char* id) { return Glyphs(*dynamic_cast<Fw::SysFont*>(manager.GetFont(id))); };
    // Were the styles to make no difference to the glyphs, the comparisons above would pass
    // whatever the flags did. These two rule that out.
    EXPECT_NE(glyphsOf("F1"), glyphsOf("F0")) << "bold makes a bold font";
    EXPECT_NE(glyphsOf("F2"), glyphsOf("F1")) << "italic is not bold";
}

TEST_F(ResourceManagerLoadTest, BitmapFontsAliasesAndFailures)
{
    work.Write("main.txt", kFontDescriptor);
    // The ascent is a word where a number is due, so the file exists but its descriptor cannot be
    // carried out.
    work.Write("broken.txt", "CreateLayer Main; LayerSetAscent Main nine;");
    Parse("<Resources id=\"G\"><Font path=\"main.txt\" id=\"MAIN\" utf=\"\" line_spacing=\"3\" "
          "vert_offset=\"-2\"/>"
          "<Font path=\"!ref:MAIN\" id=\"COPY\" char_spacing=\"1\"/></Resources>"
          "<Resources id=\"Plain\"><Font path=\"main.txt\" id=\"BYTES\"/></Resources>"
          "<Resources id=\"Broken\"><Font path=\"broken.txt\"/></Resources>"
          "<Resources id=\"Missing\"><Font path=\"!ref:NOWHERE\" id=\"LOST\"/></Resources>"
          "<Resources id=\"FromImage\"><Font path=\"picture.txt\" image=\"picture.png\"/></Resources>");

    ASSERT_TRUE(manager.LoadResources("G")) << manager.GetErrorText();
    auto* main = dynamic_cast<Fw::ImageFont*>(manager.GetFont("MAIN"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetFontData()->mUtf8) << "the utf attribute turns UTF-8 on";
    EXPECT_EQ(main->mLineSpacing, 3);
    EXPECT_EQ(main->mVertOffset, -2);
    EXPECT_EQ(main->mCharSpacing, 0);
    auto* copy = dynamic_cast<Fw::ImageFont*>(manager.GetFont("COPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, main) << "an alias is a font of its own";
    // Both fonts use the same font data while the spacings belong to each font. COPY starts with
    // MAIN's line spacing of 3, and its own character spacing leaves MAIN's at 0.
    EXPECT_EQ(copy->GetFontData(), main->GetFontData());
    EXPECT_EQ(copy->mCharSpacing, 1);
    EXPECT_EQ(copy->mLineSpacing, 3);

    ASSERT_TRUE(manager.LoadResources("Plain"));
    // BYTES reads the same file as MAIN without the utf attribute, so this shows that MAIN's
    // setting does not leak into a second load.
    EXPECT_FALSE(dynamic_cast<Fw::ImageFont*>(manager.GetFont("BYTES"))->GetFontData()->mUtf8);

    EXPECT_FALSE(manager.LoadResources("Broken"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load font: " + Path("broken.txt"));
    EXPECT_EQ(manager.GetFont("broken"), nullptr);

    EXPECT_FALSE(manager.LoadResources("Missing"));
    EXPECT_EQ(manager.GetErrorText(), "Ref font not found: NOWHERE");

    EXPECT_FALSE(manager.LoadResources("FromImage")) << "a font made from an image is reported, not skipped";
    EXPECT_EQ(manager.GetErrorText(), "Failed to load font: " + Path("picture.txt"));
    // GetFont answers a font that failed to load with null, as for "broken" above; GetFontOrThrow
    // turns the same case into an exception.
    EXPECT_THROW(manager.GetFontOrThrow("picture"), Fw::ResourceManagerException);
}

} // namespace
