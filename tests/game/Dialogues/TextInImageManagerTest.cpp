#include "game/Dialogues/TextInImageManager.h"

#include "game/Dialogues/ColoredText.h"
#include "support/ResourceFixtures.h"
#include "velk/framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::ResourceWorkspace;

class TextInImageManagerTest : public ::testing::Test {
protected:
    // The group "Game" with both frames (the dialog frame's pieces 3 pixels square, the text
    // frame's 9) but for the image missingId, and the system font "FONT_BOX".
    void Load(const std::string& missingId = "")
    {
        work.WritePng("dialog.png", 3, 3, 0xFF203040u);
        work.WritePng("text.png", 9, 9, 0xFF405060u);
        std::string sections = "<Resources id=\"Game\">";
        for (const char* prefix : { "IMAGE_DIALOG_BORDER_", "IMAGE_GUI_TEXT_BORDER_" }) {
            for (const std::string& id : BorderImageIds(prefix)) {
                if (id != missingId) {
                    sections += "<Image id=\"" + id + "\" path=\""
                        + (std::string(prefix) == "IMAGE_DIALOG_BORDER_" ? "dialog.png" : "text.png")
                        + "\"/>";
                }
            }
        }
        sections += "<Font id=\"FONT_BOX\" path=\"!sys:DejaVu Sans\" size=\"12\"/></Resources>";
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
            << manager.GetErrorText();
        ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    }

    ResourceWorkspace work { "TextInImageManagerTest" };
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
        EXPECT_EQ(box->GetWidth(), 2 * c.frame + textWidth) << c.set;
        EXPECT_EQ(boxes.GetBorders(c.set)[BorderLT], manager.GetImage(c.lt).get()) << c.set;
    }
}

TEST_F(TextInImageManagerTest, UnescapingBreaksTheTextIntoLines)
{
    Load();
    TextInImageManager boxes(manager);
    Fw::ImagePtr two = boxes.RenderText(0, "Ahoy\\nthere", true, "FONT_BOX", Tesk::Color::White, "", 0, 0);
    Fw::ImagePtr one = boxes.RenderText(0, "Ahoy\\nthere", false, "FONT_BOX", Tesk::Color::White, "", 0, 0);
    const int step = TextBoxLineStep(manager.GetFont("FONT_BOX"));
    EXPECT_EQ(two->GetHeight() - one->GetHeight(), step);
    EXPECT_LT(two->GetWidth(), one->GetWidth());
}

// A frame image or a font that the manifest does not have is an error of the resource manager,
// naming the id.
TEST_F(TextInImageManagerTest, AMissingImageOrFontThrowsNamingIt)
{
    Load("IMAGE_GUI_TEXT_BORDER_CB");
    try {
        TextInImageManager boxes(manager);
        ADD_FAILURE() << "no exception";
    } catch (const Fw::ResourceManagerException& error) {
        EXPECT_EQ(error.mText, "Image resource not found: IMAGE_GUI_TEXT_BORDER_CB");
    }

    ResourceWorkspace other { "TextInImageManagerTestFont" };
    Fw::ResourceManager complete { &other.sounds };
    other.WritePng("piece.png", 3, 3, 0xFF203040u);
    std::string sections = "<Resources id=\"Game\">";
    for (const char* prefix : { "IMAGE_DIALOG_BORDER_", "IMAGE_GUI_TEXT_BORDER_" }) {
        for (const std::string& id : BorderImageIds(prefix)) {
            sections += "<Image id=\"" + id + "\" path=\"piece.png\"/>";
        }
    }
    ASSERT_TRUE(complete.ParseResourcesFile(other.WriteManifest("resources.xml", sections + "</Resources>")));
    ASSERT_TRUE(complete.LoadResources("Game")) << complete.GetErrorText();
    TextInImageManager boxes(complete);
    try {
        boxes.RenderText(0, "Ahoy", false, "FONT_NONE", Tesk::Color::White, "", 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Fw::ResourceManagerException& error) {
        EXPECT_EQ(error.mText, "Font resource not found: FONT_NONE");
    }
}

} // namespace
