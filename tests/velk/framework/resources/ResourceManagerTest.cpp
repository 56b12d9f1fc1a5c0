/*
 * Checks what the manager does with records once a manifest is read: looking them up, loading
 * them, handing out references, deleting and counting them. Reading only registers a record, and
 * its resource exists after a later load by id or by group, so the tests follow the order write
 * files, parse, load, look up. Deleting a group drops the loaded resources and leaves the records,
 * which can then be loaded again. Each test has its own work folder and manager.
 */
#include "velk/framework/resources/ResourceManager.h"

#include "support/ResourceFixtures.h"

#include <gtest/gtest.h>

namespace {

using Fw::ResourceManager;
using TestSupport::ResourceWorkspace;

// A descriptor of a bitmap font with one layer and no characters.
constexpr const char* kManagerFontDescriptor = "CreateLayer Main; LayerSetAscent Main 9; LayerSetHeight Main 12;";

class ResourceManagerTest : public ::testing::Test {
protected:
    // Reads a manifest whose "Resources" sections are given; the default path is the folder.
    void Parse(const std::string& sections)
    {
        // ASSERT_TRUE can be used only in a function that returns void, so Parse has no result. A
        // failure here leaves Parse alone, and the body of the test goes on.
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
            << manager.GetErrorText();
    }

    // The manager takes a pointer into the workspace, so the workspace must be declared first.
    // Members are destroyed in reverse order, which ends the manager while the sounds object still
    // exists.
    ResourceWorkspace work { "ResourceManagerTest" };
    ResourceManager manager { &work.sounds };
};

TEST_F(ResourceManagerTest, LookupsThatAnswerNullThrowOrLoad)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    Parse("<Resources id=\"G\"><Image path=\"a.png\"/><Image path=\"!program\" id=\"RUNTIME\"/></Resources>");

    // A plain lookup neither loads the image nor records an error, so null is an ordinary answer
    // here.
    EXPECT_EQ(manager.GetImage("a"), nullptr) << "registered but not loaded";
    EXPECT_FALSE(manager.HadError());
    try {
        manager.GetImageOrThrow("a");
        FAIL() << "no exception";
    } catch (const Fw::ResourceManagerException& e) {
        EXPECT_EQ(e.mText, "Image resource not found: a");
    }
    // The exception carries the manager's recorded error and not a text of its own, so a miss on
    // "nowhere" still reports "a".
    try {
        manager.GetImageOrThrow("nowhere");
        FAIL() << "no exception";
    } catch (const Fw::ResourceManagerException& e) {
        EXPECT_EQ(e.mText, "Image resource not found: a") << "the first error stays";
    }

    // The error recorded above does not block loading. Once loaded, the plain lookup returns the
    // same object.
    const Fw::ImagePtr loaded = manager.GetOrLoadImage("a");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(manager.GetImage("a"), loaded);
    EXPECT_EQ(manager.GetOrLoadImage("RUNTIME"), nullptr);
    EXPECT_EQ(manager.GetOrLoadImage("nowhere"), nullptr);
    // The id "a" is registered, but as an image. Lookups go by type, so the sound and font calls
    // do not find it.
    EXPECT_THROW(manager.GetSoundOrThrow("a"), Fw::ResourceManagerException);
    EXPECT_THROW(manager.GetFontOrThrow("a"), Fw::ResourceManagerException);

    // Unlike ParseResourcesFile, this call succeeds although the throwing lookups above have left
    // an error in the manager.
    EXPECT_TRUE(manager.LoadResources("G")) << "the program's image is never loaded, and that is no error";
    EXPECT_EQ(manager.GetImage("RUNTIME"), nullptr);
}

// A manifest cut short between two records reads without a fault: the lookup of a record it lost
// names the manifest, so that the author knows which file lacks it.
TEST_F(ResourceManagerTest, AnIdNoManifestGivesNamesTheManifestsRead)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    Parse("<Resources id=\"G\"><Image path=\"a.png\"/></Resources>");
    try {
        manager.GetFontOrThrow("FONT_LOST");
        FAIL() << "no exception";
    } catch (const Fw::ResourceManagerException& e) {
        // The list of manifests is added for an id that was not registered at all. The image "a"
        // in the test before was registered but not loaded, and its message has no such ending.
        EXPECT_EQ(e.mText, "Font resource not found: FONT_LOST (no such record in \"" + work.Folder() + "resources.xml" + "\")");
    }
}

TEST_F(ResourceManagerTest, ImagesAndSoundsComeCountedFontsDoNot)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    work.Write("s.ogg", "sound");
    work.Write("f.txt", kManagerFontDescriptor);
    Parse("<Resources id=\"G\"><Image path=\"a.png\"/><Sound path=\"s.ogg\"/><Font "
          "path=\"f.txt\"/></Resources>");
    ASSERT_TRUE(manager.LoadResources("G")) << manager.GetErrorText();

    // The temporary reference is gone after this statement. The raw pointer stays usable because
    // the manager still holds the loaded image, and the count read next is the base for the
    // comparison.
    Fw::Image* image = manager.GetImage("a").get();
    const int imageCount = image->RefCount();
    {
        const Fw::ImagePtr held = manager.GetImage("a");
        EXPECT_EQ(image->RefCount(), imageCount + 1);
    }
    Fw::SoundSource* sound = manager.GetSound("s").get();
    const int soundCount = sound->RefCount();
    {
        const Fw::SoundSourcePtr held = manager.GetSound("s");
        EXPECT_EQ(sound->RefCount(), soundCount + 1);
    }
    // Fonts come as a raw pointer, so a second lookup leaves the count as it was and the caller
    // holds no share in the font.
    Fw::Font* font = manager.GetFont("f");
    const int fontCount = font->RefCount();
    EXPECT_EQ(manager.GetFont("f"), font);
    EXPECT_EQ(font->RefCount(), fontCount);
}

TEST_F(ResourceManagerTest, DeletingAGroupKeepsItsRecords)
{
    work.WritePng("a.png", 2, 2, 0xFF000000);
    work.Write("s.ogg", "sound");
    Parse("<Resources id=\"One\"><Image path=\"a.png\"/></Resources>"
          "<Resources id=\"Two\"><Sound path=\"s.ogg\"/></Resources>");
    ASSERT_TRUE(manager.LoadResources("One"));
    ASSERT_TRUE(manager.LoadResources("Two"));

    // The group was declared as "One", and its name is matched without regard to case.
    manager.DeleteResources("ONE");
    EXPECT_EQ(manager.GetImage("a"), nullptr);
    EXPECT_NE(manager.GetSound("s"), nullptr);
    EXPECT_EQ(manager.CountBaseResources("one"), 1) << "the record stays registered";
    ASSERT_TRUE(manager.LoadResources("One"));
    EXPECT_NE(manager.GetImage("a"), nullptr);

    // An empty name stands for all groups: the reloaded image and the sound of the other group
    // both go.
    manager.DeleteResources("");
    EXPECT_EQ(manager.GetImage("a"), nullptr);
    EXPECT_EQ(manager.GetSound("s"), nullptr);
}

TEST_F(ResourceManagerTest, CountsLeaveOutTheProgramsRecords)
{
    Parse("<Resources id=\"G\"><Image path=\"a.png\"/><Image path=\"!program\" id=\"P\"/><Sound "
          "path=\"s.ogg\"/>"
          "<Font path=\"f.txt\"/></Resources><Resources id=\"H\"><Image path=\"b.png\"/></Resources>");
    // Group G has four records, and the one from the program is left out, which gives 3. The empty
    // name below takes all of them, 4 from G and 1 from H, hence 5. Counting needs no loading, so
    // these files need not exist.
    EXPECT_EQ(manager.CountBaseResources("G"), 3);
    EXPECT_EQ(manager.CountBaseResources("g"), 3);
    EXPECT_EQ(manager.CountBaseResources("H"), 1);
    EXPECT_EQ(manager.CountBaseResources(""), 5) << "every record of every group";
}

} // namespace
