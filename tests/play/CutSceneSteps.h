#pragma once

// The cut-scenes as a player meets them: the intro after the first Play, and the closing
// cut-scene after the lamp room.
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// Each step knows the cut-scene from the game's log: the cut-scene played, each scene begun, its
// skip button shown, the cut-scene skipped and ended; it judges the screen only while the log says
// the cut-scene is up.

// Right after the first Play: the intro's layers of sky, clouds, cliffs and sea drift at their
// own speeds under its captions; once its time to skip has passed, the skip button shows in the
// lower right corner and lights under the pointer, and a click on it ends the intro.
void WatchTheIntroAndSkipIt(PlayRecord& play, const GameOnDesktop& game);

// After the intro, the location's cut-scene while the yard loads, with a hasty player: the
// plaque in the lower right corner is clicked over and over, first while it is the loading bar,
// then, once the yard has loaded, as the skip button, which fades the cut-scene out. Every click
// is given while the log says the scene is up, and they stop once it says the scene fades out or
// has ended: none of them may act on the yard (its opening exchange must start from its first
// speech). A lighthouse loaded so quickly that the scene was over before a look showed it is
// noted in the record, and the step goes on with the yard. Ends once the yard is shown.
void ClickThePlaqueAsTheYardLoads(PlayRecord& play, const GameOnDesktop& game);

// On the lamp room's end screen (the log has said it shows), a click: the sea at night comes up
// over the whole screen with the lamp turning, the captions tell the end; watched to its end, the
// cut-scene fades out and the game goes back to the main menu, every step done.
void WatchTheClosingCutScene(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
