/*
 * Writes numbered link files into a temporary folder, loads them and checks the resulting widgets:
 * how many there are, where they lie and whether a click has a target. The fixture points the
 * application paths at that folder, so link files, pictures and shortcut files are looked up
 * there. Clicks end in a fake launcher that records the address instead of opening it, and
 * problems are read back from the log. Paths and language code are global state, which the fixture
 * resets after each test.
 */
#include "game/FrontEnd/WebLinkFile.h"

#include "MainMenuWorld.h"
#include "game/App/LocalizedDir.h"
#include "platform/fake/FakeLauncher.h"
#include "velk/_tesk/vfs/ZipWriter.h"
#include "velk/core/AppPaths.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

namespace {

std::string Website(const std::string& attributes)
{
    return "<Publisher><Website " + attributes + "/></Publisher>";
}

class WebLinkFileTest : public ::testing::Test {
protected:
    // Program and resource folder are both the workspace. The shortcut written here is the valid
    // target that several tests refer to.
    WebLinkFileTest()
    {
        paths.exeDir = world.work.Folder();
        paths.resourceDir = world.work.Folder();
        SetAppPaths(&paths);
        world.work.Write("publisher/site.url", "[InternetShortcut]\nURL=https://example.org/keeper\n");
    }
    // Runs before the members are destroyed, so the global pointer to paths is cleared while paths
    // still exists. The language is put back because one test switches it to French.
    ~WebLinkFileTest() override
    {
        SetAppPaths(nullptr);
        SetLanguageCode("en");
    }

    MainMenuTest::MainMenuWorld world;
    AppPaths paths;
    Plat::FakeLauncher launcher;
};

TEST_F(WebLinkFileTest, TheScanStopsAtTheFirstMissingNumber)
{
    // Numbers 0 and 1 are there and 2 is not, so the scan ends with two links and never reaches 3.
    world.work.Write("publisher/WebLink0.xml", Website("Text=\"zero\" Font=\"FONT_LINK\""));
    world.work.Write("publisher/WebLink1.xml", Website("Text=\"one\" Font=\"FONT_LINK\""));
    world.work.Write("publisher/WebLink3.xml", Website("Text=\"three\" Font=\"FONT_LINK\""));
    EXPECT_EQ(LoadWebLinks().size(), 2u);

    // A file that gives no link ends the scan too.
    world.work.Write("publisher/WebLink1.xml", Website("Font=\"FONT_LINK\""));
    // File 1 now has a font but no text, picture or target and so gives no link, which leaves the
    // one from file 0.
    EXPECT_EQ(LoadWebLinks().size(), 1u);

    world.work.Write("publisher/WebLink0.xml", "<Publisher><Other Text=\"x\"/></Publisher>");
    EXPECT_TRUE(LoadWebLinks().empty()) << "no Website: nothing, whatever follows";
}

// A pack's copy of a link file counts for nothing: the file beside the game is read.
TEST_F(WebLinkFileTest, TheLinkFileIsReadFromBesideTheGameNotFromThePacks)
{
    {
        VFS::ZipWriter pak(world.work.Folder() + "data.pak");
        // The pack's copy has no Website and would give no link, so the single link found below
        // must come from the loose file.
        pak.Add("publisher/WebLink0.xml", "<Publisher/>");
        ASSERT_TRUE(pak.Finish()) << pak.Error();
    }
    ASSERT_TRUE(world.work.files.Mount("data.pak", ""));
    world.work.Write("publisher/WebLink0.xml", Website("Text=\"beside\" FileURL=\"publisher/site.url\""));
    const auto links = LoadWebLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(links[0]->HasCallback());
}

// A damaged link file is logged, naming it, and passed by: the intact links after it stay.
TEST_F(WebLinkFileTest, ADamagedLinkFileIsLoggedAndTheLinksAfterItStay)
{
    // Broken markup is treated differently from a readable file that gives no link: the scan goes
    // on to the next number instead of ending.
    world.work.Write("publisher/WebLink0.xml", "<Publisher><<<Website Text=\"zero\"/></Publisher>");
    world.work.Write("publisher/WebLink1.xml", Website("Text=\"one\" Font=\"FONT_LINK\""));
    const auto links = LoadWebLinks();
    EXPECT_EQ(links.size(), 1u);
    // Both flushes come before the log is read, so that pending messages are in its content.
    Debug::FlushTrace();
    Debug::FlushLog();
    const std::string log = world.work.log.Content();
    EXPECT_NE(log.find("Web link: "), std::string::npos) << log;
    EXPECT_NE(log.find("publisher/WebLink0.xml (line 1): "), std::string::npos) << log;
}

TEST_F(WebLinkFileTest, TheLanguageFoldersLinkFileAndItsFilesComeFirst)
{
    // Must be set before loading, as it decides which folder is searched first. The plain file,
    // picture and shortcut also exist, so each check below tells the two sets apart.
    SetLanguageCode("fr");
    world.work.Write("publisher/WebLink0.xml", Website("Text=\"plain\""));
    world.work.Write("localized/fr/publisher/WebLink0.xml",
        Website(
            "Image=\"logo.png\" ImagePos=\"512,700\" RelativeWinPos=\"CB\" FileURL=\"publisher/site.url\""));
    world.work.WritePng("localized/fr/logo.png", 200, 80, 0xFF336699u);
    world.work.WritePng("logo.png", 100, 40, 0xFF336699u);
    world.work.Write("localized/fr/publisher/site.url", "[InternetShortcut]\nURL=https://example.org/fr\n");
    const auto links = LoadWebLinks();
    ASSERT_EQ(links.size(), 1u);
    // "CB" makes the position the middle of the picture's bottom edge: 512 - 200 / 2 = 412 and 700
    // - 80 = 620. The size 200 x 80 is that of the French picture; the plain one is 100 x 40.
    EXPECT_EQ(links[0]->GetRect(), Fw::TRect<int>(412, 620, 200, 80));
    ASSERT_TRUE(links[0]->HasCallback());
    links[0]->MouseUp(100, 40, 0, 1);
    ASSERT_EQ(launcher.Launches().size(), 1u);
    // The address is the last item of the recorded launch. It ends in "fr", so the shortcut was
    // taken from the language folder too.
    EXPECT_EQ(launcher.Launches()[0].back(), "https://example.org/fr");
}

TEST_F(WebLinkFileTest, ALogoOfTwoFramesShowsItsRightHalfUnderThePointer)
{
    world.work.Write("publisher/WebLink0.xml",
        Website(
            "Image=\"logo.png\" LogoFramesCount=\"2\" ImagePos=\"10,20\" FileURL=\"publisher/site.url\""));
    world.work.WritePng("logo.png", 300, 50, 0xFF336699u);
    const auto links = LoadWebLinks();
    ASSERT_EQ(links.size(), 1u);
    // Two frames side by side share the 300 pixels, so the widget is 150 wide. Without
    // RelativeWinPos the position is the top left corner.
    EXPECT_EQ(links[0]->GetRect(), Fw::TRect<int>(10, 20, 150, 50)) << "one frame wide";
    links[0]->MouseUp(5, 5, 0, 1);
    EXPECT_EQ(launcher.Launches().size(), 1u);
}

// A position or frame count that is not a number in range is reported, naming the file, line and
// value, and keeps its default: the logo is still there.
TEST_F(WebLinkFileTest, ADamagedPositionOrFrameCountIsReportedAndKeepsItsDefault)
{
    world.work.WritePng("logo.png", 300, 50, 0xFF336699u);
    struct Case {
        const char* attributes;
        Fw::TRect<int> rect;
        const char* report;
    };
    // The two attributes are judged separately: a bad position still leaves two frames and a width
    // of 150, and a bad count leaves the position 10,20 with one frame of 300. One bad item drops
    // the whole position, so the valid 10 before 99999 is not kept.
    const Case cases[] = {
        { R"(ImagePos="abc,1e9" LogoFramesCount="2")", { -1, -1, 150, 50 },
            R"(WebLink0.xml (line 1): Website ImagePos "abc,1e9": item 1 "abc" is not a whole number; )"
            R"(the default -1,-1 is kept)" },
        { R"(ImagePos="10,99999" LogoFramesCount="2")", { -1, -1, 150, 50 },
            R"(Website ImagePos "10,99999": item 2 99999 is not within -2048..2048)" },
        { R"(ImagePos="10,20" LogoFramesCount="-1")", { 10, 20, 300, 50 },
            R"(Website LogoFramesCount "-1": the value -1 is not within 1..2; the default 1 is kept)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        world.work.Write("publisher/WebLink0.xml",
            Website(std::string("Image=\"logo.png\" FileURL=\"publisher/site.url\" ") + c.attributes));
        const auto links = LoadWebLinks();
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0]->GetRect(), c.rect);
        Debug::FlushTrace();
        Debug::FlushLog();
        const std::string log = world.work.log.Content();
        // The three reports differ, so a message left from an earlier case cannot satisfy a later
        // one.
        EXPECT_NE(log.find(c.report), std::string::npos) << log;
    }
}

TEST_F(WebLinkFileTest, BadLinkFilesGiveNoClickOrNoLink)
{
    world.work.Write("publisher/script.url", "[InternetShortcut]\nURL=javascript:alert(1)\n");
    world.work.Write(
        "publisher/long.url", "[InternetShortcut]\nURL=https://e.org/" + std::string(10000, 'a') + "\n");
    world.work.Write("publisher/run.sh", "#!/bin/sh\necho\n");
    // Targets that must give no click: a script address, an overlong address, a shell script, a
    // path with "..", and a file that does not exist. The fourth leads to the fixture's valid
    // shortcut, so it is refused for the form of its path.
    const char* targets[] = { "publisher/script.url", "publisher/long.url", "publisher/run.sh",
        "publisher/../publisher/site.url", "publisher/none.url" };
    for (const char* target : targets) {
        world.work.Write("publisher/WebLink0.xml",
            Website(std::string("Text=\"Visit\" Font=\"FONT_LINK\" Image=\"missing.png\" FileURL=\"") + target
                + "\""));
        const auto links = LoadWebLinks();
        ASSERT_EQ(links.size(), 1u) << target << ": the text still shows";
        EXPECT_FALSE(links[0]->HasCallback()) << target;
    }
    // Neither a target, nor a picture, nor a text: no link.
    world.work.Write("publisher/WebLink0.xml", Website("Image=\"missing.png\" FileURL=\"publisher/run.sh\""));
    // With the text gone as well, nothing is left to show or click, and the link is dropped.
    EXPECT_TRUE(LoadWebLinks().empty());
    world.work.Write("publisher/WebLink0.xml", "<Publisher><Website");
    EXPECT_TRUE(LoadWebLinks().empty()) << "a broken file";
    // Nothing was clicked in this test, so loading on its own must not launch anything.
    EXPECT_TRUE(launcher.Launches().empty());
}

// Both elements fill one link: attributes the later one names replace the earlier values, and the
// text and colour it leaves out remain.
TEST_F(WebLinkFileTest, ALaterWebsiteIsReadOverTheEarlierOne)
{
    world.work.Write("publisher/WebLink0.xml",
        "<Publisher><Website Text=\"first\" Font=\"FONT_LINK\" "
        "ImagePos=\"30,40\" TextColor=\"1,2,3\"/>"
        "<Website ImagePos=\"50,60\"/></Publisher>");
    const auto links = LoadWebLinks();
    ASSERT_EQ(links.size(), 1u);
    Fw::Font* font = world.resources.GetFont("FONT_LINK");
    const int tw = font->StringWidth("first", 5, 0) + 2;
    // Text is centred on the position's x. For a width of 85, -85 / 2 is cut toward zero to -42,
    // giving 8; keep the sign inside the division if the expression is changed.
    EXPECT_EQ(links[0]->GetRect().mX, 50 + -tw / 2) << "the later ImagePos holds";
    EXPECT_EQ(links[0]->mTextColor, Tesk::Color(1, 2, 3, 255));
    // Neither element names a shadow colour, so this is the default, opaque black.
    EXPECT_EQ(links[0]->mShadowColor, Tesk::Color(0, 0, 0, 255));
}

} // namespace
