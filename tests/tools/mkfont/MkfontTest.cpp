/*
 * Tests the mkfont command line from outside: each test runs the built tool through the shell,
 * then checks its exit code, its error output or the font it wrote. Generated fonts are read back
 * with the framework's own font classes, so the checks cover both the descriptor and the glyph
 * sheet. The last test runs no tool and checks the demo fonts already made by the build.
 */
#include "support/FontFixtures.h"
#include "support/ScopedLog.h"
#include "support/TempDir.h"
#include "velk/framework/font/FontData.h"
#include "velk/framework/font/ImageFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

using TestSupport::TempDir;

// The tool as the build made it (`make test` builds everything before the tests run).
const std::string kMkfont = QUORVIN_BINARY_DIR "/tools/mkfont/mkfont";
// The ascent and kerning checks below rely on this face, so another one may need other numbers.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs the tool in a temporary directory that is new for each test, since googletest builds a
// fresh fixture every time. Run leaves the error output in a file there, and Err reads it back.
class MkfontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported
        // once and not as a string of odd exit codes.
        ASSERT_TRUE(std::filesystem::exists(kMkfont)) << "build the mkfont target first: " << kMkfont;
    }

    // Runs mkfont with `arguments`, stderr into a file; the exit code.
    int Run(const std::string& arguments)
    {
        // The arguments reach the shell as they are, so callers quote their own paths. Each run
        // overwrites the error file, so Err speaks of the latest run only.
        const std::string command = "'" + kMkfont + "' " + arguments + " 2>'" + dir.Str() + "/err'";
        const int status = std::system(command.c_str());
        // -1 matches none of the codes the tests expect, so an abnormal end cannot pass for a
        // refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return TestSupport::ReadFile(dir.Path() / "err"); }
    // Loads a descriptor the way the game does, images through a cache of memory images.
    Fw::FontDataPtr Load(const std::string& path)
    {
        Fw::FontDataPtr data(new Fw::FontData());
        // Success is not checked here; the tests look at mLoaded.
        data->LoadFromFile(path, false);
        return data;
    }

    TempDir dir;
    TestSupport::TestImageFiles images;
};

TEST_F(MkfontTest, MakesAFontTheGameLoads)
{
    // U+00E9 is asked for twice, by --chars and by --range, while U+2019 comes only from --chars
    // and U+0141 only from --range.
    ASSERT_EQ(
        Run("--font-file '" + kSans + "' --size 20 --name sans --out-dir '" + dir.Str()
            + "/out' --outline 1 --effect-colour 0,0,0,200 --chars 'é’' --range 0141-0142 --range 00E9-00E9"),
        0)
        << Err();
    Fw::FontDataPtr data = Load(dir.Str() + "/out/sans.txt");
    ASSERT_TRUE(data->mLoaded);
    EXPECT_TRUE(data->mUtf8);
    ASSERT_EQ(data->GetLayerCount(), 2);
    // The effect layer comes first and the main layer last.
    const Fw::FontLayer& outline = *data->GetLayer(0);
    const Fw::FontLayer& main = *data->GetLayer(1);
    EXPECT_EQ(outline.mName, "OUTLINE");
    EXPECT_EQ(main.mName, "MAIN");
    EXPECT_EQ(outline.mColorMult, (std::array<int, 4> { 0, 0, 0, 200 }));
    ASSERT_TRUE(main.mImage);
    EXPECT_EQ(main.mImage, outline.mImage) << "one sheet for both layers";

    for (int code : { int('A'), int('z'), int('\''), int('"'), int('\\'), 0xE9, 0x2019, 0x141, 0x142 }) {
        const Fw::GlyphRecord& glyph = main.FindGlyph(code);
        // Comparing the record's own code catches a lookup that lands on some other glyph.
        EXPECT_EQ(glyph.code, code);
        EXPECT_GT(glyph.width, 0) << code;
        EXPECT_GT(glyph.w * glyph.h, 0) << code;
        const Fw::GlyphRecord& ring = outline.FindGlyph(code);
        // An outline of 1 adds a pixel on each side: a glyph 10 wide has a ring 12 wide that
        // starts one pixel further left.
        EXPECT_EQ(ring.w, glyph.w + 2) << code;
        EXPECT_EQ(ring.offsetX, glyph.offsetX - 1) << code;
    }
    EXPECT_GT(main.FindGlyph(' ').width, 0);
    EXPECT_LT(main.KerningOffset('V', main.FindGlyph('A')), 0) << "the face's kerning is kept";
    EXPECT_EQ(main.mAscent + 5, main.mHeight) << "ascent plus the descent of 20-pixel DejaVu Sans";

    // The sheet holds the glyphs: white, the shape in the alpha.
    const Fw::GlyphRecord& a = main.FindGlyph('A');
    const std::uint32_t* pixels = main.mImage->LockBits(true);
    int opaque = 0;
    // Counts the fully opaque pixels in the cell of 'A'; the alpha is the top byte, and rows are
    // as long as the sheet is wide.
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            opaque += (pixels[std::size_t(y) * std::size_t(main.mImage->GetWidth()) + std::size_t(x)] >> 24)
                == 255;
    EXPECT_GT(opaque, 10);
    // The corner is transparent but still white: alpha 00, colour FFFFFF.
    EXPECT_EQ(pixels[0], 0x00FFFFFFu);
}

TEST_F(MkfontTest, ShadowLayerFromASpecFile)
{
    // The spec file takes the options without their dashes, one to a line, with comments and blank
    // lines between; the name and folder still come from the command line.
    const std::string spec = dir.Write("plain.mkfont",
        "# a shadowed font\nfont-file " + kSans + "\nsize 14\n\nshadow 2,3\ncolour 255,200,100,255\n");
    ASSERT_EQ(Run("--spec '" + spec + "' --name plain --out-dir '" + dir.Str() + "'"), 0) << Err();
    Fw::FontDataPtr data = Load(dir.Str() + "/plain.txt");
    ASSERT_TRUE(data->mLoaded);
    ASSERT_EQ(data->GetLayerCount(), 2);
    const Fw::FontLayer& shadow = *data->GetLayer(0);
    EXPECT_EQ(shadow.mName, "SHADOW");
    EXPECT_EQ(shadow.mOffsetX, 2);
    EXPECT_EQ(shadow.mOffsetY, 3);
    EXPECT_EQ(shadow.FindGlyph('g').x, data->GetLayer(1)->FindGlyph('g').x) << "a shadow reuses the glyphs";
    EXPECT_EQ(data->GetLayer(1)->mColorMult, (std::array<int, 4> { 255, 200, 100, 255 }));
    EXPECT_EQ(data->mDefaultPointSize, 11);
}

TEST_F(MkfontTest, RefusesBadInput)
{
    const std::string out = " --name x --out-dir '" + dir.Str() + "'";
    // Exit code 2 answers a wrong command line, 1 a font that cannot be found.
    EXPECT_EQ(Run("--size 12" + out), 2);
    EXPECT_NE(Err().find("no face"), std::string::npos) << Err();
    EXPECT_EQ(Run("--font-file '" + kSans + "' --size 12 --wobble 3" + out), 2);
    EXPECT_NE(Err().find("unknown option --wobble"), std::string::npos) << Err();
    EXPECT_EQ(Run("--font-file '" + kSans + "' --size 2" + out), 2);
    // The shell's printf yields the single byte C3, which starts a two-byte UTF-8 sequence that
    // never ends.
    EXPECT_EQ(Run("--font-file '" + kSans + "' --size 12 --chars \"$(printf '\\303')\"" + out), 2);
    // A slash in the name would point into another folder.
    EXPECT_EQ(Run("--font-file '" + kSans + "' --size 12 --name a/b --out-dir '" + dir.Str() + "'"), 2);
    EXPECT_EQ(Run("--face 'No Such Face Qzx' --size 12" + out), 1);
    EXPECT_NE(Err().find("the font face 'No Such Face Qzx' is not installed"), std::string::npos) << Err();
    EXPECT_EQ(Run("--font-file '" + dir.Str() + "/absent.ttf' --size 12" + out), 1);
    // A missing spec file counts as a wrong command line, unlike the missing font file above.
    EXPECT_EQ(Run("--spec '" + dir.Str() + "/absent.mkfont'" + out), 2);
    // In turn: reversed ends, no dash, no end, no start, values above FFFF, a digit that is not
    // hexadecimal, and a start at 0000.
    for (const char* range :
        { "017F-0100", "0100", "0100-", "-017F", "10000-10001", "0100-01G0", "0000-0041" }) {
        EXPECT_EQ(Run("--font-file '" + kSans + "' --size 12 --range '" + range + "'" + out), 2) << range;
        EXPECT_NE(Err().find("bad value for --range"), std::string::npos) << Err();
    }
}

// Every demo font loads and shows every letter of the Latin-1 Supplement and Latin Extended-A,
// so that no European name or word loses a letter in any of them.
TEST_F(MkfontTest, TheDemoFontsLoadWithEveryEuropeanLatinLetter)
{
    const std::string fonts = QUORVIN_BINARY_DIR "/data/demo-generated/fonts/";
    for (const char* name : { "title", "body", "dialog", "level", "name", "menu_name" }) {
        ASSERT_TRUE(std::filesystem::exists(fonts + name + ".txt")) << "build the demo_fonts target first";
        boost::intrusive_ptr<Fw::ImageFont> font(new Fw::ImageFont(fonts + name + ".txt", true));
        ASSERT_TRUE(font->GetFontData()->mLoaded) << name;
        EXPECT_GE(font->GetFontData()->GetLayerCount(), 1) << name;
        EXPECT_GT(font->StringWidth("The Keeper\xE2\x80\x99s Clock", -1, 0), 100) << name;
        // Taking the last layer finds the main one whether or not effect layers come before it.
        const Fw::FontLayer& main = *font->GetFontData()->GetLayer(font->GetFontData()->GetLayerCount() - 1);
        EXPECT_EQ(main.mName, "MAIN") << name;
        // 192 codes from U+00C0 to U+017F, the signs × and ÷ among them; each needs its own
        // record, an advance and a picture that is not empty.
        for (int code = 0xC0; code <= 0x17F; ++code) {
            const Fw::GlyphRecord& glyph = main.FindGlyph(code);
            EXPECT_EQ(glyph.code, code) << name << " lacks U+" << std::hex << code;
            EXPECT_GT(glyph.width, 0) << name << " U+" << std::hex << code;
            EXPECT_GT(glyph.w * glyph.h, 0) << name << " U+" << std::hex << code;
        }
        // The longer side decides: 512 x 1024 passes, 512 x 2048 does not.
        const int sheet = main.mImage ? std::max(main.mImage->GetWidth(), main.mImage->GetHeight()) : 0;
        EXPECT_LE(sheet, 1024) << name << ": the glyph sheet fits one texture";
    }
}

} // namespace
