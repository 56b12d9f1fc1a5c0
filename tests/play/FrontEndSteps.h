#pragma once

// The front end inside a running location, as a player meets it: the HUD's menu button opens the
// in-game menu, whose options change the music volume with the slider, choose the difficulty and
// show the credits, and whose Main menu asks first and then leaves the location. The log tells when
// the in-game menu opens, a question shows and goes, and the main menu shows, fades in and out.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// Buttons of the options and of the dialogs they open, where the game places them.
constexpr Point kOptionsBack { 512, 591 };
constexpr Point kDifficultyOk { 512, 536 };
constexpr Point kCreditsBack { 512, 694 };

// The centre of an in-game confirmation's OK button (Cancel lies 45 lower): under the caption that
// the game draws from the demo's text and fonts.
Point InGameConfirmationOk(const std::string& captionKey);

// From the level with the HUD up: the in-game menu opened by the HUD's menu button.
ScreenPicture OpenTheInGameMenu(PlayRecord& play, const GameOnDesktop& game);

// In the in-game menu: Options; the music slider's thumb dragged to musicValue (0 to 1) with the
// mouse held; the screen with the options is returned, with the slider where it was left.
ScreenPicture DragTheMusicSlider(PlayRecord& play, const GameOnDesktop& game, float from, float to);

// In the options: the difficulty dialog, the hard box clicked and OK; then the credits and Back.
void ChooseHardAndWatchTheCredits(PlayRecord& play, const GameOnDesktop& game);

// In the options: Back, then Main menu, which asks; OK saves and leaves the location for the main
// menu.
void LeaveForTheMainMenu(
    PlayRecord& play, const GameOnDesktop& game, bool (*menuShown)(const ScreenPicture&));

// In the main menu, for a player whose difficulty is chosen: Play dims the menu and fades it out to
// black, and the notice board on it darkens with it.
void WatchTheMenuFadeOut(PlayRecord& play, const GameOnDesktop& game);

// In the first location of a game whose first step it is, with the HUD up: the tutorial question
// comes over the dimmed level by itself; No takes it away, and the level is as it was.
void AnswerTheTutorialQuestion(PlayRecord& play, const GameOnDesktop& game);

// In the study, with the gear in the pack's first slot, in a game with extra content whose guide
// page fills the viewer's panel: the HUD's guide button (at `button`) opens the guide over the
// dimmed level, which is paused under it: the door out to the yard and the gear in the pack take no
// click. The guide's close button gives the level back as it was, going on: the HUD's menu button
// opens the in-game menu (closed again with Continue), the gear is taken into the hand and let go,
// and the door leads out to the yard.
void OpenTheGuideOverTheStudyAndCloseIt(PlayRecord& play, const GameOnDesktop& game, Point button);

} // namespace PlayTest
