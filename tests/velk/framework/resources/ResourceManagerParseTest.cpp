/*
 * Writes small manifest texts to files, has the manager read them, and compares the records that
 * come out: ids, paths, groups, attributes, and the error text when reading stops. A subclass of
 * the manager opens its record maps to the tests, and the fixture pairs one such manager with a
 * work folder. Within one test that manager carries its defaults, its records and its first error
 * from one Parse to the next. Tests that loop over a table therefore build a new manager for each
 * case. The image, sound and font files named in the manifests are not created here, so the checks
 * rest on the records alone.
 */
#include "velk/framework/resources/ResourceManager.h"

#include "support/ResourceFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Fw::ResourceManager;
using TestSupport::ResourceWorkspace;

// Shows the manager's records.
class Probe : public ResourceManager {
public:
    // The null pointer stands where ResourceManagerTest passes its sounds object. Reading a
    // manifest registers sound records without it, so these tests need no sound setup.
    Probe()
        : ResourceManager(nullptr)
    {
    }

    // These three lookups return null for an id that is not registered. The pointer they return is
    // owned by the manager's map, so a caller must not delete it or use it after the manager is
    // gone.
    ImageRes* Image(const std::string& id) { return Find<ImageRes>(mImageMap, id); }
    SoundRes* Sound(const std::string& id) { return Find<SoundRes>(mSoundMap, id); }
    FontRes* Font(const std::string& id) { return Find<FontRes>(mFontMap, id); }
    // Adds up three separate maps, so an image and a sound that share an id count as two records.
    std::size_t Count() const { return mImageMap.size() + mSoundMap.size() + mFontMap.size(); }
    // The ids of a group list in order.
    std::vector<std::string> Group(const std::string& name)
    {
        std::vector<std::string> ids;
        // The name reaches the map unchanged. Both "game" and "Other" find their groups in the
        // tests below, so ignoring case is the work of the map's own comparison and not of this
        // helper.
        for (const BaseRes* res : mResGroupMap[name])
            ids.push_back(res->mId);
        return ids;
    }

private:
    // The static_cast is not checked at run time, so T must be the record type kept in the map
    // that is passed. The three lookups above fix these pairs.
    template <class T> T* Find(ResMap& map, const std::string& id)
    {
        const auto found = map.find(id);
        return found == map.end() ? nullptr : static_cast<T*>(found->second.get());
    }
};

// GoogleTest builds a new fixture object for every test, so defaults, records and errors do not
// leak from one test into another, though they do add up across several Parse calls in the same
// test.
class ResourceManagerParseTest : public ::testing::Test {
protected:
    // Reads a manifest of this text; true when it was read without error.
    bool Parse(const std::string& text, const std::string& name = "resources.xml")
    {
        // The path is kept in a member because Suffix needs it to build the expected error text.
        file = work.Write(name, text);
        return manager.ParseResourcesFile(file);
    }
    std::string Suffix(int line) const
    {
        return " on Line " + std::to_string(line) + " in File '" + file + "'";
    }

    ResourceWorkspace work { "ResourceManagerParseTest" };
    Probe manager;
    std::string file;
};

TEST_F(ResourceManagerParseTest, IdsAndPathsFollowTheDefaults)
{
    // An image without an id takes the file name without its folder and last extension:
    // "images/menu/Button.Big.png" gives "Button.Big", and the prefix makes it "IMAGE_Button.Big".
    // An id that is present but empty stays empty, so "a.png" is registered under the bare prefix.
    // The default path ends in a backslash here and comes out as "gfx/".
    ASSERT_TRUE(Parse("<?xml version=\"1.0\"?>\n<!-- comment -->\n<ResourceManifest>\n"
                      "<Resources id=\"Game\">\n"
                      "  <SetDefaults path=\"gfx\\\" idprefix=\"IMAGE_\"/>\n"
                      "  <Image path=\"images/menu/Button.Big.png\"/>\n"
                      "  <Image path=\"a.png\" id=\"\"/>\n"
                      "  <Image path=\"!program\" id=\"RUNTIME\"/>\n"
                      "  <Image path=\"!ref:IMAGE_Button.Big\" id=\"ALIAS\"/>\n"
                      "  <SetDefaults idprefix=\"UI/\"/>\n"
                      "  <Image path=\"b.png\" id=\"_B\"/>\n"
                      "  <Sound path=\"sfx/x.ogg\" id=\"_B\"/>\n"
                      "</Resources>\n</ResourceManifest>\n"))
        << manager.GetErrorText();

    // Paths beginning with "!program" or "!ref:" do not get the default folder, and of the two
    // only "!program" marks the record as the program's. The last row follows the second
    // SetDefaults: it replaces the prefix but leaves "gfx/" in force, and "UI/" with "_B" gives
    // "UI_B", without the slash.
    struct Case {
        const char* id;
        const char* path;
        bool fromProgram;
    } cases[] = {
        { "IMAGE_Button.Big", "gfx/images/menu/Button.Big.png", false },
        { "IMAGE_", "gfx/a.png", false },
        { "IMAGE_RUNTIME", "!program", true },
        { "IMAGE_ALIAS", "!ref:IMAGE_Button.Big", false },
        { "UI_B", "gfx/b.png", false },
    };
    for (const Case& c : cases) {
        const ResourceManager::ImageRes* res = manager.Image(c.id);
        ASSERT_NE(res, nullptr) << c.id;
        EXPECT_EQ(res->mPath, c.path) << c.id;
        EXPECT_EQ(res->mFromProgram, c.fromProgram) << c.id;
        EXPECT_EQ(res->mResGroup, "Game") << c.id;
    }
    ASSERT_NE(manager.Sound("UI_B"), nullptr) << "an image and a sound may share an id";
    EXPECT_EQ(manager.Sound("UI_B")->mPath, "gfx/sfx/x.ogg");
    // The attribute map holds the path as written in the manifest, while mPath holds it with the
    // default folder in front.
    EXPECT_EQ(manager.Image("IMAGE_Button.Big")->mXMLAttributes.at("path"), "images/menu/Button.Big.png");
}

TEST_F(ResourceManagerParseTest, DefaultsLastAcrossSectionsAndFiles)
{
    // Section A sets the defaults and registers nothing. The image stands in section B, so its
    // "P_" and "gfx/" show that closing a section does not reset them.
    ASSERT_TRUE(
        Parse("<ResourceManifest><Resources id=\"A\"><SetDefaults path=\"gfx/\" idprefix=\"P_\"/>"
              "</Resources><Resources id=\"B\"><Image path=\"x.png\"/></Resources></ResourceManifest>"));
    // This manifest has no SetDefaults of its own and goes to the same manager, so "P_y" and
    // "gfx/y.png" can only come from the defaults of the first file.
    ASSERT_TRUE(
        Parse("<ResourceManifest><Resources id=\"C\"><Image path=\"y.png\"/></Resources></ResourceManifest>",
            "second.xml"));
    ASSERT_NE(manager.Image("P_x"), nullptr);
    EXPECT_EQ(manager.Image("P_x")->mPath, "gfx/x.png");
    ASSERT_NE(manager.Image("P_y"), nullptr);
    EXPECT_EQ(manager.Image("P_y")->mPath, "gfx/y.png");
    EXPECT_EQ(manager.Image("P_y")->mResGroup, "C");
}

TEST_F(ResourceManagerParseTest, GroupNamesIgnoreCaseAndKeepManifestOrder)
{
    // "Game" and "GAME" are one group, and a section that names it again appends to its list. The
    // order is that of the manifest across record types: a and s from the first section, then f
    // and b from the third, with "Other" in between left out.
    ASSERT_TRUE(Parse("<ResourceManifest>"
                      "<Resources id=\"Game\"><Image path=\"a.png\"/><Sound path=\"s.ogg\"/></Resources>"
                      "<Resources id=\"Other\"><Image path=\"o.png\"/></Resources>"
                      "<Resources id=\"GAME\"><Font path=\"f.txt\"/><Image path=\"b.png\"/></Resources>"
                      "</ResourceManifest>"));
    EXPECT_EQ(manager.Group("game"), (std::vector<std::string> { "a", "s", "f", "b" }));
    EXPECT_EQ(manager.Group("Other"), (std::vector<std::string> { "o" }));
}

TEST_F(ResourceManagerParseTest, ImageAttributes)
{
    // A frame delay is kept only with an animation that runs and a value other than 0. "loop" with
    // 0, "none" with 50 and a delay without any anim all leave -1. Capitals in the values do not
    // matter, as "Once" and "ADD" show.
    struct Case {
        std::string attributes;
        std::uint8_t drawMode;
        int animKind;
        int frameDelay;
    } cases[] = {
        { "", 0, 0, -1 },
        { "blend=\"MUL\" colorop=\"add\"", 11, 0, -1 },
        { "blend=\"add\" drawmode=\"mul\"", 1, 0, -1 },
        { "drawmode=\"mulinvdst\"", 5, 0, -1 },
        { "blend=\"bright\" colorop=\"mul\"", 0, 0, -1 },
        { "blend=\"addinvsrc\" colorop=\"ADD\"", 10, 0, -1 },
        { "anim=\"Once\" framedelay=\"50\"", 0, 1, 50 },
        { "anim=\"loop\" framedelay=\"0\"", 0, 3, -1 },
        { "anim=\"pingpong\" framedelay=\"250\"", 0, 2, 250 },
        { "anim=\"none\" framedelay=\"50\"", 0, 0, -1 },
        { "framedelay=\"50\"", 0, 0, -1 },
    };
    for (const Case& c : cases) {
        // Every case registers the id "a", which a shared manager would reject as a duplicate from
        // the second case on. The manifest file itself can be written over each time.
        Probe fresh;
        const std::string path = work.Write("image.xml",
            "<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\" " + c.attributes
                + "/></Resources></ResourceManifest>");
        ASSERT_TRUE(fresh.ParseResourcesFile(path)) << c.attributes << ": " << fresh.GetErrorText();
        // The lookup is used without a null check; the ASSERT_TRUE above has already left the test
        // if the manifest was not read.
        const Fw::ImageLoadSettings& s = fresh.Image("a")->mSettings;
        EXPECT_EQ(s.drawMode, c.drawMode) << c.attributes;
        EXPECT_EQ(s.anim.kind, c.animKind) << c.attributes;
        EXPECT_EQ(s.anim.frameDelay, c.frameDelay) << c.attributes;
    }

    // The alpha image takes the default folder just as the path does, and a folder given without a
    // slash gets one: "gfx" and "a_mask.png" give "gfx/a_mask.png". Several flags stand here
    // without any value, which the parser accepts.
    ASSERT_TRUE(Parse("<ResourceManifest><Resources id=\"G\"><SetDefaults path=\"gfx\"/>"
                      "<Image path=\"a.png\" alphaimage=\"a_mask.png\" noalpha=\"0\" nopal a4r4g4b4 a8r8g8b8 "
                      "grayscale nobits2d minsubdivide alphacolor=\"FF00fF\" rows=\"3x\" cols=\"x4\"/>"
                      "<Image path=\"b.png\" nobits3d=\"\"/>"
                      "</Resources></ResourceManifest>"));
    const Fw::ImageLoadSettings& a = manager.Image("a")->mSettings;
    EXPECT_EQ(a.alphaImage, "gfx/a_mask.png");
    EXPECT_FALSE(a.lookForAlpha) << "a flag counts by presence, whatever its value";
    EXPECT_FALSE(a.palletize);
    EXPECT_TRUE(a.a4r4g4b4 && a.a8r8g8b8 && a.grayscale && a.purgeBits && a.minSubdivide);
    EXPECT_EQ(a.alphaColor, 0xFF00FFu) << "alphacolor is hexadecimal in the manifest";
    EXPECT_EQ(a.rows, 3);
    EXPECT_EQ(a.cols, 0) << "no leading digits give 0";
    // The second image shows the values that hold when an attribute is left out. Missing rows and
    // cols give 1, unlike the 0 for unreadable text above. Either of nobits2d and nobits3d is
    // enough to set purgeBits.
    const Fw::ImageLoadSettings& b = manager.Image("b")->mSettings;
    EXPECT_TRUE(b.purgeBits);
    EXPECT_TRUE(b.lookForAlpha && b.palletize);
    EXPECT_FALSE(b.a4r4g4b4 || b.a8r8g8b8 || b.grayscale || b.minSubdivide);
    EXPECT_EQ(b.alphaColor, 0xFFFFFFu);
    EXPECT_EQ(b.rows, 1);
    EXPECT_EQ(b.cols, 1);
}

TEST_F(ResourceManagerParseTest, SoundAndFontAttributes)
{
    ASSERT_TRUE(Parse("<ResourceManifest><Resources id=\"G\">"
                      "<Sound path=\"a.ogg\" volume=\"0.5\" pan=\"-20\"/><Sound path=\"b.ogg\"/>"
                      "<Font path=\"!sys:DejaVu Sans\" id=\"SYS\" size=\"12\" bold italic underline shadow "
                      "line_spacing=\"2\" char_spacing=\"-1\" vert_padding=\"3\" vert_offset=\"4\"/>"
                      "<Font path=\"f.txt\" image=\"f.png\" utf=\"\"/>"
                      "</Resources></ResourceManifest>"))
        << manager.GetErrorText();
    EXPECT_FLOAT_EQ(manager.Sound("a")->mVolume, 0.5f);
    EXPECT_EQ(manager.Sound("a")->mPan, -20);
    // A volume left out reads as -1, which differs from an explicit 0; a pan left out is simply 0.
    EXPECT_FLOAT_EQ(manager.Sound("b")->mVolume, -1.0f);
    EXPECT_EQ(manager.Sound("b")->mPan, 0);

    // The "!sys:" mark sets mSysFont and is cut from the path, so only the font's name remains.
    const ResourceManager::FontRes* sys = manager.Font("SYS");
    EXPECT_TRUE(sys->mSysFont);
    EXPECT_EQ(sys->mPath, "DejaVu Sans");
    EXPECT_EQ(sys->mSize, 12);
    EXPECT_TRUE(sys->mBold && sys->mItalic && sys->mUnderline && sys->mShadow);
    EXPECT_EQ(sys->mLineSpacingOffset, 2);
    EXPECT_EQ(sys->mCharSpacing, -1);
    EXPECT_EQ(sys->mVertPadding, 3);
    EXPECT_EQ(sys->mVertOffset, 4);

    const ResourceManager::FontRes* bitmap = manager.Font("f");
    EXPECT_FALSE(bitmap->mSysFont);
    EXPECT_EQ(bitmap->mImagePath, "f.png");
    // Offsets may be negative, as char_spacing -1 above shows, so a missing one is told by the
    // constant kNotGiven and not by -1.
    EXPECT_EQ(bitmap->mLineSpacingOffset, ResourceManager::FontRes::kNotGiven);
    EXPECT_EQ(bitmap->mVertOffset, ResourceManager::FontRes::kNotGiven);
    EXPECT_EQ(bitmap->mXMLAttributes.count("utf"), 1u);
}

TEST_F(ResourceManagerParseTest, NumbersBeyondTheirRangeKeepTheNearerEnd)
{
    // The values are chosen to expose a cut to 32 bits. The size 4294967297 is 2^32 + 1 and would
    // become 1, as would the hexadecimal 100000001. 2147483648 and -2147483649 lie just one step
    // outside the range of int. The blank before the second pan is skipped before the sign is
    // read.
    ASSERT_TRUE(
        Parse("<ResourceManifest><Resources id=\"G\">"
              "<Sound path=\"a.ogg\" pan=\"99999999999\"/><Sound path=\"b.ogg\" pan=\" -99999999999\"/>"
              "<Font path=\"!sys:DejaVu Sans\" id=\"SYS\" size=\"4294967297\" "
              "line_spacing=\"2147483648\" vert_padding=\"-2147483649\"/>"
              "<Image path=\"i.png\" alphacolor=\"100000001\" anim=\"loop\" framedelay=\"99999999999\"/>"
              "</Resources></ResourceManifest>"))
        << manager.GetErrorText();
    EXPECT_EQ(manager.Sound("a")->mPan, INT_MAX);
    EXPECT_EQ(manager.Sound("b")->mPan, INT_MIN);
    const ResourceManager::FontRes* sys = manager.Font("SYS");
    EXPECT_EQ(sys->mSize, INT_MAX);
    EXPECT_EQ(sys->mLineSpacingOffset, INT_MAX);
    EXPECT_EQ(sys->mVertPadding, INT_MIN);
    const Fw::ImageLoadSettings& image = manager.Image("i")->mSettings;
    EXPECT_EQ(image.alphaColor, 0xFFFFFFFFu);
    EXPECT_EQ(image.anim.frameDelay, INT_MAX);
}

// Every error of the manifest, with the line and file where the parser stood; reading stops at
// the first, and what was registered before it stays.
TEST_F(ResourceManagerParseTest, ErrorsNameTheLineAndTheFile)
{
    struct Case {
        std::string text;
        std::string message;
        int line; // 0: no suffix
        std::size_t registered;
    } cases[] = {
        { "", "Expecting ResourceManifest tag", 1, 0 },
        { "<?xml version=\"1.0\"?>\n<!-- only this -->\n", "Expecting ResourceManifest tag", 3, 0 },
        { "<Resources id=\"A\">\n<Image path=\"a.png\"/>\n</Resources>\n", "Expecting ResourceManifest tag",
            1, 0 },
        { "<ResourceManifest>\n<Resources>\n<Image path=\"a.png\"/>\n", "No id specified.", 2, 0 },
        { "<ResourceManifest>\n<Resources id=\"\">\n", "No id specified.", 2, 0 },
        { "<ResourceManifest>\n<Other/>\n", "Invalid Section 'Other'", 2, 0 },
        { "<ResourceManifest>\nhello\n<Resources id=\"A\"/>\n", "Element Not Expected 'hello'", 3, 0 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\"/>\nstray text\n</Resources>",
            "Element Not Expected 'stray text'", 4, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\"/>\n<Picture path=\"b.png\"/>\n",
            "Invalid Section 'Picture'", 3, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\"><Frame/></Image>\n",
            "Unexpected element found.", 2, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"\" id=\"X\"/>\n", "No path specified.", 2,
            0 },
        { "<ResourceManifest><Resources id=\"A\">\n<Sound id=\"X\"/>\n", "No path specified.", 2, 0 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\" id=\"X\"/>\n"
          "<Image path=\"b.png\" id=\"X\"/>\n",
            "Resource already defined.", 3, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\" anim=\"twice\"/>\n",
            "Invalid animation type.", 2, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Font path=\"!sys:Serif\" id=\"F\"/>\n",
            "SysFont needs point size", 2, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Font path=\"!sys:Serif\" id=\"F\" size=\"0\"/>\n",
            "SysFont needs point size", 2, 1 },
        { "<ResourceManifest><Resources id=\"A\">\n<Image path=\"a.png\"/>\n</Other>\n",
            "End 'Other' Doesn't Match Start 'Resources'", 3, 1 },
    };
    // A new manager is needed for each case, because the first error recorded in a manager stays
    // and would hide the later ones.
    for (const Case& c : cases) {
        Probe fresh;
        file = work.Write("bad.xml", c.text);
        EXPECT_FALSE(fresh.ParseResourcesFile(file)) << c.text;
        EXPECT_TRUE(fresh.HadError());
        EXPECT_EQ(fresh.GetErrorText(), c.message + (c.line ? Suffix(c.line) : "")) << c.text;
        EXPECT_EQ(fresh.Count(), c.registered) << c.text;
    }
}

TEST_F(ResourceManagerParseTest, AMissingFileHasNoSuffixAndTheFirstErrorStays)
{
    // The path is only composed and nothing is written there, so opening it fails before any line
    // is read.
    const std::string missing = work.Folder() + "nowhere.xml";
    EXPECT_FALSE(manager.ParseResourcesFile(missing));
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: " + missing);

    // The result tells whether the manager holds an error, not whether this text was good. A
    // caller that gets false after an earlier failure cannot conclude that the records of this
    // manifest are absent.
    EXPECT_FALSE(
        Parse("<ResourceManifest><Resources id=\"A\"><Image path=\"a.png\"/></Resources></ResourceManifest>"))
        << "a manifest read after a recorded error also fails";
    EXPECT_NE(manager.Image("a"), nullptr) << "its records are registered all the same";
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: " + missing);
}

TEST_F(ResourceManagerParseTest, AFileEndingBetweenElementsIsAccepted)
{
    // Neither Resources nor ResourceManifest is closed here. The parser ends without failure when
    // the text stops between items, and the manager passes that on as success; a cut inside a tag
    // is an error instead.
    EXPECT_TRUE(
        Parse("<ResourceManifest><Resources id=\"A\"><Image path=\"a.png\"/><Image path=\"b.png\"/>"));
    EXPECT_NE(manager.Image("a"), nullptr);
    EXPECT_NE(manager.Image("b"), nullptr);
}

} // namespace
