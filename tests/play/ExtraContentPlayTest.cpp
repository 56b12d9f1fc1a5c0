// The demo as a content author extends it, played by the pointer alone: extra content (a guide
// button on the main menu opening the extra pages in the guide viewer, and a second play mode),
// the lighthouse as the game's first step starting in the study (so the tutorial question comes),
// and a skip button that fills in a second. The player follows the publisher's text link, opens
// and closes the extra pages, chooses the normal play and the difficulty, answers the tutorial
// question, points at the study's clock (which glows), photographs the study and looks at the photo
// large in the album, takes three photos more and drags the album's strip to its end, and skips the
// clock's dial. Then the HUD's guide button opens the guide over the paused study; closed, the study
// goes on as before.
#include "ChangedDemo.h"
#include "FrontEndSteps.h"
#include "GameOnDesktop.h"
#include "LighthouseSteps.h"
#include "MainMenuSteps.h"
#include "PhotoSteps.h"
#include "PlayRecord.h"
#include "PlaySupport.h"
#include "PointerSteps.h"

#include "support/ScopedLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PlayTest;

// The guide button that the changed main menu adds, and the scene that shows it.
constexpr Point kGuideButton { 540, 650 };
constexpr const char* kGuideButtonScene = R"(<?xml version="1.0" encoding="utf-8"?>
<SceneGraph>
  <Resources/>
  <Group name="Guide">
    <Primitive rect="0 0 180 40" color="60 44 28 230" pos="540 650 10"/>
    <Text text="Keeper's guide" font.id="FONT_MENU_BUTTON" align="t" color="255 236 200 255" pos="540 640 10"/>
  </Group>
</SceneGraph>
)";

// The guide button that the changed HUD adds in the top left corner, and the scene that shows it:
// a book on a dark plate.
constexpr Point kHudGuideButton { 64, 64 };
constexpr const char* kHudGuideButtonScene = R"(<?xml version="1.0" encoding="utf-8"?>
<SceneGraph>
  <Resources/>
  <Group>
    <Primitive rect="0 0 64 64" color="60 44 28 230"/>
    <Primitive rect="0 0 40 48" color="200 170 110 255"/>
    <Primitive rect="0 0 4 48" color="90 60 30 255"/>
  </Group>
</SceneGraph>
)";

// A page of the guide viewer as wide as its panel.
std::string GuidePage(const std::string& title)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<Widget>
  <Widget type="Group" size="800 600" fillback="true" drawframe="true" text=")"
        + title + R"(">
    <Color key="back" val="40 32 24 255"/>
    <Color key="frame" val="200 170 110"/>
    <Color key="text" val="230 220 190"/>
    <Flags key="align" val="5"/>
    <Font path="!sys:DejaVu Sans" size="20"/>
  </Widget>
</Widget>
)";
}

class ExtraContentPlayTest : public ::testing::Test {
protected:
    TestSupport::VirtualDesktop desktop { kScreenWidth, kScreenHeight };
    TestSupport::TempDir home;
    TestSupport::TempDir scratch;
    PlayRecord play;
};

TEST_F(ExtraContentPlayTest, GuideModesTutorialPhotoAndSkip)
{
    ASSERT_TRUE(desktop.Ok()) << desktop.Error();
    const ChangedDemo extended(
        {
            { "locations/GameStructure.xml", "<Parallax path=\"PX_intro\"/>", "" },
            { "locations/lighthouse/Location.xml",
                "<Level path=\"yard\" i_spy=\"\" ambient_list=\"shore\"/>\n        <Level path=\"study\" "
                "ambient_list=\"tower\"/>",
                "<Level path=\"study\" ambient_list=\"tower\"/>\n        <Level path=\"yard\" i_spy=\"\" "
                "ambient_list=\"shore\"/>" },
            { "locations/Settings.xml", "SkipPuzzleFillUpTime=\"60,120\"", "SkipPuzzleFillUpTime=\"1,1\"" },
            { "locations/Settings.xml", "SkipPuzzleTimeStep=\"10,20\"", "SkipPuzzleTimeStep=\"0,0\"" },
            { "locations/lighthouse/clock/gameobjects.xml", "skip_puzzle_fill_up_time=\"30,45\"",
                "skip_puzzle_fill_up_time=\"1,1\"" },
            { "mainmenu/mainmenu.xml", "GameNamePath=\"menu_title\"",
                "GameNamePath=\"menu_title\" SG_ButtonPath=\"guide_button\"" },
            { "mainmenu/mainmenu.xml", "</MainScreen>",
                "  <Button id=\"CE_SG\" rect=\"540,650,180,40\"/>\n</MainScreen>" },
            { "guis/game_menu/game_buttons.xml", "</Buttons>",
                "  <Button id=\"sg\" obj_path=\"guide\" rect=\"64 64 72 72\"/>\n</Buttons>" },
        },
        {
            { "localized/en/!ce/CollectorsEdition.xml",
                R"(<CollectorsEdition SG_Path="guide/guide" CE_Path="guide/extra"/>)" },
            { "localized/en/mainmenu/guide_button.xml", kGuideButtonScene },
            { "guis/game_menu/guide.xml", kHudGuideButtonScene },
        },
        {
            { "guide/guide.xml", GuidePage("The keeper's guide") },
            { "guide/extra.xml", GuidePage("The keeper's extra pages") },
        });
    ASSERT_EQ(extended.Error(), "");
    const FakeDesktopOpener opener(scratch);
    const std::string output = scratch.Str() + "/game.txt";
    GameOnDesktop game(
        desktop, home, scratch.Str() + "/audio.raw", output, extended.Folder(), { "-ard=cwd" });
    ASSERT_NE(game.Window(), 0u) << game.Output();
    ASSERT_NO_FATAL_FAILURE(AwaitTheNewPlayerEntry(game));
    desktop.Focus(game.Window());
    Rest(1500);
    NameTheFirstPlayer(play, game, desktop, home, "Keeper");
    if (HasFatalFailure())
        return;

    ClickTheTextLink(play, game, opener);
    OpenTheExtraPagesAndCloseThem(play, game, kGuideButton);
    ASSERT_NO_FATAL_FAILURE(ChooseTheNormalPlay(play, game));
    ASSERT_NO_FATAL_FAILURE(ChooseTheDifficulty(play, game));
    // The lighthouse is the first step here, and the study its first level.
    ASSERT_TRUE(game.Await("Location \"lighthouse\" shown", 2 * kPatienceMs))
        << "the lighthouse did not show";
    ASSERT_TRUE(game.Await("Level \"study\" shown")) << "the lighthouse does not start in the study";
    ASSERT_TRUE(HudShown(game.ScreenWhen(HudShown, 2 * kPatienceMs))) << "no HUD in the study";
    AnswerTheTutorialQuestion(play, game);
    StudyShown(game);
    // The study's clock, a thing to use, glows under the pointer and names itself.
    AFindGlowsAndShowsItsTooltip(play, game, ObjectCentre("study", "clock"));
    PhotographThePortrait(play, game, home);
    LookAtAPhotoInTheAlbum(play, game);
    DragTheFullStripToItsEnd(play, game, home);
    SkipTheClocksDial(play, game);
    OpenTheGuideOverTheStudyAndCloseIt(play, game, kHudGuideButton);

    EXPECT_EQ(game.CloseWindow(), 0) << game.Output();
    EXPECT_EQ(Count(game.Log(), "Extra content: strategy guide"), 1) << "the extra content was not found";
    EXPECT_EQ(Count(TestSupport::ReadFile(output), "Message box \""), 0)
        << "a message box stopped the player:\n"
        << TestSupport::ReadFile(output);
}

} // namespace
