// The demo's text boxes, made from its own frames and fonts as the game loads them: a dialog
// speech, a front-end caption and a monolog of the keeper, kept as a picture to look at in
// artefacts/text_boxes/ of the build folder.

#include "game/App/AppResources.h"
#include "game/Dialogues/ColoredText.h"
#include "game/Dialogues/TextInImageManager.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

TEST(DemoTextBoxesTest, TheDemosFramesAndFontsMakeItsTextBoxes)
{
    Plat::FakeMessageBox boxes;
    TestSupport::ResourceWorkspace work { "DemoTextBoxesTest" };
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    AppResources resources(&work.sounds);
    ASSERT_TRUE(resources.InitResources()) << resources.GetManager()->GetErrorText();
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, resources.CountGameResources());
    ASSERT_TRUE(resources.LoadGameResources(progress)) << resources.GetManager()->GetErrorText();
    progress.Unbind();
    Tesk::ResourceManager& manager = *resources.GetManager();

    TextInImageManager textBoxes(manager);
    const auto dialogs = manager.GetStringTable("STR_DIALOGS");
    ASSERT_NE(dialogs, nullptr);
    const std::string speech = "^F7C948^Ferryman:^oldclr^ " + dialogs->GetString("STR_DIALOGS/FERRYMAN_2")
        + "\\nThe keeper\xE2\x80\x99s caf\xC3\xA9 stands empty.";
    Fw::ImagePtr dialog = textBoxes.RenderText(
        0, speech, true, "FONT_DIALOG", Tesk::Color(239, 227, 200, 255), "", 360, TextBoxJustified);
    Fw::ImagePtr caption = textBoxes.RenderText(TextInImageManager::kTextFrame, "Quit the game?", false,
        "FONT_GUI_CONFIRM_AND_CAPTION", Tesk::Color::White, "", 0, TextBoxCentred);
    TextBoxBorders monologFrame {};
    std::vector<Fw::ImagePtr> held;
    for (std::size_t i = 0; i < monologFrame.size(); ++i) {
        held.push_back(manager.GetImageOrThrow(BorderImageIds("IMAGE_DIALOG_BORDER2_")[i]));
        monologFrame[i] = held.back().get();
    }
    Fw::ImagePtr monolog
        = CreateTextBoxImage(manager, monologFrame, dialogs->GetString("STR_DIALOGS/KEEPER_1"), false,
            "FONT_DIALOG", Tesk::Color(220, 235, 255, 255), "", 300, TextBoxLeft);
    EXPECT_TRUE(boxes.Boxes().empty());

    // The speech is wrapped into the width the dialog asks for, give or take the spaces the font
    // draws wider than the wrapper counts them.
    const TextBoxBorders frame = textBoxes.GetBorders(0);
    const int sides = frame[BorderLT]->GetWidth() + frame[BorderRT]->GetWidth();
    EXPECT_GT(dialog->GetWidth() - sides, 300);
    EXPECT_LT(dialog->GetWidth() - sides, 360 + 60);
    EXPECT_GT(dialog->GetHeight(), 3 * FontLineHeight(manager.GetFont("FONT_DIALOG")));

    // The three boxes over the loading screen's night sky, as a player would see them.
    Fw::ImagePtr background = manager.GetImageOrThrow("IMAGE_SCREEN_LOADING");
    Fw::MemoryImage screen;
    screen.Create(800, 420);
    {
        Fw::MemoryImageRender render(screen);
        Graphics g(&render);
        g.DrawImage(background.get(), -100, -80);
        g.DrawImage(dialog.get(), 20, 20);
        g.DrawImage(caption.get(), 460, 40);
        g.DrawImage(monolog.get(), 440, 180);
    }
    const std::filesystem::path out = std::filesystem::path(QUORVIN_BINARY_DIR) / "artefacts" / "text_boxes";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ImageLib::WritePNG((out / "demo_text_boxes.png").string(), screen));
}

} // namespace
