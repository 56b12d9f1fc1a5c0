/*
 * Covers what a manifest means once it is read, and how its resources are then looked up. The
 * first tests write manifests, parse them and inspect the image records or the error text:
 * includes, defaults, registered kinds and clashing ids. The later ones go on to the lookups,
 * through the map from GetImpl, which loads on demand, and through the manager's string functions.
 * Probe stands in for the manager, because a record's path and group have to be read from the
 * image map it inherits.
 */
#include "velk/_tesk/resources/ResourceManager.h"

#include "support/ResourceFixtures.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/PathUtils.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ResourceWorkspace;

// A registered kind for the tests: holds a counted note with the record's path; counts its calls.
struct Note : Tesk::GCRefable {
    std::string text;
};

// The two counters tell parsing from loading: OnParsed runs when the manifest is read, Load when
// the group is loaded. Load makes a new Note on every call, so repeated loads replace the object
// and raise the count.
struct NoteRes : Tesk::SharedRes<Note> {
    void OnParsed() override { ++parsed; }
    bool Load(Tesk::ResourceManager&) override
    {
        ++loads;
        mObject = new Note;
        mObject->text = mPath;
        return true;
    }
    int parsed = 0;
    int loads = 0;
};

// Shows the manager's image records.
class Probe : public Tesk::ResourceManager {
public:
    using Tesk::ResourceManager::ResourceManager;

    // Returns null for an unknown id and, by using find, leaves the map unchanged. The static_cast
    // is unchecked and relies on the image map holding ImageRes records.
    const ImageRes* Image(const std::string& id) const
    {
        const auto found = mImageMap.find(id);
        return found == mImageMap.end() ? nullptr : static_cast<const ImageRes*>(found->second.get());
    }
};

std::string Manifest(const std::string& body, const std::string& group = "G")
{
    return "<ResourceManifest><Resources id=\"" + group + "\">" + body + "</Resources></ResourceManifest>";
}

class TeskResourceManagerTest : public ::testing::Test {
protected:
    // Reads the manifest at relative (written with text); true when it was read without error.
    bool Parse(const std::string& relative, const std::string& text)
    {
        return manager.ParseResourcesFile(work.Write(relative, text));
    }
    // The engine's form of the path of a file of the workspace.
    std::string EnginePath(const std::string& relative) const
    {
        // Included files are named in messages by this normalized form, while the outer file keeps
        // the path it was opened with. The expected texts therefore use EnginePath for one and
        // work.Folder() for the other.
        return VFS::Normalize(work.Folder() + relative, "");
    }

    // Must precede the manager, which is built with a pointer to the workspace's sounds.
    ResourceWorkspace work { "TeskResourceManagerTest" };
    Probe manager { &work.sounds };
};

TEST_F(TeskResourceManagerTest, IncludesResolveAgainstTheManifestFolderAndKeepTheirDefaults)
{
    work.Write("properties/more.xml",
        Manifest(
            "<Image path=\"more.png\"/><SetDefaults path=\"inner\" idprefix=\"IN_\"/><Image path=\"x.png\"/>",
            "More"));
    work.Write("elsewhere/abs.xml", Manifest("<Image path=\"abs.png\"/>", "Abs"));
    // The include stands between the outer SetDefaults and after.png. more.png must come out
    // without "gfx" and OUT_, and after.png must still get both, so defaults neither enter an
    // included file nor leak out of it. The path "more.xml" is looked up beside the outer
    // manifest, not below "gfx"; the second include has abs and gives a full path.
    ASSERT_TRUE(Parse("properties/resources.xml",
        Manifest("<SetDefaults path=\"gfx\" idprefix=\"OUT_\"/><Include path=\"more.xml\"/>"
                 "<Include file=\""
            + work.Folder() + "elsewhere/abs.xml\" abs=\"\"/><Image path=\"after.png\"/>")))
        << manager.GetErrorText();

    struct Case {
        const char* id;
        const char* path;
        const char* group;
    } cases[] = {
        { "more", "more.png", "More" },
        { "IN_x", "inner/x.png", "More" },
        { "abs", "abs.png", "Abs" },
        { "OUT_after", "gfx/after.png", "G" },
    };
    for (const Case& c : cases) {
        // The id is the prefix plus the file name without its extension: inner/x.png under IN_
        // becomes IN_x.
        const auto* res = manager.Image(c.id);
        ASSERT_NE(res, nullptr) << c.id;
        EXPECT_EQ(res->mPath, c.path) << c.id;
        EXPECT_EQ(res->mResGroup, c.group) << c.id;
    }
}

TEST_F(TeskResourceManagerTest, IncludeErrorsStopTheOuterFile)
{
    work.Write("inner.xml", Manifest("<Image path=\"in.png\"/>\n<Bogus/>"));
    // Added where the Include element itself is at fault. A file that is not found is reported by
    // its path as written, without a line.
    const std::string outer = " on Line 1 in File '" + work.Folder() + "m.xml'";
    struct Case {
        std::string include;
        std::string message;
    } cases[] = {
        { "<Include abs=\"\"/>", "Incorrect Include element" + outer },
        { "<Include path=\"./nowhere.xml\"/>", "Resource file not found: ./nowhere.xml" },
        { "<Include path=\"m.xml\"/>",
            "Include of a manifest already being read: " + EnginePath("m.xml") + outer },
        { "<Include path=\"inner.xml\"/>",
            "Invalid Section 'Bogus' on Line 2 in File '" + EnginePath("inner.xml") + "'" },
    };
    for (const Case& c : cases) {
        Probe fresh(nullptr);
        EXPECT_FALSE(
            fresh.ParseResourcesFile(work.Write("m.xml", Manifest(c.include + "<Image path=\"late.png\"/>"))))
            << c.include;
        EXPECT_EQ(fresh.GetErrorText(), c.message) << c.include;
        // late.png follows the include, so a record for it would mean that reading went on after
        // the error.
        EXPECT_EQ(fresh.Image("late"), nullptr) << c.include;
    }
}

TEST_F(TeskResourceManagerTest, RelativeDefaultsAnchorAtTheManifestFolder)
{
    // With relative present, the default path starts at the folder of the manifest:
    // lang/properties plus ../strings/ gives lang/strings. Without it the path stays as written,
    // as with "gfx" in the include test.
    ASSERT_TRUE(Parse("lang/properties/resources.xml",
        Manifest("<SetDefaults path=\"../strings/\" relative=\"\"/><Image path=\"a.png\"/>")));
    EXPECT_EQ(manager.Image("a")->mPath, EnginePath("lang/strings/a.png"));
}

TEST_F(TeskResourceManagerTest, RegisteredKinds)
{
    manager.RegisterResourceKind("Note", [] { return std::make_unique<NoteRes>(); });
    // This factory returns an empty pointer; if it took the place of the first, no NoteRes could
    // be found under N.
    manager.RegisterResourceKind("Note", [] { return std::unique_ptr<Tesk::ResourceManager::AnyRes>(); });
    ASSERT_TRUE(Parse("m.xml", Manifest("<Note path=\"hello\" id=\"N\"/>"))) << manager.GetErrorText();

    auto* note = dynamic_cast<NoteRes*>(manager.GetAnyRes("N"));
    ASSERT_NE(note, nullptr) << "the first registration stays";
    EXPECT_EQ(note->parsed, 1);
    // Asked before the first load, when there is no object yet, so the answer has to come from the
    // record's type.
    EXPECT_TRUE(note->HoldsType(typeid(Note)));
    EXPECT_FALSE(note->HoldsType(typeid(Fw::Image)));
    EXPECT_EQ(manager.CountGroupResources("G"), 1);

    ASSERT_TRUE(manager.LoadResources("G"));
    ASSERT_NE(note->mObject, nullptr);
    EXPECT_EQ(note->mObject->text, "hello");
    ASSERT_TRUE(manager.LoadResources("G"));
    EXPECT_EQ(note->loads, 2) << "registered kinds load with every load of their group";
    // Deleting clears the object but keeps the record, so note may still be used here and the
    // group could be loaded again.
    manager.DeleteResources("G");
    EXPECT_EQ(note->mObject, nullptr);

    Probe fresh(nullptr);
    EXPECT_FALSE(fresh.ParseResourcesFile(work.Write("u.xml", Manifest("<Gui.Widget path=\"dialog\"/>"))));
    EXPECT_EQ(
        fresh.GetErrorText(), "Invalid Section 'Gui.Widget' on Line 1 in File '" + work.Folder() + "u.xml'");
}

TEST_F(TeskResourceManagerTest, StringsWithoutPathClashUnderOnePrefix)
{
    // The last two strings have neither an id nor a path text, so nothing but the prefix is left
    // to name them and the second one clashes with the first.
    EXPECT_FALSE(Parse(
        "m.xml", Manifest("<SetDefaults idprefix=\"S_\"/><String id=\"A\"/><String/><String path=\"\"/>")));
    EXPECT_EQ(
        manager.GetErrorText(), "Resource already defined. on Line 1 in File '" + work.Folder() + "m.xml'");
}

TEST_F(TeskResourceManagerTest, TheMapAnswersSoundManagerImagesFontsAndSounds)
{
    work.WritePng("shared.png", 2, 2, 0xFF000000);
    work.Write("s.ogg", "sound");
    // X is used for an image and a font, which parses because ids need to be unique just within
    // their kind. GONE is a valid record whose file does not exist, for the failing load below.
    ASSERT_TRUE(Parse("m.xml",
        Manifest("<SetDefaults path=\"" + work.Folder()
            + "\"/><Image path=\"shared.png\" id=\"X\"/><Font path=\"!sys:DejaVu Sans\" size=\"10\" "
              "id=\"X\"/>"
              "<Font path=\"!sys:DejaVu Sans\" size=\"10\" id=\"F\"/><Sound path=\"s.ogg\" id=\"S\"/>"
              "<Image path=\"gone.png\" id=\"GONE\"/>")));
    VFS::ResMap& map = *manager.GetImpl();

    for (const char* id : { "SoundManager", "soundMANAGER" })
        EXPECT_EQ(map.GetSoundManager(id), &work.sounds) << id;
    // This must come before the map is asked: the manager's GetImage does not load, so null shows
    // that the image is not there yet.
    EXPECT_EQ(manager.GetImage("X"), nullptr);
    const Fw::ImagePtr image = map.GetImage("X");
    ASSERT_NE(image, nullptr) << "an image loads on demand";
    EXPECT_EQ(manager.GetImage("X"), image);
    EXPECT_EQ(map.GetFont("X"), nullptr) << "the image of an id comes before its font";
    // A cast by value throws boost::bad_any_cast when the type differs, so the map must hold
    // exactly Fw::Font* and not a smart pointer.
    Fw::Font* const font = boost::any_cast<Fw::Font*>(map.Get("F"));
    ASSERT_NE(font, nullptr) << "fonts come as raw pointers";
    EXPECT_EQ(font, manager.GetFont("F"));
    const Fw::SoundSourcePtr sound = map.GetSound("S");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound, manager.GetSound("S"));
    EXPECT_TRUE(map.Get("nowhere").empty());
    // An unknown id and a failed load both give an empty result; the error text tells them apart.
    EXPECT_TRUE(map.Get("GONE").empty());
    EXPECT_EQ(manager.GetErrorText(), "Failed to load image: " + work.Folder() + "gone.png")
        << "a failed load on demand is recorded";
}

TEST_F(TeskResourceManagerTest, StringsByPath)
{
    work.Write("common.str.xml",
        "<StringTable NotFoundString=\"[?]\"><String id=\"STR/HELLO\" text=\"Hello\"/><String "
        "text=\"first\"/>"
        "</StringTable>");
    ASSERT_TRUE(Parse("m.xml",
        Manifest("<SetDefaults path=\"" + work.Folder()
            + "\" idprefix=\"\"/><StringTable path=\"common.str.xml\" id=\"STR\"/>")));
    ASSERT_TRUE(manager.LoadResources("G")) << manager.GetErrorText();

    // Text without a slash is no path and comes back unchanged, so plain text can be passed to the
    // same function.
    EXPECT_EQ(manager.GetStringByPath("no slash here"), "no slash here");
    EXPECT_EQ(manager.GetStringByPath("STR/HELLO"), "Hello");
    EXPECT_EQ(manager.GetStringByPath("STR/hello"), "Hello") << "keys ignore case";
    // A String without an id is reached by a number, here "#1".
    EXPECT_EQ(manager.GetString("STR", "#1"), "first");
    // A missing key gives the table's NotFoundString followed by the whole path, whereas a missing
    // table throws.
    EXPECT_EQ(manager.GetStringByPath("STR/MISSING"), "[?]STR/MISSING");
    try {
        manager.GetStringByPath("NOPE/HELLO");
        FAIL() << "no exception";
    } catch (const Fw::ResourceManagerException& e) {
        EXPECT_EQ(e.mText, "StringTable resource not found: NOPE");
    }
}

} // namespace
