/*
 * Image, Font and Sound elements are read into records, and the records are then loaded to see
 * what they produce. One reads a single element through a section and casts its record to the
 * expected kind; Load gives the record a context with the parent map and the scene's file name, so
 * values can come from the map and relative paths resolve in the workspace folder. Tests put known
 * objects into the map and compare pointers, which tells a shared object from a newly made one.
 */
#include "velk/_tesk/resources/ResKinds.h"

#include "support/ResourceFixtures.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/core/Debug.h"
#include "velk/core/Threads.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/font/SysFont.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using TestSupport::ResourceWorkspace;

class ResKindsTest : public ::testing::Test {
protected:
    // The records of a "Resources" element of this text, read as if from a file in the folder.
    std::unique_ptr<VFS::ResSection> Read(const std::string& elements)
    {
        std::istringstream in("<Resources>" + elements + "</Resources>");
        VFS::LoaderXml loader(in, work.Folder() + "scene.xml");
        auto section = std::make_unique<VFS::ResSection>(&parent);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(section->Load(loader, "Resources")) << elements;
        return section;
    }
    // The one record of this element.
    template <class T> boost::shared_ptr<T> One(const std::string& element)
    {
        // The fixture keeps the section, so it outlives the record pointer that the test body
        // holds.
        sections.push_back(Read(element));
        // If nothing was read, at throws instead of reaching past the end. A record of another
        // kind casts to null and is reported below.
        boost::shared_ptr<T> record = boost::dynamic_pointer_cast<T>(sections.back()->GetResources().at(0));
        EXPECT_NE(record, nullptr) << element;
        return record;
    }
    // Loads record in a context of the parent map and the workspace folder.
    bool Load(VFS::BaseRes& record)
    {
        VFS::ResLoadContext context(&parent, work.Folder() + "scene.xml");
        return record.Load(context);
    }

    ResourceWorkspace work { "ResKindsTest" };
    TestSupport::FixedResMap parent;
    // Declared after parent, and so destroyed before it, because each section was given the
    // address of parent.
    std::vector<std::unique_ptr<VFS::ResSection>> sections;
};

// Checks the values an Image element leaves in its settings; no file is loaded, so a.png need not
// exist.
TEST_F(ResKindsTest, ImageAttributes)
{
    struct Case {
        std::string attributes;
        std::uint8_t drawMode;
        int animKind;
        int frameDelay;
    } cases[] = {
        { "", 0, 0, 100 },
        { "blend=\"mul\" colorop=\"add\"", 11, 0, 100 },
        { "blend=\"ADD\"", 1, 0, 100 },
        { "blend=\"mulinvsrc\"", 4, 0, 100 },
        { "anim=\"pingpong\" framedelay=\"50\"", 0, 2, 50 },
        { "anim=\"loop\" framedelay=\"250\"", 0, 3, 250 },
    };
    for (const Case& c : cases) {
        // With no attributes the record has draw mode 0, no animation and a delay of 100. Blend
        // names ignore case, and blend and colorop are combined into one draw mode number.
        auto image = One<VFS::ImageRes>("<Image id=\"I\" path=\"a.png\" " + c.attributes + "/>");
        EXPECT_EQ(image->settings.drawMode, c.drawMode) << c.attributes;
        EXPECT_EQ(image->settings.anim.kind, c.animKind) << c.attributes;
        EXPECT_EQ(image->settings.anim.frameDelay, c.frameDelay) << c.attributes << ": decimal milliseconds";
    }

    // Pairs each attribute with the settings field it must set; nobits is the one whose field has
    // a different name.
    struct Flag {
        const char* attribute;
        bool Fw::ImageLoadSettings::*field;
    } flags[] = {
        { "a4r4g4b4", &Fw::ImageLoadSettings::a4r4g4b4 },
        { "a8r8g8b8", &Fw::ImageLoadSettings::a8r8g8b8 },
        { "grayscale", &Fw::ImageLoadSettings::grayscale },
        { "nobits", &Fw::ImageLoadSettings::purgeBits },
        { "minsubdivide", &Fw::ImageLoadSettings::minSubdivide },
    };
    for (const Flag& flag : flags) {
        auto image = One<VFS::ImageRes>("<Image path=\"a.png\" " + std::string(flag.attribute) + "=\"\"/>");
        // Compares all five fields for each of the five attributes. The addresses are equal only
        // for the attribute under test, so exactly one field has to be true and the other four
        // false. An empty value is enough to set it.
        for (const Flag& other : flags)
            EXPECT_EQ(image->settings.*other.field, &other == &flag)
                << flag.attribute << " sets only its own flag";
    }

    auto full = One<VFS::ImageRes>(
        "<Image id=\"F\" path=\"f.png\" local=\"\" alphaimage=\"f_alpha\" alphacolor=\"255\" "
        "rows=\"2\" cols=\"3\" noalpha=\"1\" nopal=\"true\"/>");
    EXPECT_EQ(full->id, "F");
    EXPECT_EQ(full->path, "f.png");
    EXPECT_TRUE(full->flags & VFS::BaseRes::FlagLocal);
    EXPECT_EQ(full->settings.alphaImage, "f_alpha");
    // The text "255" must give 255; read as hexadecimal it would be 597.
    EXPECT_EQ(full->settings.alphaColor, 255u) << "decimal in resource lists";
    EXPECT_EQ(full->settings.rows, 2);
    EXPECT_EQ(full->settings.cols, 3);
    // noalpha and nopal work the other way round from the flags above: giving them turns a setting
    // off that is on by default, as the plain record shows.
    EXPECT_FALSE(full->settings.lookForAlpha);
    EXPECT_FALSE(full->settings.palletize);
    auto plain = One<VFS::ImageRes>("<Image path=\"p.png\"/>");
    EXPECT_TRUE(plain->settings.lookForAlpha && plain->settings.palletize);
    EXPECT_EQ(plain->settings.alphaColor, 0xFFFFFFu);
}

// An image can come from the map by its id, from the map through an alias, or from a file that
// several records share.
TEST_F(ResKindsTest, ImagesComeFromTheMapsOrTheSharedFiles)
{
    work.WritePng("strip.png", 8, 2, 0xFF445566);
    const Fw::ImagePtr logo = new Fw::MemoryImage();
    parent.values["LOGO"] = logo;

    // The file does not exist, so the load can succeed only through the map.
    auto byId = One<VFS::ImageRes>("<Image id=\"LOGO\" path=\"missing.png\"/>");
    EXPECT_TRUE(Load(*byId));
    EXPECT_EQ(byId->image, logo) << "the map's image of the id, without reading a file";
    auto byRef = One<VFS::ImageRes>("<Image path=\"!REF:LOGO\"/>");
    EXPECT_TRUE(Load(*byRef));
    EXPECT_EQ(byRef->image, logo);

    // The strip is 8 pixels wide, so four columns give frames of 2 pixels.
    auto looped = One<VFS::ImageRes>(
        "<Image path=\"strip.png\" cols=\"4\" anim=\"loop\" framedelay=\"100\" nopal=\"1\"/>");
    ASSERT_TRUE(Load(*looped));
    ASSERT_TRUE(looped->image->GetAnim());
    const Fw::Image::AnimPtr anim = looped->image->GetAnim();
    auto once = One<VFS::ImageRes>(
        "<Image path=\"strip.png\" cols=\"4\" anim=\"once\" framedelay=\"50\" nopal=\"1\"/>");
    ASSERT_TRUE(Load(*once));
    EXPECT_EQ(once->image, looped->image) << "one image per file";
    // The pointer is compared because the second record asks for another kind and delay, yet must
    // not put a new animation object in place of the first.
    EXPECT_EQ(once->image->GetAnim(), anim)
        << "an image with an animation keeps it and is given the new timing";

    auto missing = One<VFS::ImageRes>("<Image path=\"nowhere.png\" alphacolor=\"65280\"/>");
    EXPECT_FALSE(Load(*missing));
    // A failed load still counts as loaded, and its value keeps the image pointer type, so code
    // that looks at the type need not treat failure separately.
    EXPECT_TRUE(missing->IsLoaded());
    EXPECT_TRUE(missing->GetValue().type() == typeid(Fw::ImagePtr));
    // The record asked for 65280, which is 0x00FF00; the global colour must not keep that value
    // once the load is over.
    EXPECT_EQ(ImageLib::AlphaOnlyColor, 0x00FFFFFFu);
}

TEST_F(ResKindsTest, SettingsReachASharedImageUnderTheImageLock)
{
    // Tells whether the image lock was held while the settings palettised and purged it. Only this
    // thread uses the lock here, so its depth tells.
    class ProbeImage final : public Fw::MemoryImage {
    public:
        bool DoPalletize() override
        {
            palletizedLocked = ImageLock().Depth() > 0;
            // The base class still does the work, so the probe behaves as a normal image apart
            // from the note it takes.
            return Fw::MemoryImage::DoPalletize();
        }
        void DoPurgeBits() override
        {
            purgedLocked = ImageLock().Depth() > 0;
            Fw::MemoryImage::DoPurgeBits();
        }
        bool palletizedLocked = false;
        bool purgedLocked = false;
    };
    // The shared image every file request answers with, as the image cache does.
    class SharedFiles final : public Velk::ImageFileFactory {
    public:
        // Answers every name with the same image, so the settings are applied to an object that
        // others could hold too.
        void GetImage(Fw::ImagePtr& image, const std::string&, bool*) override { image = shared; }
        Fw::ImagePtr shared;
    };
    SharedFiles files;
    // A plain pointer for looking at the notes; files.shared holds the counted reference that
    // keeps the image alive.
    auto* probe = new ProbeImage;
    files.shared = probe;
    Velk::ImageFileFactory* previous = Velk::ImageFileFactory::Install(&files);
    // Palettising needs no attribute because it is on by default, nobits asks for the purge, and
    // rows must reach the shared image itself.
    auto record = One<VFS::ImageRes>("<Image path=\"shared.png\" nobits=\"\" rows=\"2\"/>");
    const bool loaded = Load(*record);
    // The old factory goes back before the first ASSERT. That check can leave the test early, and
    // the installed pointer would then refer to a local object that is gone.
    Velk::ImageFileFactory::Install(previous);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(record->image.get(), probe);
    EXPECT_EQ(probe->mRows, 2);
    EXPECT_TRUE(probe->palletizedLocked);
    EXPECT_TRUE(probe->purgedLocked);
}

// The prefix "!sys:" is matched without regard to case and removed from the path. An explicit size
// of 0 makes the load fail, while a missing size gets the default.
TEST_F(ResKindsTest, SystemFonts)
{
    auto zero = One<VFS::FontRes>("<Font path=\"!sys:DejaVu Sans\" size=\"0\"/>");
    EXPECT_TRUE(zero->systemFont);
    EXPECT_EQ(zero->path, "DejaVu Sans");
    EXPECT_FALSE(Load(*zero));

    auto sized = One<VFS::FontRes>(
        "<Font path=\"!SYS:DejaVu Sans\" size=\"12\" bold=\"\" underline=\"\" shadow=\"\"/>");
    ASSERT_TRUE(Load(*sized));
    auto* font = dynamic_cast<Fw::SysFont*>(sized->font.get());
    ASSERT_NE(font, nullptr);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels; the default of 14 points below
    // gives 18.67, rounded to 19.
    EXPECT_EQ(font->GetPixelHeight(), 16);
    EXPECT_TRUE(font->mShadow);
    Fw::SysFont expected("DejaVu Sans", 12, 0, true, false, true);
    // Renders the font and copies the pixels of its first layer, so that two fonts can be compared
    // by what they draw. Mixed-up style arguments would show up here although the height would
    // still agree.
    const auto glyphs = [](Fw::SysFont& f) {
        boost::intrusive_ptr<Fw::ImageFont> bitmap = f.BuildImageFont();
        const Fw::ImagePtr& image = bitmap->GetFontData()->GetLayer(0)->mImage;
        const std::uint32_t* bits = image->LockBits(true);
        return std::vector<std::uint32_t>(bits, bits + image->GetWidth() * image->GetHeight());
    };
    EXPECT_EQ(glyphs(*font), glyphs(expected)) << "bold and underline reach their own arguments";

    auto fallback = One<VFS::FontRes>("<Font path=\"!sys:DejaVu Sans\"/>");
    ASSERT_TRUE(Load(*fallback));
    EXPECT_EQ(dynamic_cast<Fw::SysFont*>(fallback->font.get())->GetPixelHeight(), 19)
        << "14 points by default";
}

TEST_F(ResKindsTest, BitmapFonts)
{
    // A minimal font description: one layer with an ascent of 9.
    work.Write("f.txt", "CreateLayer Main; LayerSetAscent Main 9;");
    const Fw::FontPtr held = new Fw::ImageFont(work.Folder() + "f.txt", false);
    // The map is given the plain pointer, so held must stay in scope until the alias has been
    // loaded.
    parent.values["HELD"] = held.get();

    auto utf = One<VFS::FontRes>("<Font path=\"f.txt\" utf=\"\"/>");
    ASSERT_TRUE(Load(*utf));
    EXPECT_TRUE(dynamic_cast<Fw::ImageFont*>(utf->font.get())->GetFontData()->mUtf8);
    EXPECT_TRUE(Load(*utf)) << "a second load answers the first";

    auto bytes = One<VFS::FontRes>("<Font path=\"f.txt\"/>");
    ASSERT_TRUE(Load(*bytes));
    // The same file was loaded with utf just before, so the encoding follows each record and does
    // not stick to the file.
    EXPECT_FALSE(dynamic_cast<Fw::ImageFont*>(bytes->font.get())->GetFontData()->mUtf8);

    auto byRef = One<VFS::FontRes>("<Font path=\"!ref:HELD\"/>");
    ASSERT_TRUE(Load(*byRef));
    EXPECT_EQ(byRef->font, held);
    auto notRef = One<VFS::FontRes>("<Font path=\"!REF:HELD\"/>");
    EXPECT_FALSE(Load(*notRef)) << "font aliases are matched with case: this is a file name";

    auto missing = One<VFS::FontRes>("<Font path=\"none.txt\"/>");
    EXPECT_FALSE(Load(*missing));
    EXPECT_EQ(missing->font, nullptr);

    auto tagged = One<VFS::FontRes>("<Font path=\"f.txt\" tags=\"b\"/>");
    // The load itself succeeds; the only sign of the tags is an assertion line in the log, which
    // is flushed before it is searched.
    EXPECT_TRUE(Load(*tagged)) << "tags are reported and the load goes on";
    Debug::FlushLog();
    EXPECT_NE(work.log.Content().find("Assertion: !\"RTNEVER\""), std::string::npos) << work.log.Content();
}

TEST_F(ResKindsTest, Sounds)
{
    work.Write("s.ogg", "sound");
    // Sound records get their manager from the map under this name. The cast stores a pointer to
    // the base type, since a boost::any gives a value back only as the exact type it was given.
    parent.values["SoundManager"] = static_cast<Fw::SoundManager*>(&work.sounds);
    const Fw::SoundSourcePtr shared = work.sounds.GetSound(work.Folder() + "shared.ogg");

    auto withoutMap = One<VFS::SoundRes>("<Sound path=\"s.ogg\"/>");
    // A context without a map offers no sound manager, so the load fails although s.ogg exists.
    VFS::ResLoadContext none;
    EXPECT_FALSE(withoutMap->Load(none));

    auto loud = One<VFS::SoundRes>("<Sound path=\"s.ogg\" volume=\"0.5\" pan=\"-20\"/>");
    ASSERT_TRUE(Load(*loud));
    EXPECT_FLOAT_EQ(loud->sound->mBaseVolume, 0.5f);
    EXPECT_EQ(loud->sound->mPan, -20);
    // Stored now so that the alias further down can find this very source.
    parent.values["LOUD"] = loud->sound;

    auto plain = One<VFS::SoundRes>("<Sound path=\"s.ogg\"/>");
    ASSERT_TRUE(Load(*plain));
    // Both records name one file and get one source, which is why the volume of 0.5 set by the
    // first is still there when the second gives none.
    EXPECT_EQ(plain->sound, loud->sound) << "one source per file";
    EXPECT_FLOAT_EQ(plain->sound->mBaseVolume, 0.5f) << "no volume leaves the sound's own";

    // Sound aliases accept mixed case, as the image alias in capitals does, while font aliases do
    // not.
    auto byRef = One<VFS::SoundRes>("<Sound path=\"!Ref:LOUD\"/>");
    ASSERT_TRUE(Load(*byRef));
    EXPECT_EQ(byRef->sound, loud->sound);

    auto missing = One<VFS::SoundRes>("<Sound path=\"none.ogg\"/>");
    EXPECT_FALSE(Load(*missing));
}

} // namespace
