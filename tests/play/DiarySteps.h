#pragma once

// The keeper's diary as a player uses it: opened with the HUD's diary button, a page turned with
// the mouse, a bookmark followed, closed by a click beside the book; and after a restart the same
// pages in it. The log tells when the diary opens and closes and when the keeper's words show in
// full and go; the pages are judged on the screen of the open diary.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// In the study: the diary on the desk clicked (its page joins the two that the yard's bottle and
// lantern gave, and the keeper's voice speaks), the diary opened from the HUD while he speaks (his
// words over the page, skipped by a click on them), the previous spread turned to with the brass
// corner (screens while the page is moving), the sea page's chart opened and put away, the third
// page's ribbon followed, and the book closed again. Returns the screen of the first spread, which
// holds the yard's two pages.
ScreenPicture ReadTheKeepersDiary(PlayRecord& play, const GameOnDesktop& game);

// After a restart: the diary opened from the HUD shows the first spread as it was before.
void FindThePagesAgain(PlayRecord& play, const GameOnDesktop& game, const ScreenPicture& firstSpread);

} // namespace PlayTest
