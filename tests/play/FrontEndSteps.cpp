#include "FrontEndSteps.h"

#include "LighthouseSteps.h"
#include "MainMenuSteps.h"

#include "game/App/AppResources.h"
#include "game/Dialogues/TextInImageManager.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/Threads.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace PlayTest {

namespace {

// The size of a picture of the staged demo.
Point PictureSize(const std::string& file)
{
    const std::string png = TestSupport::ReadFile(QUORVIN_BINARY_DIR "/data/demo-staged/" + file);
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    Fw::MemoryImage picture;
    std::string error;
    if (!ImageLib::DecodePNG(bytes.data(), bytes.size(), picture, error))
        return {};
    return { picture.GetWidth(), picture.GetHeight() };
}

// The main menu's title, which stands still (unlike the slideshow), and the demo's notice board in
// its lower right corner.
struct Area {
    int x, y, w, h;
};
constexpr Area kMenuTitle { 296, 40, 432, 48 };
constexpr Area kBoard { 700, 578, 312, 180 };

// How alike two screens are in an area, whatever the light: the correlation of their pixels'
// brightness, 1 for the same picture however dimmed, near 0 for another one.
double Likeness(const ScreenPicture& a, const ScreenPicture& b, const Area& area)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = double(area.w) * area.h;
    const auto light
        = [](std::uint32_t p) { return double((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)); };
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const double va = light(a.At(x, y));
            const double vb = light(b.At(x, y));
            sa += va;
            sb += vb;
            saa += va * va;
            sbb += vb * vb;
            sab += va * vb;
        }
    const double spread = (saa - sa * sa / n) * (sbb - sb * sb / n);
    return spread <= 0 ? 0 : (sab - sa * sb / n) / std::sqrt(spread);
}

// The in-game menu's buttons and the options' controls, where the game places them.
constexpr Point kContinue { 512, 336 };
constexpr Point kOptions { 512, 434 };
constexpr Point kMainMenu { 512, 394 };
constexpr Point kDifficulty { 512, 487 };
constexpr Point kCredits { 512, 529 };
constexpr int kMusicPlateY = 285;
// The thumb's centre runs between these places of the plate (the properties' defaults).
constexpr int kSliderLeft = 183;
constexpr int kSliderRight = 280;

Point ThumbAt(float value)
{
    const int plateLeft = 512 - PictureSize("images/frontend/volume_plate.png").x / 2;
    return { plateLeft + kSliderLeft + int(value * float(kSliderRight - kSliderLeft) + 0.5f), kMusicPlateY };
}

} // namespace

Point InGameConfirmationOk(const std::string& captionKey)
{
    TestSupport::ResourceWorkspace work("FrontEndSteps");
    work.files.SetExternalSearch(true);
    const TestSupport::WorkingDirectory demo(QUORVIN_BINARY_DIR "/data/demo-staged");
    AppResources resources(&work.sounds);
    if (!resources.InitResources())
        return {};
    LoadProgress progress;
    std::atomic<bool> stop { false };
    progress.Bind(stop, 0, resources.CountGameResources());
    const bool loaded = resources.LoadGameResources(progress);
    progress.Unbind();
    if (!loaded)
        return {};
    Tesk::ResourceManager& manager = *resources.GetManager();
    const auto common = manager.GetStringTable("STR_COMMON");
    TextInImageManager boxes(manager);
    const Fw::ImagePtr caption = boxes.RenderText(0, common->GetString("STR_COMMON/" + captionKey), true,
        "FONT_GUI_CONFIRM_AND_CAPTION", Tesk::Color::White, "", 0, 2);
    const int button = PictureSize("images/frontend/button_mini.png").y;
    return { 512, 370 + caption->GetHeight() / 2 + 45 + button / 2 };
}

ScreenPicture OpenTheInGameMenu(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture level = game.Screen();
    EXPECT_TRUE(game.ClickUntilSaid(PropertyPoint("GUI_BtnMenuPos"), "In-game menu opened"))
        << "the HUD's menu button opened no menu";
    const Measure opened = ChangeFrom(level, 362, 310, 300, 180);
    // Looked at once the level behind has dimmed and the buttons stand still.
    game.ScreenWhen(Above(opened, 0.3));
    game.StillScreen(362, 310, 300, 180);
    const ScreenPicture menu = play.Step(game, "in-game-menu");
    EXPECT_GT(opened(menu), 0.3) << "no in-game menu";
    // The level and every button of the HUD on its left darken behind the menu alike.
    for (const char* id : { "task_list", "diary", "flash_light" }) {
        const Point button = HudButton(id);
        EXPECT_LT(Brightness(menu, button.x - 24, button.y - 24, 48, 48),
            Brightness(level, button.x - 24, button.y - 24, 48, 48) * 0.6)
            << "the HUD's " << id << " button stays bright behind the in-game menu";
    }
    return menu;
}

ScreenPicture DragTheMusicSlider(PlayRecord& play, const GameOnDesktop& game, float from, float to)
{
    const ScreenPicture menu = game.Screen();
    EXPECT_TRUE(game.ClickUntilSaid(kOptions, "Options shown"))
        << "the in-game menu's Options opened nothing";
    const Measure slider = ChangeFrom(menu, 362, 265, 300, 40);
    game.ScreenWhen(Above(slider, 0.3));
    game.StillScreen(362, 265, 300, 40);
    const ScreenPicture options = play.Step(game, "options");
    EXPECT_GT(slider(options), 0.3) << "no music slider";
    // The labels read light on the options' dark panel: "Music" and "Sound" at the plates' left
    // ends, "Full screen" and the unavailable "Widescreen" (faded) inside their boxes.
    const int plateLeft = 512 - PictureSize("images/frontend/volume_plate.png").x / 2;
    for (const int y : { kMusicPlateY, kMusicPlateY + 58 })
        EXPECT_GT(BrightPixels(options, plateLeft, y - 12, 70, 24, 150), 40) << "no light label at y " << y;
    const Point box = PictureSize("images/frontend/checkbox_on.png");
    for (const int y : { 401, 444 }) {
        EXPECT_GT(BrightPixels(options, 512 - box.x / 2 + 8, y - 10, 110, 20, 80), 40)
            << "no label at y " << y;
        EXPECT_EQ(BrightPixels(options, 512 - box.x / 2 + 4, y - 10, 6, 20, 80), 0)
            << "the label at y " << y << " lies on its box's left edge";
    }
    const Point start = ThumbAt(from);
    const Point end = ThumbAt(to);
    game.Drag(start, end);
    const Measure left = ChangeFrom(options, start.x - 9, start.y - 16, 18, 32);
    const Measure there = ChangeFrom(options, end.x - 9, end.y - 16, 18, 32);
    const ScreenPicture dragged = play.Step(game, "music-slider-dragged",
        [&](const ScreenPicture& screen) { return left(screen) > 0.2 && there(screen) > 0.2; });
    EXPECT_GT(left(dragged), 0.2) << "the thumb stayed where it was";
    EXPECT_GT(there(dragged), 0.2) << "the thumb is not there";
    return dragged;
}

void ChooseHardAndWatchTheCredits(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture options = game.Screen();
    EXPECT_TRUE(game.ClickUntilSaid(kDifficulty, "Difficulty choice shown")) << "no difficulty dialog";
    const Measure away = ChangeFrom(options, 0, 0, 1024, 768);
    const ScreenPicture choice = play.Step(game, "difficulty", Above(away, 0.3));
    EXPECT_GT(away(choice), 0.3) << "no difficulty dialog";
    const Point box = PictureSize("images/frontend/checkbox_on.png");
    const Point hard { 522 + box.x / 2, 337 };
    // The dialog takes clicks only once it has been on view for a moment: a click given sooner acts
    // on nothing, and the player clicks again until the hard setting's description shows (the
    // pointer's light on the box alone tells nothing).
    const Shows described = Above(ChangeFrom(choice, 300, 360, 424, 120), 0.01);
    EXPECT_TRUE(game.ClickUntil(hard, described)) << "the hard setting did not take the clicks";
    play.Step(game, "difficulty-hard", described);
    EXPECT_TRUE(game.ClickUntilSaid(kDifficultyOk, "Difficulty choice closed"))
        << "the difficulty dialog stayed";
    const ScreenPicture back = play.Step(game, "difficulty-chosen", Below(away, 0.05));
    EXPECT_LT(away(back), 0.05) << "the difficulty dialog stayed";
    EXPECT_TRUE(game.ClickUntilSaid(kCredits, "Credits shown")) << "no credits";
    const ScreenPicture credits = play.Step(game, "credits", Above(away, 0.3));
    const Measure scrolled = ChangeFrom(credits, 340, 240, 344, 400);
    const ScreenPicture later = play.Step(game, "credits-later", Above(scrolled, 0.01));
    EXPECT_GT(scrolled(later), 0.01) << "the credits do not scroll";
    EXPECT_TRUE(game.ClickUntilSaid(kCreditsBack, "Credits closed")) << "the credits stayed";
    EXPECT_LT(away(game.ScreenWhen(Below(away, 0.05))), 0.05) << "the credits stayed";
}

void LeaveForTheMainMenu(PlayRecord& play, const GameOnDesktop& game, bool (*menuShown)(const ScreenPicture&))
{
    const ScreenPicture options = game.Screen();
    ASSERT_TRUE(game.ClickUntilSaid(kOptionsBack, "Options hidden")) << "the options stay";
    const ScreenPicture menu
        = play.Step(game, "options-closed", Above(ChangeFrom(options, 362, 265, 300, 40), 0.3));
    ASSERT_TRUE(game.ClickUntilSaid(kMainMenu, "Question \"CAPTION_CONFIRM_QUIT_TO_MAIN_MENU\" shown"))
        << "Main menu did not ask";
    const Measure question = ChangeFrom(menu, 362, 300, 300, 200);
    const ScreenPicture asked = play.Step(game, "main-menu-asked", Above(question, 0.2));
    EXPECT_GT(question(asked), 0.2) << "Main menu did not ask";
    const Point ok = InGameConfirmationOk("CAPTION_CONFIRM_QUIT_TO_MAIN_MENU");
    ASSERT_GT(ok.y, 370);
    ASSERT_TRUE(game.ClickUntilSaid(ok, "Main menu shown")) << "OK did not lead to the main menu";
    // The menu fades in from black, and the notice board on it with it: the brightness of the
    // menu's title and of the board on each screen of the way, until the log says it has faded in
    // and the screen shows it.
    std::vector<std::pair<int, int>> fading;
    LogMark shown = game.Followed();
    ASSERT_TRUE(WaitFor(
        [&] {
            const ScreenPicture screen = game.Screen();
            fading.emplace_back(Brightness(screen, kMenuTitle.x, kMenuTitle.y, kMenuTitle.w, kMenuTitle.h),
                Brightness(screen, kBoard.x, kBoard.y, kBoard.w, kBoard.h));
            return game.Logged(shown, "Main menu: faded in") && menuShown(screen);
        },
        2 * kPatienceMs))
        << "the main menu did not fade in";
    ASSERT_TRUE(game.Await("Main menu: faded in"));
    Rest(1500);
    const ScreenPicture back = play.Step(game, "back-in-the-main-menu");
    const double titleLit = Brightness(back, kMenuTitle.x, kMenuTitle.y, kMenuTitle.w, kMenuTitle.h);
    const double boardLit = Brightness(back, kBoard.x, kBoard.y, kBoard.w, kBoard.h);
    ASSERT_GT(titleLit, 20);
    ASSERT_GT(boardLit, 20);
    // The last screen of the way on which the menu was still well below its full light belongs to
    // its fade: the board there is as dim as the menu.
    const auto halfway = std::find_if(fading.rbegin(), fading.rend(), [&](const std::pair<int, int>& seen) {
        return seen.first < 0.75 * titleLit && seen.first > 0.1 * titleLit;
    });
    if (halfway == fading.rend()) {
        play.Note("LeaveForTheMainMenu: the menu's fade-in was over before a look showed it halfway");
        return;
    }
    EXPECT_LT(halfway->second / boardLit, halfway->first / titleLit + 0.2)
        << "the notice board is lit while the menu fades in (" << halfway->second << " of " << boardLit
        << ", the menu " << halfway->first << " of " << titleLit << ")";
}

void WatchTheMenuFadeOut(PlayRecord& play, const GameOnDesktop& game)
{
    const ScreenPicture lit = play.Step(game, "menu-before-play");
    const double titleLit = Brightness(lit, kMenuTitle.x, kMenuTitle.y, kMenuTitle.w, kMenuTitle.h);
    const double boardLit = Brightness(lit, kBoard.x, kBoard.y, kBoard.w, kBoard.h);
    ASSERT_GT(titleLit, 20);
    ASSERT_GT(boardLit, 20);
    ASSERT_TRUE(game.ClickUntilSaid(MainMenuButton("Play"), "Main menu: fades out")) << "Play did not answer";
    // Play dims the menu at once, to a quarter of its light, and then darkens it to black: every
    // screen of that way, until the menu's title is dark or gone, with the light of the title and of
    // the board (to their light before) and how much the board still looks like itself. The first
    // such screen is kept.
    struct Seen {
        double title, board, likeness;
    };
    std::vector<Seen> fading;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (game.Said("Main menu left"))
                return true;
            const ScreenPicture screen = game.Screen();
            // Only a look that ended while the menu was up counts.
            if (game.Said("Main menu left"))
                return true;
            const double title
                = Brightness(screen, kMenuTitle.x, kMenuTitle.y, kMenuTitle.w, kMenuTitle.h) / titleLit;
            if (title < 0.08 || Likeness(lit, screen, kMenuTitle) < 0.5)
                return true;
            if (title > 0.3)
                return false;
            fading.push_back({ title, Brightness(screen, kBoard.x, kBoard.y, kBoard.w, kBoard.h) / boardLit,
                Likeness(lit, screen, kBoard) });
            if (fading.size() == 1)
                play.Keep(screen, "menu-fading-out");
            return false;
        },
        2 * kPatienceMs))
        << "the menu did not fade out";
    if (fading.empty()) {
        play.Note("WatchTheMenuFadeOut: the menu's fade-out was over before a look showed it");
        return;
    }
    for (const Seen& seen : fading) {
        EXPECT_GT(seen.likeness, 0.9) << "the notice board is gone while the menu fades out (the menu at "
                                      << seen.title << " of its light)";
        EXPECT_NEAR(seen.board, seen.title, 0.1)
            << "the notice board does not darken with the menu (" << seen.board << " of its light, the menu "
            << seen.title << ")";
    }
}

void AnswerTheTutorialQuestion(PlayRecord& play, const GameOnDesktop& game)
{
    // The question's background is centred on the screen; Yes and No lie 216 and 261 pixels below
    // its top. It may come while the level is still coming in: it is known by its deep blue
    // between the caption and Yes, where the study is brown.
    const Point background = PictureSize("images/frontend/confirm_background.png");
    ASSERT_GT(background.y, 0) << "no question background";
    const int top = (kScreenHeight - background.y) / 2;
    const Point no { 512, top + 261 };
    // It comes with the location, as early as the location's own lines: looked for from the start.
    LogMark asked;
    ASSERT_TRUE(game.AwaitLog(asked, "Question \"CAPTION_CONFIRM_CLOSE_TUTORIAL\" shown"))
        << "no tutorial question";
    const Measure blue = [top](const ScreenPicture& screen) {
        if (screen.pixels.empty())
            return 0.0;
        int count = 0;
        for (int y = top + 150; y < top + 190; ++y)
            for (int x = 362; x < 662; ++x) {
                const std::uint32_t pixel = screen.At(x, y);
                count += int(pixel & 0xff) > int(pixel >> 16 & 0xff) + 40 ? 1 : 0;
            }
        return count / (300.0 * 40.0);
    };
    game.ScreenWhen(Above(blue, 0.8));
    game.StillScreen(512 - background.x / 2, top, background.x, background.y);
    const ScreenPicture question = play.Step(game, "tutorial-question");
    EXPECT_GT(blue(question), 0.8) << "no tutorial question";
    ASSERT_TRUE(game.ClickUntilSaid(no, "Question \"CAPTION_CONFIRM_CLOSE_TUTORIAL\" gone"))
        << "the question stays";
    const ScreenPicture answered = play.Step(game, "tutorial-answered", Below(blue, 0.05));
    EXPECT_LT(blue(answered), 0.05) << "the question stays";
}

void OpenTheGuideOverTheStudyAndCloseIt(PlayRecord& play, const GameOnDesktop& game, Point button)
{
    // The viewer's panel as it places an 800 x 600 page, and its close button in the top right corner.
    constexpr int kPanelX = 112, kPanelY = 84, kPanelW = 800, kPanelH = 600;
    const Point closeSize = PictureSize("images/hud/close.png");
    ASSERT_GT(closeSize.x, 0) << "no close button picture";
    const Point close { kPanelX + kPanelW - closeSize.x / 2, kPanelY + closeSize.y / 2 };
    // The level's door and the pack's gear lie beside the panel, where the player sees them.
    const Point door = ObjectCentre("study", "yard_door");
    const Point gear = PackSlot(0);
    ASSERT_GE(door.x, kPanelX + kPanelW) << "the study's door lies under the guide's panel";
    ASSERT_GE(gear.y, kPanelY + kPanelH) << "the pack lies under the guide's panel";
    const Point stairs { 20, 140 };
    const ScreenPicture study = game.Screen();

    ASSERT_TRUE(game.ClickUntilSaid(button, "Strategy guide opened"))
        << "the HUD's guide button opened nothing";
    const Measure panel = ChangeFrom(study, kPanelX, kPanelY, kPanelW, kPanelH);
    game.ScreenWhen(Above(panel, 0.5));
    game.StillScreen(kPanelX, kPanelY, kPanelW, kPanelH);
    const ScreenPicture guide = play.Step(game, "guide-over-the-study");
    EXPECT_GT(panel(guide), 0.5) << "the guide button opened no viewer";
    EXPECT_GT(ChangedShare(guide, study, close.x - closeSize.x / 2, kPanelY, closeSize.x, closeSize.y), 0.2)
        << "no close button in the panel's corner";
    EXPECT_LT(
        Brightness(guide, stairs.x, stairs.y, 80, 280), Brightness(study, stairs.x, stairs.y, 80, 280) * 0.6)
        << "the level beside the guide is not dimmed";

    // Paused under the guide, the level and the pack take no click: what the clicks reached shows
    // in the log before the guide's close, which the game handles after them.
    const LogMark paused = game.Followed();
    game.Click(door);
    game.Click(gear);
    game.Move({ close.x, close.y + 40 });
    Rest(300);
    ASSERT_TRUE(game.ClickUntilSaid(close, "Strategy guide closed"))
        << "the guide's close button did not close it";
    const std::string whilePaused = game.LogAfter(paused);
    const std::string beforeClose = whilePaused.substr(0, whilePaused.find("Strategy guide closed"));
    EXPECT_EQ(Count(beforeClose, "Level \"yard\" shown"), 0) << "the door led out under the guide";
    EXPECT_EQ(Count(beforeClose, "Belt pack: "), 0) << "the pack answered under the guide";
    EXPECT_NE(beforeClose.find("In-game menu closed"), std::string::npos) << "the level was not paused";

    // The level comes back lit, as it was.
    StudyShown(game);
    const ScreenPicture back = play.Step(game, "guide-closed");
    EXPECT_LT(ChangeFrom(study, kPanelX, kPanelY, 300, kPanelH)(back), 0.1) << "the guide stays";

    // Going on: the HUD's buttons, the pack and the level take clicks again.
    OpenTheInGameMenu(play, game);
    ASSERT_TRUE(game.ClickUntilSaid(kContinue, "In-game menu closed")) << "the in-game menu stays";
    StudyShown(game);
    ASSERT_TRUE(game.ClickUntilSaid(gear, "Belt pack: \"gear\" taken into the hand"))
        << "the pack does not answer after the guide";
    Rest(500);
    play.Step(game, "gear-in-hand-after-the-guide");
    ASSERT_TRUE(game.ClickUntilSaid(gear, "Belt pack: the hand lets go of \"gear\""))
        << "the gear stays in the hand";
    Rest(500);
    ASSERT_TRUE(game.ClickUntilSaid(door, "Level \"yard\" shown")) << "the study's door does not lead out";
    // Looked at once the yard has come in: the key on its boat stands still.
    const Measure left = ChangeFrom(study, 0, 60, kScreenWidth, 580);
    game.ScreenWhen(Above(left, 0.3));
    const Point key = AnimaPos("yard", "key");
    game.StillScreen(key.x - 40, key.y - 40, 80, 80);
    const ScreenPicture yard = play.Step(game, "yard-after-the-guide");
    EXPECT_GT(left(yard), 0.3) << "the study did not lead out to the yard";
}

} // namespace PlayTest
