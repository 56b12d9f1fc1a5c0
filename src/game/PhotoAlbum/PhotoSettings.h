#pragma once

// The settings of the player's photos ("Photo.xml") and where the current profile keeps them. For
// now no photos are taken, so there is nothing to read or delete.
class PhotoSettings {
public:
    // Deletes every stored photo and thumbnail of the current profile; for now only logged.
    void DeletePhotoFiles();
};
