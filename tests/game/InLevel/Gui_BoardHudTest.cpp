/*
 * Tests the HUD drawn over a level: its pictures, its plain and file-defined buttons, the hint
 * meter, the level name, the progress text, the in-game menu and the strategy guide. The fixture
 * first loads small generated resources, then builds a board whose location records the requests
 * it gets. A test sets properties, writes the buttons file or changes the profile, and only then
 * calls MakeHud, because the HUD takes its layout from them while it is built. Results are read
 * from the HUD's getters, the recorded requests and dialogs, and the fake message boxes that hold
 * the reported errors.
 */
#include "ButtonWorld.h"
#include "game/App/AppTitles.h"
#include "game/FrontEnd/InGameMenu.h"
#include "game/FrontEnd/SG_Widget.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/InLevel/GuiNodeButton.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/Ruvo_HintButton.h"
#include "game/InLevel/Ruvo_StateButtons.h"
#include "game/InLevel/TaskList.h"
#include "game/Inventory/BeltPackWidgetManager.h"
#include "game/Profile/PendingEvents.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/GameResourceManager.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/AppPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A location that shows the levels the test gives it and writes down the HUD's requests.
struct HudRecordingLocation : LocationBoard {
    // An open popup comes before the level beneath it, so a test switches the active level by
    // setting one pointer.
    Level_Board* GetActiveLevel() const override { return popup != nullptr ? popup : current; }
    Level_Board* GetCurrentLevel() const override { return current; }
    Level_Board* GetOpenPopupLevel() const override { return popup; }
    void UseHint() override { requests.push_back("UseHint"); }
    int Pause(bool pause) override
    {
        requests.push_back(pause ? "Pause" : "Resume");
        // The base class still does its own pausing, so the recorder only adds to the normal
        // behaviour.
        return LocationBoard::Pause(pause);
    }

    Level_Board* current = nullptr;
    Level_Board* popup = nullptr;
    std::vector<std::string> requests;
};

// Subscribes for exactly its own lifetime: the generator is a global instance, and one left
// subscribed would call a destroyed recorder.
struct DialogRecorder : Tesk::Subscriber<GameEvent_Dialog> {
    DialogRecorder() { Tesk::Generator<GameEvent_Dialog>::Instance().Subscribe(this, 0); }
    ~DialogRecorder() override { UnsubscribeAll(); }
    void OnEvent(GameEvent_Dialog& event) override { paths.push_back(event.path); }

    std::vector<std::string> paths;
};

// The HUD's resources (button images, an opaque and a clear picture, the fonts and the common
// strings), a player, the game settings of the meter, published properties and a working folder
// for the buttons file.
class Gui_BoardHudTest : public ::testing::Test {
protected:
    Gui_BoardHudTest()
    {
        holder.Get().CreateProfile("Anna", true);
        GameSettings settings;
        settings.HintFillUpTime = { 30.0f, 20.0f };
        settings.HintTimeStep = { 5.0f, 2.0f };
        // Settings and properties are reached through globals, so they have to be in place before
        // a test builds its first HUD.
        GameSettings::SetCurrent(settings);
        SetAppProps(&props);
        board.mLocationBoard = location;
    }
    ~Gui_BoardHudTest() override
    {
        // Runs before the members are destroyed, so the globals let go of props and paths while
        // these still exist, and the next test starts from default settings.
        SetAppPaths(nullptr);
        SetAppProps(nullptr);
        GameSettings::SetCurrent(GameSettings());
        SetAppTitle("");
    }

    // The resources are there before the board is built, as in the game.
    bool LoadResources()
    {
        SetAppTitle("InLevel");
        // Each Image call also writes its picture to disk, so building this string creates the
        // files that the manifest names. IMAGE_GLASS has alpha 0 and serves as the clear picture;
        // IMAGE_FRAME has the same size but is opaque.
        const std::string images = Image("IMAGE_BUTTON_MENU", 60, 30, 0xFF204060)
            + Image("IMAGE_BUTTON_MENU_HOVER", 60, 30, 0xFF3060A0)
            + Image("IMAGE_BUTTON_MENU_ON", 60, 30, 0xFF102030)
            + Image("IMAGE_BUTTON_HINT", 50, 50, 0xFF605020)
            + Image("IMAGE_BUTTON_HINT_FILLED", 50, 50, 0xFFF0C040) + Image("IMAGE_FRAME", 40, 20, 0xFF808080)
            + Image("IMAGE_GLASS", 40, 20, 0x00FFFFFF) + Image("IMAGE_BUTTON_CONT_CLOSE", 40, 40, 0xFFC03030);
        work.Write("common.str.xml",
            R"(<StringTable><String id="STR_COMMON/TASK_LIST_PROGRESS" text="Tasks %d of %d"/>)"
            R"(<String id="STR_COMMON/BUTTON_MENU" text="Menu"/>)"
            R"(<String id="STR_COMMON/STAGE_IS_COMPLETED" text="Done"/>)"
            R"(<String id="STR_COMMON/CLICK_TO_CONTINUE" text="Click"/></StringTable>)");
        const std::string fonts
            = "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_GUI_LEVEL_NAME\" size=\"14\"/>"
              "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_MENU_BUTTON\" size=\"12\"/>"
              "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_LOCATION_END\" size=\"20\"/>"
              "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_STAGE_COMPLETE_SKIP\" size=\"12\"/>"
              "<Font path=\"!sys:DejaVu Sans\" id=\"FONT_TASK_LIST\" size=\"12\"/>";
        // EXPECT is used because the fatal ASSERT macros need a function that returns void.
        EXPECT_TRUE(resources->ParseResourcesFile(work.WriteManifest("m.xml",
            "<Resources id=\"G\">" + images + fonts
                + "<StringTable id=\"STR_COMMON\" path=\"common.str.xml\"/></Resources>")))
            << resources->GetErrorText();
        EXPECT_TRUE(resources->LoadResources("G")) << resources->GetErrorText();
        return true;
    }

    std::string Image(const std::string& id, int w, int h, std::uint32_t argb)
    {
        work.WritePng(id + ".png", w, h, argb);
        return "<Image id=\"" + id + "\" path=\"" + id + ".png\"/>";
    }

    // Builds the HUD at the size of a 1024 by 768 screen and leaves it to the test to own.
    // Properties and the buttons file must be set before the call; tests that change them
    // afterwards make a new HUD. Location index 3 is the one the meter's expected times are worked
    // out with.
    std::unique_ptr<Gui_Board> MakeHud(int locationIndex = 3, HookInterface* hook = nullptr)
    {
        auto hud = std::make_unique<Gui_Board>(&board, locationIndex, nullptr, hook);
        hud->SetBounds(0, 0, 1024, 768);
        return hud;
    }

    // The game with extra content, whose guide page lies in the resource folder; a page of the same
    // name in the working folder is not the game's. The application makes its guide viewer at the
    // end of its start-up loading.
    SG_Widget* GiveTheGameItsGuide()
    {
        work.Write(
            "locations/GameStructure.xml", R"(<GameStructure><Parallax path="PX_intro"/></GameStructure>)");
        work.Write("locations/Settings.xml", "<Settings/>");
        work.Write("localized/en/!ce/CollectorsEdition.xml", R"(<CollectorsEdition SG_Path="sg/guide"/>)");
        // The two pages differ in size, so the viewer's rectangle tells which one was loaded: 640
        // by 480 from the resource folder or 300 by 200 from the working folder.
        work.Write("data/sg/guide.xml", R"(<Widget><Widget type="Group" size="640 480"/></Widget>)");
        work.Write("sg/guide.xml", R"(<Widget><Widget type="Group" size="300 200"/></Widget>)");
        paths.resourceDir = work.Folder() + "data/";
        SetAppPaths(&paths);
        app.ReloadGameStructure();
        app.OnLoadingDone();
        return app.GetStrategyGuide();
    }

    // Counts message boxes, not occurrences: a box that holds the text twice still counts once.
    int Reported(const std::string& part) const
    {
        int count = 0;
        for (const auto& box : boxes.Boxes())
            count += box.text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so the workspace and its folder exist before anything that reads files, and the
    // resource manager outlives the application and the board that use it.
    TestSupport::ResourceWorkspace work { "Gui_BoardHudTest" };
    TestSupport::WorkingDirectory folder { work.Folder() };
    TestSupport::TestRenderImages renderImages;
    Plat::FakeMessageBox boxes;
    std::unique_ptr<Fw::ResourceManager> resources = TestSupport::MakeGameResourceManager(&work.sounds);
    InLevelTest::ButtonTestApp app { resources.get() };
    ProfileManagerHolder holder { "Profiles.xml" };
    Velk::AppProps props;
    AppPaths paths;
    // The result is a member only so that loading runs as an initializer, after the resource
    // manager is made and before the board below is built.
    const bool resourcesLoaded = LoadResources();
    Game_Board board;
    HudRecordingLocation* location = new HudRecordingLocation; // owned by the board
};

TEST_F(Gui_BoardHudTest, PicturesEndAtTheFirstMissingNumberAndSkipUnknownIds)
{
    // Numbering starts at 1, so a picture 2 without a picture 1 is not reached.
    props.Set("GUI_Image2_ResID", std::string("IMAGE_FRAME"));
    EXPECT_TRUE(MakeHud()->GetPictures().empty()) << "no GUI_Image1";

    props.Set("GUI_Image1_ResID", std::string("IMAGE_FRAME"));
    props.Set("GUI_Image1_Pos", Fw::TPoint<int>(101, 51));
    // An unknown id is reported and skipped, and the search goes on to number 3. Number 4 is
    // absent, which ends the search before number 5. Positions are centres: 101 - 40 / 2 = 81 and
    // 51 - 20 / 2 = 41, while the position 0, 0 gives -20, -10.
    props.Set("GUI_Image2_ResID", std::string("IMAGE_NOWHERE"));
    props.Set("GUI_Image3_ResID", std::string("IMAGE_GLASS"));
    props.Set("GUI_Image3_Pos", std::string("off screen")); // the wrong kind: 0, 0
    props.Set("GUI_Image5_ResID", std::string("IMAGE_FRAME"));
    const auto hud = MakeHud();
    ASSERT_EQ(hud->GetPictures().size(), 2u);
    EXPECT_EQ(hud->GetPictures()[0].hit, Fw::TRect<int>(81, 41, 40, 20));
    EXPECT_EQ(hud->GetPictures()[1].hit, Fw::TRect<int>(-20, -10, 40, 20));
    EXPECT_EQ(Reported("IMAGE_NOWHERE"), 1);
}

TEST_F(Gui_BoardHudTest, OnlyBothCoordinatesMinusOneLeaveAButtonOut)
{
    // No position has been set yet, and that leaves the button out too.
    EXPECT_EQ(MakeHud()->GetMenuButton(), nullptr);
    // Here only x is -1, so this is a real position, partly off the screen: -1 - 60 / 2 = -31 and
    // 5 - 30 / 2 = -10. The size comes from the button's image.
    props.Set("GUI_BtnMenuPos", Fw::TPoint<int>(-1, 5));
    props.Set("GUI_BtnHintPos", Fw::TPoint<int>(900, 700));
    const auto hud = MakeHud();
    ASSERT_NE(hud->GetMenuButton(), nullptr);
    EXPECT_EQ(hud->GetMenuButton()->GetRect(), Fw::TRect<int>(-31, -10, 60, 30));
    EXPECT_EQ(hud->GetMenuButton()->mLabel, "Menu");
    ASSERT_NE(hud->GetHintButton(), nullptr);
    EXPECT_EQ(hud->GetHintButton()->GetRect(), Fw::TRect<int>(875, 675, 50, 50));
    EXPECT_EQ(hud->GetHintButton()->mDirection, CFillingButton::GrowUp);
    EXPECT_TRUE(hud->IsParentOf(hud->GetHintButton()));
}

TEST_F(Gui_BoardHudTest, TheButtonsFileChoosesEachButtonsKindByItsId)
{
    // Elements with an empty or absent id, and those not called Button, are passed over without a
    // report. The others keep the order of the file, which the indices below rely on: 0 is "hint",
    // 4 is "menu" and 5 is "Photo", whose capital letter makes it an ordinary button.
    work.Write(Gui_Board::kButtonsFile, R"(<Buttons>
        <Button id="hint" rect="50,50,40,40"/><Button id="photo"/><Button id="flash_light"/>
        <Button id="diary"/><Button id="sg"/><Button id=""/><Button/><Button id="menu"/>
        <Other id="task_list"/><Button id="Photo"/></Buttons>)");
    const auto hud = MakeHud();
    std::vector<std::string> names;
    for (GuiNodeButton* button : hud->GetNodeButtons()) {
        names.push_back(button->GetName());
        EXPECT_TRUE(hud->IsParentOf(button)) << button->GetName();
    }
    EXPECT_EQ(names, (std::vector<std::string> { "hint", "photo", "flash_light", "diary", "menu", "Photo" }))
        << "no extra content: no \"sg\"";
    const auto& buttons = hud->GetNodeButtons();
    EXPECT_EQ(hud->GetNodeHintButton(), buttons[0]);
    EXPECT_NE(dynamic_cast<Ruvo_PhotoButton*>(buttons[1]), nullptr);
    EXPECT_NE(dynamic_cast<Ruvo_FlashLight*>(buttons[2]), nullptr);
    EXPECT_NE(dynamic_cast<Ruvo_DiaryButton*>(buttons[3]), nullptr);
    EXPECT_EQ(dynamic_cast<Ruvo_StateButton*>(buttons[5]), nullptr) << "ids are case-sensitive";
    EXPECT_EQ(boxes.Boxes().size(), 0u) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
}

TEST_F(Gui_BoardHudTest, ABrokenButtonsFileIsReportedAndLeavesNoNodeButtons)
{
    // The first text ends in the middle of an element; the second has a root other than Buttons.
    // Each of the two HUDs reports its file once.
    for (const char* text : { "<Buttons><Button id=\"hint\"", "<Knöpfe/>" }) {
        work.Write(Gui_Board::kButtonsFile, text);
        EXPECT_TRUE(MakeHud()->GetNodeButtons().empty()) << text;
    }
    EXPECT_EQ(Reported("game_buttons.xml"), 2);
}

TEST_F(Gui_BoardHudTest, TheMeterStartsFromTheProfileFollowsTheDifficultyAndIsSavedTruncated)
{
    props.Set("GUI_BtnHintPos", Fw::TPoint<int>(900, 700));
    // Difficulty 0 takes the first entry of each setting: 30 + 3 * 5 = 45 seconds for location 3.
    // The saved 40 percent of that is 18.
    GetCurrentProfileForWrite().Progress.Difficulty = 0;
    GetCurrentProfileForWrite().Progress.HintPercent = 40;
    const auto hud = MakeHud(3);
    EXPECT_FLOAT_EQ(hud->GetHintButton()->GetFillTime(), 45.0f);
    EXPECT_FLOAT_EQ(hud->GetHintButton()->GetFill(), 18.0f);

    // A change of difficulty keeps the filled share, not the seconds. 22.5 of 45 is one half, and
    // the new time is 20 + 3 * 2 = 26, so the fill becomes 13.
    hud->GetHintButton()->SetFill(22.5f);
    Tesk::EmitGlobal(GameEvent_ChangeDifficulty { 1 });
    EXPECT_FLOAT_EQ(hud->GetHintButton()->GetFillTime(), 26.0f);
    EXPECT_FLOAT_EQ(hud->GetHintButton()->GetFill(), 13.0f);

    // 99.9 percent is saved as 99: rounding up would turn a meter that is nearly full into a full
    // one.
    hud->GetHintButton()->SetFill(26.0f * 0.999f);
    board.mHud = hud.get();
    board.SaveGameState(1);
    // The test owns the HUD and destroys it before the fixture's board, so the board must not keep
    // the pointer.
    board.mHud = nullptr;
    EXPECT_EQ(GetCurrentProfile().Progress.HintPercent, 99u) << "saved with the board's state";

    work.Write(Gui_Board::kButtonsFile, R"(<Buttons><Button id="hint"/></Buttons>)");
    // With both hint buttons present, only the one from the buttons file is given the meter; the
    // plain one keeps a fill time of 0. Index -1 adds no steps, so the time is 30 seconds, and the
    // 99 percent just saved gives 29.7.
    const auto both = MakeHud(-1);
    float fill = 0.0f, fillTime = 0.0f;
    both->GetNodeHintButton()->GetFill(fill, fillTime);
    EXPECT_FLOAT_EQ(fillTime, 30.0f) << "the node hint button wins; an unlisted location fills as the first";
    EXPECT_FLOAT_EQ(fill, 29.7f);
    EXPECT_FLOAT_EQ(both->GetHintButton()->GetFillTime(), 0.0f);
}

TEST_F(Gui_BoardHudTest, SuspendingTheHintHoldsOnePauseAndDisablesTheNodeButton)
{
    props.Set("GUI_BtnHintPos", Fw::TPoint<int>(900, 700));
    work.Write(Gui_Board::kButtonsFile, R"(<Buttons><Button id="hint"/></Buttons>)");
    const auto hud = MakeHud();
    hud->SuspendHint(true);
    // The second call must not add a second pause, or the single SuspendHint(false) below would
    // leave the meter paused.
    hud->SuspendHint(true);
    EXPECT_TRUE(hud->GetHintButton()->IsPaused());
    EXPECT_TRUE(hud->GetNodeHintButton()->mDisabled);
    hud->SuspendHint(false);
    EXPECT_FALSE(hud->GetHintButton()->IsPaused());
    EXPECT_FALSE(hud->GetNodeHintButton()->mDisabled);
}

TEST_F(Gui_BoardHudTest, APopupWithADialogHintReplaysItsOpeningDialogAndSpendsNothing)
{
    props.Set("GUI_BtnHintPos", Fw::TPoint<int>(900, 700));
    Level_Board popup("cupboard", location);
    popup.GetSettings().directory = "locations/loc/cupboard/";
    // With this flag the hint press plays the dialog found under the level's directory, as
    // Dialogs/dialog_begin.xml, instead of asking the location for a hint. The meter stays full.
    popup.mDialogHint = true;
    location->popup = &popup;
    DialogRecorder dialogs;
    const auto hud = MakeHud();
    hud->GetHintButton()->Fill();
    hud->ButtonDepress(Gui_Board::kHint);
    EXPECT_EQ(dialogs.paths, std::vector<std::string> { "locations/loc/cupboard/Dialogs/dialog_begin.xml" });
    EXPECT_TRUE(location->requests.empty()) << "no hint search";
    EXPECT_TRUE(hud->GetHintButton()->IsFull());

    popup.mDialogHint = false;
    // Buttons from the file report by name, plain ones by number; both ways lead to the same hint
    // request.
    hud->OnGuiButton("hint");
    EXPECT_EQ(location->requests, std::vector<std::string> { "UseHint" });
    EXPECT_EQ(dialogs.paths.size(), 1u);
}

TEST_F(Gui_BoardHudTest, TheMenuPausesTheLocationAndThePlainButtonsOnce)
{
    props.Set("GUI_BtnMenuPos", Fw::TPoint<int>(40, 20));
    props.Set("GUI_BtnHintPos", Fw::TPoint<int>(900, 700));
    // Set before SetupBeltPacks, because the test needs a pack at index 0 to see it disabled along
    // with the buttons.
    props.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
    board.GetBeltPackManager().SetupBeltPacks(nullptr, "loc");
    const Tesk::BeltPackWidget& pack = *board.GetBeltPackManager().GetPacks().at(0);
    const auto hud = MakeHud();
    InLevelTest::ScreenManager manager;
    manager.AddChild(hud.get());
    hud->ShowInGameMenu(true);
    // Asking twice must give one Pause, since a single ShowInGameMenu(false) has to undo it.
    hud->ShowInGameMenu(true);
    EXPECT_FALSE(hud->GetMenuButton()->IsEnabled());
    EXPECT_FALSE(hud->GetHintButton()->IsEnabled());
    EXPECT_TRUE(hud->GetInGameMenu()->mShown);
    EXPECT_TRUE(pack.mDisabled);
    hud->ShowInGameMenu(false);
    EXPECT_FALSE(pack.mDisabled);
    EXPECT_TRUE(hud->GetMenuButton()->IsEnabled());
    EXPECT_FALSE(hud->GetInGameMenu()->mShown);
    EXPECT_EQ(location->requests, (std::vector<std::string> { "Pause", "Resume" }));

    // Also sets the menu's mShown, though ShowInGameMenu was not called, so the flag alone does
    // not tell that the menu was opened.
    hud->DisableButtons(true);
    EXPECT_FALSE(hud->GetHintButton()->IsEnabled());
    EXPECT_TRUE(hud->GetInGameMenu()->mShown) << "the menu cannot be shown while the buttons are disabled";
    manager.RemoveChild(hud.get());
}

TEST_F(Gui_BoardHudTest, TheLevelNameIsCentredOnItsAnchorUnlessHidden)
{
    Level_Board yard("yard", location);
    yard.GetSettings().title = "A very long name of the lighthouse yard, longer than the screen is wide, "
                               "written out to show where it lands";
    location->current = &yard;
    props.Set("GUI_LevelNamePos", Fw::TPoint<int>(300, 40));
    const auto hud = MakeHud();
    hud->UpdateLevelName();
    EXPECT_EQ(hud->GetLevelName(), yard.GetSettings().title);
    // A negative left edge shows that a name too wide for its anchor is not pushed back onto the
    // screen: at 300, any width of 602 or more starts left of 0.
    EXPECT_LT(hud->GetLevelNamePos().mX, 0) << "placed by the same formula";
    Fw::Font* font = resources->GetFont("FONT_GUI_LEVEL_NAME");
    const int width = font->StringWidth(yard.GetSettings().title.c_str(), -1, 0);
    EXPECT_EQ(hud->GetLevelNamePos().mX, 300 - width / 2);

    props.Set("GUI_ShowLevelName", false);
    const auto hidden = MakeHud();
    hidden->UpdateLevelName();
    EXPECT_EQ(hidden->GetLevelName(), "");
}

TEST_F(Gui_BoardHudTest, TheProgressTextCountsTheTaskListUnlessHidden)
{
    Level_Board yard("yard", location);
    location->current = &yard;
    ASSERT_NE(board.mTaskList, nullptr);
    TaskList& tasks = *board.mTaskList;
    // The done count comes first in the text. Either the level's own setting or the
    // ShowGameProgress property is enough to empty it, so the level's flag is cleared again before
    // the property is tried.
    tasks.doneCount = 3;
    tasks.taskCount = 7;
    EXPECT_EQ(MakeHud()->CurrentProgressText(), "Tasks 3 of 7");
    yard.GetSettings().hide_task_list_progress = true;
    EXPECT_EQ(MakeHud()->CurrentProgressText(), "");
    yard.GetSettings().hide_task_list_progress = false;
    props.Set("ShowGameProgress", false);
    EXPECT_EQ(MakeHud()->CurrentProgressText(), "");
}

TEST_F(Gui_BoardHudTest, OpaquePicturePixelsAndPlainButtonsTakeThePointerAndTheHookSeesPressesFirst)
{
    props.Set("GUI_Image1_ResID", std::string("IMAGE_FRAME"));
    props.Set("GUI_Image1_Pos", Fw::TPoint<int>(100, 100));
    props.Set("GUI_Image2_ResID", std::string("IMAGE_GLASS"));
    props.Set("GUI_Image2_Pos", Fw::TPoint<int>(300, 100));
    props.Set("GUI_BtnMenuPos", Fw::TPoint<int>(500, 100));
    InLevelTest::RecordingHook hook;
    hook.take = true;
    const auto hud = MakeHud(3, &hook);
    // The frame is 40 wide and centred on x 100, so it covers 80 to 119 and 121 misses it. The
    // glass has the same shape, but its pixels are clear.
    EXPECT_TRUE(hud->IsOpaqueAt(100, 100));
    EXPECT_FALSE(hud->IsOpaqueAt(121, 100));
    EXPECT_FALSE(hud->IsOpaqueAt(300, 100)) << "clear pixels let the pointer through";
    EXPECT_TRUE(hud->IsOpaqueAt(500, 100));
    EXPECT_FALSE(hud->IsOpaqueAt(700, 400));

    InLevelTest::ScreenManager manager;
    manager.AddChild(hud.get());
    hud->ShowInGameMenu(true);
    // The same empty point lets the pointer through while the menu is closed, but not while it is
    // open.
    EXPECT_TRUE(hud->IsOpaqueAt(700, 400));
    hud->ShowInGameMenu(false);
    manager.MouseDown(100, 100, Fw::ClickLeft);
    manager.MouseUp(100, 100, Fw::ClickLeft);
    // Only the press, kind 1, is recorded: once the hook has taken it, the release that follows is
    // not offered to the hook.
    EXPECT_EQ(hook.kinds, std::vector<int> { 1 });
    manager.RemoveChild(hud.get());
}

TEST_F(Gui_BoardHudTest, TheGuideButtonShowsTheGuideOverThePausedLevelUntilItsCloseButton)
{
    work.Write(Gui_Board::kButtonsFile, R"(<Buttons><Button id="sg" rect="980,400,40,40"/></Buttons>)");
    props.Set("GUI_BtnMenuPos", Fw::TPoint<int>(40, 20));
    props.Set("BP_Rect", Fw::TRect<int>(100, 680, 480, 60));
    board.GetBeltPackManager().SetupBeltPacks(nullptr, "loc");
    const Tesk::BeltPackWidget& pack = *board.GetBeltPackManager().GetPacks().at(0);
    InLevelTest::ScreenManager manager;
    // Coordinates are those of the screen. The move comes first, as with a real mouse, so the
    // widget under the pointer is known before the press.
    const auto click = [&manager](int x, int y) {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, Fw::ClickLeft);
        manager.MouseUp(x, y, Fw::ClickLeft);
    };
    {
        // No extra content: no guide button, no viewer, and "sg" does nothing.
        const auto hud = MakeHud();
        EXPECT_TRUE(hud->GetNodeButtons().empty());
        manager.AddChild(hud.get());
        hud->OnGuiButton("sg");
        EXPECT_FALSE(hud->IsPaused());
        EXPECT_FALSE(hud->GetInGameMenu()->mShown);
        EXPECT_TRUE(location->requests.empty());
        manager.RemoveChild(hud.get());
    }
    // The HUD above is already gone. Whether a guide button is made is decided when a HUD is
    // built, so the extra content needs a new one.
    SG_Widget* viewer = GiveTheGameItsGuide();
    ASSERT_NE(viewer, nullptr);
    const auto hud = MakeHud();
    ASSERT_EQ(hud->GetNodeButtons().size(), 1u) << "no guide button with the extra content";
    manager.AddChild(hud.get());
    click(980, 400);
    // The viewer becomes a child of the manager, not of the HUD, so removing the HUD does not take
    // it away by itself.
    EXPECT_EQ(viewer->mParent, &manager) << "the guide is not on the screen";
    EXPECT_EQ(viewer->GetOwner(), hud.get());
    ASSERT_NE(viewer->GetContent(), nullptr) << "no guide page";
    // Centred on the screen: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    EXPECT_EQ(viewer->GetRect(), Fw::TRect<int>(192, 144, 640, 480)) << "not the resource folder's page";
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_TRUE(hud->GetInGameMenu()->mShown);
    EXPECT_FALSE(hud->GetMenuButton()->IsEnabled());
    EXPECT_TRUE(pack.mDisabled);
    EXPECT_EQ(location->requests, std::vector<std::string> { "Pause" });
    hud->OnGuiButton("sg");
    EXPECT_EQ(location->requests, std::vector<std::string> { "Pause" }) << "a second press pauses once";

    const PSButtonWidget& close = *viewer->GetCloseButton();
    // The close button's position is relative to the viewer, so the viewer's corner is added to
    // reach the button's centre on the screen.
    click(viewer->mX + close.mX + close.mWidth / 2, viewer->mY + close.mY + close.mHeight / 2);
    EXPECT_EQ(viewer->mParent, nullptr) << "the guide stays on the screen";
    EXPECT_EQ(viewer->GetOwner(), nullptr);
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_FALSE(hud->GetInGameMenu()->mShown);
    EXPECT_TRUE(hud->GetMenuButton()->IsEnabled());
    EXPECT_FALSE(pack.mDisabled);
    EXPECT_EQ(location->requests, (std::vector<std::string> { "Pause", "Resume" }));
    EXPECT_EQ(boxes.Boxes().size(), 0u) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
    manager.RemoveChild(hud.get());
}

// The viewer outlives every location: a HUD that leaves the screen (its board replaced) or is
// destroyed with the guide open takes the guide with it, and leaves a guide that another screen
// has taken over where it is.
TEST_F(Gui_BoardHudTest, TheGuideLeavesTheScreenWithTheHudThatOpenedIt)
{
    SG_Widget* viewer = GiveTheGameItsGuide();
    ASSERT_NE(viewer, nullptr);
    InLevelTest::ScreenManager manager;
    for (const bool destroyed : { false, true }) {
        // Puts a widget between the manager and the HUD, as the board does in play. Removing it
        // takes the HUD off the screen indirectly, and the HUD has to notice this although it is
        // still a child of its parent.
        Fw::Widget boardStandIn;
        manager.AddChild(&boardStandIn);
        auto hud = MakeHud();
        boardStandIn.AddChild(hud.get());
        hud->OnGuiButton("sg");
        ASSERT_EQ(viewer->mParent, &manager);
        if (destroyed)
            hud.reset();
        else
            manager.RemoveChild(&boardStandIn);
        EXPECT_EQ(viewer->mParent, nullptr) << (destroyed ? "destroyed" : "taken off the screen");
        EXPECT_EQ(viewer->GetOwner(), nullptr) << "the viewer would tell a HUD that is gone";
    }

    struct OtherOwner : SG_Interface {
        void OnStrategyGuideClosed() override { }
    } other;
    auto hud = MakeHud();
    manager.AddChild(hud.get());
    hud->OnGuiButton("sg");
    // Opening the guide again hands it to a new owner. The HUD's destructor therefore has to
    // compare owners before it closes the viewer, instead of relying on having opened it once.
    viewer->Open("sg/guide", &other);
    hud.reset();
    EXPECT_EQ(viewer->mParent, &manager) << "a HUD took away a guide it had not opened";
    EXPECT_EQ(viewer->GetOwner(), &other);
    // The viewer belongs to the application and lives on, so it must leave this local manager
    // before the manager is destroyed.
    manager.RemoveChild(viewer);
}

} // namespace
