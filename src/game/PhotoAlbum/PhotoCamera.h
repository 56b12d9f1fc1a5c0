#pragma once

#include "game/PhotoAlbum/PhotoWriter.h"
#include "velk/framework/image/Image.h"

#include <set>
#include <string>
#include <vector>

class Graphics;
class OrbMode;
class PhotoSettings;

namespace Tesk {
class SGxVecGroup;
}
namespace Velk {
class RenderInterface;
}

// The location's photo camera. A scene photo renders the current level into a picture of the
// screen's size, shows it and stores it with a thumbnail as numbered PNG files in the player's
// photo folder; a prepared photo shows a picture of the game data under a name and remembers the
// name for the profile. Both run the same sequence: a rising white flash (the capture happens at
// its end, with GameEvent_OnPhoto sent just before and just after it), a falling white, the photo
// shown for a moment or until dismissed, and its flight towards the HUD.
//
// Threads: built and loaded on the location-loading thread, used only on the main thread after;
// the PNG files are written by the camera's PhotoWriter. A photo's number is reserved when it is
// captured and given back when its files cannot be written.
class PhotoCamera {
public:
    enum State : int { kIdle = 0, kFlash = 1, kWhite = 2, kShown = 3, kFadeOut = 4 };

    PhotoCamera() = default;
    ~PhotoCamera();
    PhotoCamera(const PhotoCamera&) = delete;
    PhotoCamera& operator=(const PhotoCamera&) = delete;

    // Keeps settings (not owned; null: no photo is stored), takes the numbers whose photo and
    // thumbnail both exist as used, and the current profile's list of taken photo names.
    void Load(PhotoSettings* settings);
    // Starts a photo of scene (not owned; null: nothing) with the level's orb mode (may be null).
    void Shoot(Tesk::SGxVecGroup* scene, OrbMode* orb);
    // Starts the prepared photo "locations/!Photo/photos/" + name; nothing when it cannot be loaded.
    void TakeNamedPhoto(const std::string& name);
    // While a photo is shown: starts its flight away at once (true). False in every other state.
    bool Dismiss();
    // dt in seconds. Also hears back from the writer: a number whose files could not be written is
    // logged and free again, the player is told in a box, and the photo, while it is still on the
    // screen, goes at once instead of flying to the album. The update after a capture only reads
    // the picture back and hands it to the writer.
    void Update(float dt);
    void Draw(Graphics& g);
    bool HasPhoto(const std::string& name) const;
    // Writes the taken names into the current profile.
    void SaveTakenPhotos();
    // Frees the largest used number (after the album deleted a photo and closed the gap).
    void ForgetLastPhotoNumber();

    int GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    const std::set<int>& GetUsedNumbers() const { return mUsedNumbers; }
    const std::vector<std::string>& GetTakenNames() const { return mTakenNames; }
    const Fw::ImagePtr& GetCapturedPicture() const { return mCapturedPicture; }
    // The photos being written; the album and tests wait on it.
    PhotoWriter& GetWriter() { return mWriter; }

    // The renderer the scene is captured with; null: the application's.
    Velk::RenderInterface* mRenderer = nullptr;

    float mFlashTime = 0.1f;
    float mWhiteTime = 0.3f;
    float mShowTime = 2.5f; // how long a photo is shown before it flies away by itself
    float mFadeTime = 0.6f;
    int mWidth = 1024;
    int mHeight = 768;

private:
    void Capture();
    Fw::ImagePtr RenderScene();
    // The smallest free number (added to the used ones), or 1 when all are used; the used numbers
    // start again once they hold the maximum.
    int ReserveNumber();
    void StoreCapture(int number);
    void ReadWriterResults();
    // Photo number could not be stored (why says what failed): logged, its number freed, the
    // player told, and the photo, while on the screen, taken away without its flight.
    void NotStored(int number, const std::string& why);

    std::set<int> mUsedNumbers;
    int mState = kIdle;
    float mTimer = 0;
    PhotoSettings* mSettings = nullptr;
    Fw::ImagePtr mCapturedPicture;
    Tesk::SGxVecGroup* mScene = nullptr;
    OrbMode* mOrbMode = nullptr;
    bool mPrepared = false;
    std::vector<std::string> mTakenNames;
    Fw::ImagePtr mPreparedPicture;
    int mPendingNumber = 0; // captured, to be read back at the next update
    int mShownNumber = 0; // the number of the captured picture; 0 when it is not stored
    PhotoWriter mWriter;
};
