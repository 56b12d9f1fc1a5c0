#pragma once

// The photo camera's and the photo album's steps as a player takes them, followed by the log's
// lines on them: "Camera flash", "Photo shown", "Photo flies away", "Photo gone", "Photo album
// opened" and "Photo album closed".
#include "GameOnDesktop.h"
#include "PlayRecord.h"

#include "support/TempDir.h"

#include <string>

namespace PlayTest {

// The player's photo folder (the one below the user data that holds photo_1.png); empty when no
// such folder exists.
std::string PhotoFolder(const TestSupport::TempDir& home);

// In the study: the HUD's camera photographs the study with the keeper's portrait (a white flash,
// the photo shown in a white border, and after a click its flight to the HUD); its PNG and its
// thumbnail appear in the player's folder. Then the portrait, clicked, asks for its own photo (the
// camera's notice lights and the keeper's voice points at it), which the camera takes as the
// prepared photo of the keeper: shown the same way, flying away by itself after a moment, and no
// file is written for it.
void PhotographThePortrait(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home);

// A second photo of the study; then the album, opened from the HUD, shows the two photos on its film
// strip; a right click on the first deletes it, and one photo is left, numbered 1 (its files
// renamed); the album's close mark shuts it and the study is as it was.
void DeleteAPhotoInTheAlbum(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home);

// With one photo taken of the study: the album, opened from the HUD, shows it on its film strip;
// the photo under the pointer lights along its edges; a click on it opens its full view, the photo
// large over the album; a click anywhere closes the full view, and the album's close mark the album.
void LookAtAPhotoInTheAlbum(PlayRecord& play, const GameOnDesktop& game);

// Three photos more of the study: the album's strip, three frames wide, holds four; dragged to its
// end it rests with whole frames in it; its close mark shuts the album.
void DragTheFullStripToItsEnd(PlayRecord& play, const GameOnDesktop& game, const TestSupport::TempDir& home);

} // namespace PlayTest
