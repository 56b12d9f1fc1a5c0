/*
 * Runs the text box maker against a real resource manager fed from files written for the test, and
 * checks the frame a box gets, its line breaks and its errors. The fixture writes the images and a
 * manifest into a workspace folder and loads them. This has to happen before a TextInImageManager
 * is made, because its constructor throws when a frame image is missing. Expected sizes are
 * computed from the measured font and the frame's piece size, so they hold whatever the font's
 * metrics are.
 */
#include "game/Dialogues/TextInImageManager.h"

#include "game/Dialogues/ColoredText.h"
#include "support/ResourceFixtures.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::ResourceWorkspace;

class TextInImageManagerTest : public ::testing::Test {
protected:
    // The group "Game" with both frames (the dialog frame's pieces 3 pixels square, the text
    // frame's 9) and the system fonts "FONT_BOX" and "FONT_DIALOG", but for the resource missingId.
    void Load(const std::string& missingId = "") { Fill(work, manager, missingId); }
    // Static, with the workspace and manager passed in, so that a test can fill a second pair
    // beside the fixture's own. A failed ASSERT in here returns from this function only; the
    // calling test runs on.
    static void Fill(ResourceWorkspace& work, Fw::ResourceManager& manager, const std::string& missingId)
    {
        work.WritePng("dialog.png", 3, 3, 0xFF203040u);
        work.WritePng("text.png", 9, 9, 0xFF405060u);
        std::string sections = "<Resources id=\"Game\">";
        for (const char* prefix : { "IMAGE_DIALOG_BORDER_", "IMAGE_GUI_TEXT_BORDER_" }) {
            for (const std::string& id : BorderImageIds(prefix)) {
                // The missing id is left out of the manifest only; its PNG is still written, so
                // what fails is the lookup of the id and not the reading of a file.
                if (id != missingId) {
                    sections += "<Image id=\"" + id + "\" path=\""
                        + (std::string(prefix) == "IMAGE_DIALOG_BORDER_" ? "dialog.png" : "text.png")
                        + "\"/>";
                }
            }
        }
        for (const char* font : { "FONT_BOX", "FONT_DIALOG" }) {
            if (font != missingId)
                sections += "<Font id=\"" + std::string(font) + "\" path=\"!sys:DejaVu Sans\" size=\"12\"/>";
        }
        sections += "</Resources>";
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
            << manager.GetErrorText();
        ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    }

    ResourceWorkspace work { "TextInImageManagerTest" };
    // Declared after work because it is built with a pointer to work.sounds; members are destroyed
    // in reverse order, so the manager goes first.
    Fw::ResourceManager manager { &work.sounds };
};

TEST_F(TextInImageManagerTest, SetOnePicksTheTextFrameAnyOtherTheDialogFrame)
{
    Load();
    TextInImageManager boxes(manager);
    const int textWidth = MeasureColoredText(manager.GetFont("FONT_BOX"), "Ahoy");
    const struct {
        int set;
        int frame;
        const char* lt;
    } cases[] = {
        { 1, 9, "IMAGE_GUI_TEXT_BORDER_LT" },
        { 0, 3, "IMAGE_DIALOG_BORDER_LT" },
        { 2, 3, "IMAGE_DIALOG_BORDER_LT" },
        { -1, 3, "IMAGE_DIALOG_BORDER_LT" },
    };
    for (const auto& c : cases) {
        Fw::ImagePtr box = boxes.RenderText(c.set, "Ahoy", false, "FONT_BOX", Tesk::Color::White, "", 0, 0);
        ASSERT_NE(box, nullptr) << c.set;
        // One frame piece on either side of the text: 18 pixels plus the text for set 1, 6 plus
        // the text for the others.
        EXPECT_EQ(box->GetWidth(), 2 * c.frame + textWidth) << c.set;
        EXPECT_EQ(boxes.GetBorders(c.set)[BorderLT], manager.GetImage(c.lt).get()) << c.set;
    }
}

TEST_F(TextInImageManagerTest, UnescapingBreaksTheTextIntoLines)
{
    Load();
    TextInImageManager boxes(manager);
    // The string holds a backslash and an 'n', not a newline; only the call with true turns the
    // pair into a line break.
    Fw::ImagePtr two = boxes.RenderText(0, "Ahoy\\nthere", true, "FONT_BOX", Tesk::Color::White, "", 0, 0);
    Fw::ImagePtr one = boxes.RenderText(0, "Ahoy\\nthere", false, "FONT_BOX", Tesk::Color::White, "", 0, 0);
    const int step = TextBoxLineStep(manager.GetFont("FONT_BOX"));
    // Both boxes have the same frame, so its height cancels out and one line step remains.
    EXPECT_EQ(two->GetHeight() - one->GetHeight(), step);
    EXPECT_LT(two->GetWidth(), one->GetWidth());
}

// A frame image or the dialog font that the manifest does not have fails the making, naming the
// id (the start-up reports it); a box asked for in an unknown font is not made, and says so.
TEST_F(TextInImageManagerTest, AMissingFrameOrDialogFontThrowsNamingItAndAnUnknownFontMakesNoBox)
{
    const struct {
        const char* missing;
        const char* text;
    } cases[] = {
        { "IMAGE_GUI_TEXT_BORDER_CB", "Image resource not found: IMAGE_GUI_TEXT_BORDER_CB" },
        { "FONT_DIALOG", "Font resource not found: FONT_DIALOG" },
    };
    for (const auto& c : cases) {
        // Each case has its own folder name and manager, so no resource loaded for one case can
        // satisfy the other.
        ResourceWorkspace folder { std::string("TextInImageManagerTest") + c.missing };
        Fw::ResourceManager resources { &folder.sounds };
        Fill(folder, resources, c.missing);
        try {
            TextInImageManager boxes(resources);
            ADD_FAILURE() << "no exception: " << c.missing;
        } catch (const Fw::ResourceManagerException& error) {
            EXPECT_EQ(error.mText,
                std::string(c.text) + " (no such record in \"" + folder.Folder() + "resources.xml\")");
        }
    }

    Load();
    TextInImageManager boxes(manager);
    EXPECT_EQ(boxes.RenderText(0, "Ahoy", false, "FONT_NONE", Tesk::Color::White, "", 0, 0), nullptr);
    // The log is read back from its content, so pending lines are flushed first.
    Debug::FlushTrace();
    Debug::FlushLog();
    EXPECT_NE(
        work.log.Content().find("Text box not made: Font resource not found: FONT_NONE"), std::string::npos)
        << work.log.Content();
}

} // namespace
