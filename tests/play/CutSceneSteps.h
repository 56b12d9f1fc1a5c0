#pragma once

// The cut-scenes as a player meets them: the intro after the first Play, and the closing
// cut-scene after the lamp room.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// Right after the first Play: the intro's layers of sky, clouds, cliffs and sea drift at their
// own speeds under its captions; once its time to skip has passed, the skip button shows in the
// lower right corner and lights under the pointer, and a click on it leads on to the lighthouse's yard.
void WatchTheIntroAndSkipIt(PlayRecord& play, const GameOnDesktop& game);

// After the intro, the location's cut-scene while the yard loads, with a hasty player: the
// plaque in the lower right corner is clicked over and over, first while it is the loading bar,
// then, once the yard has loaded, as the skip button, which fades the cut-scene out. The clicks go
// on while the screen darkens and stop only when it is nearly black, the yard about to show: none
// of them may act on the yard (its opening exchange must start from its first speech).
void ClickThePlaqueAsTheYardLoads(PlayRecord& play, const GameOnDesktop& game);

// After the lamp room's end, a click on its end screen: the sea at night comes up over the whole
// screen with the lamp turning, the captions tell the end; watched to its end, the cut-scene fades out and
// the game goes back to the main menu, every step done.
void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
