#pragma once

class PhotoSettings;

// The player's photo files beyond writing them: deleting one photo with the renumbering of the
// photos after it, and putting the folder in order after a session that ended half-way through
// a write or a delete. Both keep the rule that nothing the player still has is lost: a delete sets
// the two files of its photo aside first and removes them only once the later photos have moved
// down, so that a restart can tell a delete that was cut short and finish or undo it.

// Deletes photo n and its thumbnail and moves every later photo down one number. False, with
// nothing changed, when either file of n cannot be set aside.
bool DeletePhotoAndRenumber(const PhotoSettings& settings, int n);

// Removes the temporary files of photo writes that never ended, undoes a delete that stopped
// between its photo's two files, and finishes one that stopped later.
void TidyPhotoFolder(const PhotoSettings& settings);
