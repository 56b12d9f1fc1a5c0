#pragma once

#include "game/GAME/GameEvents.h"
#include "game/Hints/OverlayFade.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/core/Events.h"
#include "velk/framework/image/Image.h"

#include <string>

// A picture laid over a level (the front image) with a window cut through it around the pointer:
// the window's shape is a mask image (white keeps the picture, black opens it; its lowest byte is
// read), so that the level shows through it as through a lens or the beam of a lamp. A scene leaf
// of the level's group, sorted by (cursor, depth); it fades with the process-wide Game_Update.
//
// Blend 0 draws normally, 1 additively, 3 multiplies; in multiply mode the fade is baked into a
// faded copy of the picture (white is neutral), in the other modes it is the drawing alpha.
// Images exist between LoadImages and ReleaseImages (while the level is on screen). Main thread,
// except that a loading thread may construct and destroy it.
class ClippedImage : public Tesk::SGxUserNode, public Tesk::Subscriber<Game_Update> {
public:
    enum Blend : int { blendNormal = 0, blendAdd = 1, blendMultiply = 3 };

    ClippedImage(std::string frontImagePath, std::string maskPath, float x, float y, float depth, int blend);
    ~ClippedImage() override;

    // Loads the picture and the mask and makes the faded copy and the window image. A picture or a
    // mask that cannot be loaded is reported; a mask larger than the screen or without pixels is
    // reported and not used (the whole picture is drawn).
    void LoadImages();
    void ReleaseImages();

    // Shows the picture (it appears over the fade-out time) or hides it (it is not drawn from now
    // on; the fade-in runs for the multiply copy).
    void ShowFrontImage(bool on);
    // The window's centre follows the point; the window is recomposed when it moved or a fade
    // runs, and only while the window is shown.
    void FollowCursor(float x, float y);

    const std::string& GetFrontImagePath() const { return mFrontImagePath; }
    // An empty path is ignored; the new picture loads with the next LoadImages.
    void SetFrontImagePath(const std::string& path);

    void SetWindowShown(bool shown) { mWindowShown = shown; }
    bool IsWindowShown() const { return mWindowShown; }
    bool IsFrontImageOn() const { return mFrontImageOn; }
    void SetFadeTimes(float fadeIn, float fadeOut);
    const OverlayFade& GetFade() const { return mFade; }
    float mDepth;

    // The images while loaded (null otherwise).
    Fw::Image* GetFrontImage() const { return mFrontImage.get(); }
    Fw::Image* GetFadedCopy() const { return mFadedCopy.get(); }
    Fw::Image* GetWindowImage() const { return mWindowImage.get(); }
    float GetCursorX() const { return mCursorX; }
    float GetCursorY() const { return mCursorY; }

    void Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context) override;
    // (cursor x, cursor y, depth).
    Vector3 GetPosition() override;
    // The fade step.
    void OnEvent(Game_Update& event) override;

private:
    void RecomposeFaded();
    void RecomposeWindow();
    // The window's rectangle on the screen (centre the whole-pixel cursor, the mask's size).
    Fw::TRect<int> WindowRect() const;
    Fw::TRect<int> PictureRect() const;

    Fw::ImagePtr mFrontImage;
    Fw::ImagePtr mFadedCopy; // multiply mode's picture with the fade baked in
    Fw::ImagePtr mMaskImage;
    Fw::ImagePtr mWindowImage; // the composed window, of the mask's size
    std::string mFrontImagePath;
    std::string mMaskPath;
    float mCursorX = 512;
    float mCursorY = 384;
    int mPositionX; // centre of the picture on the screen
    int mPositionY;
    int mFrontWidth = 0;
    int mFrontHeight = 0;
    int mMaskWidth = 0;
    int mMaskHeight = 0;
    int mBlend;
    bool mFrontImageOn = false;
    bool mWindowShown = false;
    OverlayFade mFade;
};
