// The demo's opening exchange drawn over the yard by the software renderer: the darkened
// background with its lit patch, the ferryman and his first words in the text frame.

#include "game/Dialogues/CDialog.h"
#include "game/Dialogues/TextInImageManager.h"
#include "game/Settings/GameSettings.h"
#include "support/GoldenImage.h"
#include "support/ImageFixtures.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using namespace GameDialog;

// The yard's picture over the whole screen.
class YardBehind : public Tesk::SGxWidget<Fw::Widget> {
public:
    explicit YardBehind(Fw::ImagePtr picture)
        : yard(new Tesk::SGxSprite(std::move(picture)))
    {
        // The position is the middle of the 1024 x 768 bounds set below: 1024 / 2 = 512 and 768 /
        // 2 = 384.
        yard->position = { 512, 384, 0 };
        SetBounds(0, 0, 1024, 768);
    }
    void Draw(Graphics& g) override { DrawNodeTree(g, yard.get()); }

    Tesk::SGxSpritePtr yard;
};

// Builds a manifest for the staged art, loads the opening dialog through its string table and
// settings, plays it to a fixed moment, and compares one drawn frame with the stored picture. The
// dialog's state is asserted before drawing, so a missing piece is reported by name and not only
// as differing pixels.
TEST(DialogYardGoldenTest, TheFerrymanSpeaksOverTheDarkenedYard)
{
    TestSupport::ResourceWorkspace work { "DialogYardGoldenTest" };
    work.files.SetExternalSearch(true);
    // The "./" paths below are relative to this directory, so it has to be in force before the
    // first of them is opened.
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    const std::string staged = QUORVIN_BINARY_DIR "/data/demo-staged/";
    // The id prefix is joined to the ids that follow it: "LT" becomes IMAGE_DIALOG_BORDER_LT, read
    // from dialog_lt.png.
    std::string sections = "<Resources id=\"Game\"><SetDefaults path=\"" + staged
        + "images/gui/TextBox\" idprefix=\"IMAGE_DIALOG_BORDER_\"/>";
    for (const char* piece : { "LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB" }) {
        std::string file = piece;
        for (char& c : file)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        sections += "<Image id=\"" + std::string(piece) + "\" path=\"dialog_" + file + ".png\"/>";
    }
    // New defaults take over from here, so the same nine piece names give a second set of ids
    // without clashing with the first.
    sections
        += "<SetDefaults path=\"" + staged + "images/gui/TextBox\" idprefix=\"IMAGE_GUI_TEXT_BORDER_\"/>";
    for (const char* piece : { "LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB" }) {
        std::string file = piece;
        for (char& c : file)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        sections += "<Image id=\"" + std::string(piece) + "\" path=\"gui_text_" + file + ".png\"/>";
    }
    // Prefix and id together make FONT_DIALOG, the name the box maker asks for below.
    sections += "<SetDefaults path=\"" + staged + "fonts\" idprefix=\"FONT_\"/>"
        + "<Font id=\"DIALOG\" path=\"dialog.txt\" utf=\"\" line_spacing=\"2\"/></Resources>";
    Fw::ResourceManager manager { &work.sounds };
    ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest("resources.xml", sections)))
        << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    TextInImageManager boxes(manager);

    StringTable strings;
    Fw::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile("./localized/en/strings/dialogs.str.xml"));
    ASSERT_TRUE(strings.Load(parser));
    GameSettings settings;
    ASSERT_TRUE(settings.Load("./locations/Settings.xml"));
    // The current settings are shared by the whole test program; they are put in place before the
    // description is loaded and replaced by default ones straight after it.
    GameSettings::SetCurrent(settings);
    DialogDescription description;
    std::string error;
    ASSERT_TRUE(LoadDialogDescription(
        description, &strings, "./locations/lighthouse/yard/Dialogs/dialog_begin.xml", &error))
        << error;
    GameSettings::SetCurrent(GameSettings());

    DialogResources resources = AppDialogResources();
    // The lambda holds the box manager by reference, so the manager is declared before the dialog
    // and outlives it.
    resources.makeBox = [&boxes](const DialogText& text, int) {
        return boxes.RenderText(TextInImageManager::kTextFrame, text.text, false, "FONT_DIALOG", text.color,
            text.picture, text.windowWidth, text.alignment);
    };
    CDialogPtr dialog(new CDialog(description, false, resources));
    ASSERT_NE(dialog->GetBackground(), nullptr) << "no darkened background";
    dialog->Advance(0);
    // Time is counted in hundredths of a second: 60 steps of 2 make 120, or 1.2 s.
    for (int frame = 0; frame < 60; ++frame)
        dialog->Advance(2); // 1.2 s: the ferryman has come and talks
    ASSERT_EQ(dialog->GetMonologs().front()->GetState(), Monolog::Talking);
    ASSERT_NE(dialog->GetMonologs().front()->GetCharacterNode(), nullptr) << "the ferryman did not load";

    Fw::ImagePtr yardPicture(new Fw::MemoryImage);
    ASSERT_TRUE(ImageLib::LoadImageWithAlpha(*yardPicture, "./locations/lighthouse/yard/yard", false, "!"));
    YardBehind yard(yardPicture);
    Fw::WidgetManager screen(nullptr);
    // The yard is added first so that the dialog's darkness falls over it.
    screen.AddChild(&yard);
    screen.AddChild(dialog.get());
    TestSupport::MemoryImagePtr target = TestSupport::MakeFilled(1024, 768, 0);
    Fw::MemoryImageRender render(*target);
    Graphics g(&render);
    screen.DrawWidgets(g);
    // The yard is a local object and the dialog belongs to its own pointer, so both are taken off
    // the screen before they go.
    screen.RemoveChild(dialog.get());
    screen.RemoveChild(&yard);
    TestSupport::ExpectMatchesGolden(*TestSupport::HalfSize(*target), "dialog_yard_golden.png");
}

} // namespace
